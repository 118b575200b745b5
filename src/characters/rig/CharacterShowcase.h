#pragma once

#include "engine/scene/Component.h"

namespace Vessa::CharacterSystem {
class AnimationSetPlayer;
}

namespace Vessa::Vorn {

class Character;
class VornLoader;

/// A developer scene's figure: it unpacks the packages that it needs from the shipped bundle of figures when a first
/// launch has not, preloads the standard ones on the pool, assembles a figure, dresses it with item packages, a face
/// shape, a lip colour and an eye colour, and plays an endless sequence of face and body sets on it.
class CharacterShowcase : public Component {
public:
    /// Item packages, relative to the streaming assets.
    std::vector<std::string> Items;
    /// Of "face [, body]" pairs; see `AnimationSetSequence`.
    std::string Sequence = "[[[701, 901]], [[633, 689]], [[633, 801], [611, 802]]]";
    bool Male = false;

    Handle<Character> Figure() const { return _figure; }
    const Ptr<CharacterSystem::AnimationSetPlayer>& Player() const { return _player; }

    /// Copies the packages out of the shipped "figures.bun" into the content folder, those not there yet: a scene that
    /// runs without the game's set-up has none unpacked.
    static void Unpack(const std::vector<std::string>& paths);

protected:
    void OnFirstFrame() override;

private:
    void Assembled();
    void Dress();

    Handle<Character> _figure;
    Ptr<CharacterSystem::AnimationSetPlayer> _player;
    int _itemsLeft = 0;
};

}
