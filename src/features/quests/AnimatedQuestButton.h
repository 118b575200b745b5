#pragma once

#include "engine/scene/Component.h"

class SceneObject;

namespace Ui {
class Button;
class Grid;
class Label;
class Widget;
}

/// The quest button of the menu bar: a sign when a quest is new or has moved on, and a clock when one runs out soon.
class AnimatedQuestButton : public Component {
public:
    enum class State { NONE, PROGRESS, FINISH };
    static constexpr auto ANIMATED = "animated";

    Handle<Ui::Label> LabelQuestState;
    Handle<Ui::Button> Button;
    Handle<SceneObject> TimeImageIndicator;
    Handle<SceneObject> FinishSign;
    Handle<SceneObject> ProgressSign;
    Handle<Ui::Grid> SignGrid;

    State CurrentState() const { return _currentState; }
    void SetCurrentState(State state);
    /// The button bounces while it is set.
    bool Animated() const { return _animated; }
    void SetAnimated(bool animated);
    /// 1 while a sign shows.
    int ReadyCount() const { return _readyCount; }

protected:
    void OnEnable() override;

private:
    State _currentState = State::NONE;
    bool _animated = false;
    int _readyCount = 0;
};
