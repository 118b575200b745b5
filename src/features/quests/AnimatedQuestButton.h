#pragma once

#include "engine/scene/Component.h"

class Animator;
class SceneObject;

namespace Ui {
class Button;
class Grid;
class Label;
class Widget;
}

/// The quest button of the menu bar: a sign when a quest is new or has moved on, and a clock when one runs out soon.
/// Its animator hears of the sign by "ready_count" (1 while one shows) and may be told to liven up by "animated".
class AnimatedQuestButton : public Component {
public:
    enum class State { NONE, PROGRESS, FINISH };
    static constexpr auto ANIMATED = "animated";
    static constexpr auto READY_COUNT = "ready_count";

    Handle<Ui::Label> LabelQuestState;
    Handle<Ui::Button> Button;
    Handle<SceneObject> TimeImageIndicator;
    Handle<SceneObject> FinishSign;
    Handle<SceneObject> ProgressSign;
    Handle<Ui::Grid> SignGrid;

    State CurrentState() const { return _currentState; }
    void SetCurrentState(State state);
    bool Animated() const { return _animated; }
    /// Reaches the animator only once it runs; the value is kept either way.
    void SetAnimated(bool animated);

protected:
    void OnEnable() override;

private:
    /// The animator of the button's own object, if it has one.
    const Handle<::Animator>& AnimatorOf();

    Handle<::Animator> _mAnimator;
    State _currentState = State::NONE;
    bool _animated = false;
};
