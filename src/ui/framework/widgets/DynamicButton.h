#pragma once

#include "engine/scene/Component.h"
#include "runtime/Signal.h"
#include "runtime/time/DateTime.h"

#include <functional>
#include <string>

namespace Ui {
class Button;
class Label;
class Picture;
}

/// A button with a downloaded icon and, when it expires, a countdown that the game's tick keeps up to date under the
/// key "dynamic_button_" and its id.
class DynamicButton : public Component {
public:
    std::string UID;
    Handle<Ui::Picture> Icon;
    Handle<Ui::Button> Btn;
    Handle<SceneObject> TimerContainer;
    Handle<Ui::Label> TimerText;
    /// The minimum date when the button does not expire.
    DateTime EndTime;
    std::function<void()> onClickCallback;

    /// A button that does not expire.
    void Init(const std::string& uid, const std::string& iconPath, std::function<void()> onClick);
    /// Fetches the icon, hooks the button, shows the countdown while the end, in UTC, has not passed, and joins the
    /// game's tick. A later Init with the same id takes the place of the first on the tick.
    void Init(const std::string& uid, const std::string& iconPath, std::function<void()> onClick, DateTime endTime);
    void OnClick();
    /// The time left, or "Expiring soon!" at the end; once it has passed, the last text stays.
    void OnTick(float t);

protected:
    void OnDestroy() override;

private:
    std::string TickKey() const { return "dynamic_button_" + UID; }

    Subscription _clicked;
};
