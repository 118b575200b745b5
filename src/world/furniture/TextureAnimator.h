#pragma once

#include "engine/scene/Component.h"

class MaterialChanger;
class Texture;

/// Turns the material changer of its object, or of the nearest parent that has one, into a flip-book: a frame every
/// `Second` seconds, round and round.
class TextureAnimator : public Component {
public:
    /// The frames; at least one.
    std::vector<Handle<Texture>> AnimatedTextureList;
    Handle<MaterialChanger> MC;
    int Second = 1;

    /// Shows the next frame.
    void ShowNextFrame();
    int NextFrame() const { return _count; }

private:
    void OnEnable() override;
    void OnDestroy() override;

    int _count = 0;
};
