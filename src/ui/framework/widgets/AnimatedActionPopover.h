#pragma once

#include "engine/scene/Component.h"
#include "runtime/Enum.h"

class Animator;

namespace Ui {
class Button;
}

enum class FurniturePopoverState { None, Coin, CleanUp, Waiting, SoldOut };
DESCRIBE_ENUM(FurniturePopoverState, None, Coin, CleanUp, Waiting, SoldOut)

enum class CharacterPopoverState { None, Waiting, Assist, Advice, VideoAd };
DESCRIBE_ENUM(CharacterPopoverState, None, Waiting, Assist, Advice, VideoAd)

/// The bubble over a piece of furniture or a character. It keeps its last state; a change of state sets one of the
/// animator's triggers "none", "waiting", "coin_appear", "cleanup_appear" and "soldout_appear", where it has an
/// animator. Bindings know the states as "State" and "StateCharacter".
class AnimatedActionPopover : public Component {
public:
    Handle<::Animator> Animator;
    /// For the owner to bind; each is optional.
    Handle<Ui::Button> CoinButton, CleanUpButton, SoldOutButton, VideoAdButton;

    FurniturePopoverState State() const { return _state; }
    void SetState(FurniturePopoverState state);
    CharacterPopoverState StateCharacter() const { return _stateCharacter; }
    void SetStateCharacter(CharacterPopoverState state);

private:
    FurniturePopoverState _state = FurniturePopoverState::None;
    CharacterPopoverState _stateCharacter = CharacterPopoverState::None;
};
