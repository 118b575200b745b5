#pragma once

#include "engine/scene/Component.h"
#include "runtime/time/DateTime.h"

namespace Ui {
class Button;
class Label;
class Picture;
}

/// A button with a downloaded icon, which may count down to its end.
class DynamicButton : public Component {
public:
    std::string UID;
    Handle<Ui::Picture> Icon;
    Handle<Ui::Button> Btn;
    Handle<SceneObject> TimerContainer;
    Handle<Ui::Label> TimerText;

    /// The end is in UTC; without one there is no countdown.
    void Init(const std::string& uid, const std::string& iconPath, std::function<void()> onClick,
              DateTime endTime = {});

private:
    void OnDestroy() override;
    void OnClick();
    void OnTick();

    DateTime _endTime;
    std::function<void()> _onClick;
};
