/*
 * Sets up a button with an icon, a click action and an optional countdown. Init stores the id and
 * the end, subscribes to the click and registers OnTick with the game controller; OnDestroy takes
 * that registration away again. Showing the countdown and counting it down both read GameNow, so
 * they go by the same clock.
 */
#include "ui/framework/widgets/DynamicButton.h"

#include "controller/GameController.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "foundation/time/TimeManager.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "runtime/reflection/Describe.h"
#include "runtime/time/Clock.h"
#include "ui/framework/light/UIViewController.h"
#include "ui/framework/light/bindings/PictureFile.h"

namespace {

/// The game clock's time, in universal time: the device's until the clock has started.
DateTime GameNow()
{
    const auto time = TimeManager::Instance();
    return time ? time->CurrentTime() : Clock::UtcNow();
}

}

void DynamicButton::Init(const std::string& uid, const std::string& iconPath, std::function<void()> onClick)
{
    // The minimum date stands for "does not expire" in the longer Init.
    Init(uid, iconPath, std::move(onClick), DateTime::MinValue());
}

void DynamicButton::Init(const std::string& uid, const std::string& iconPath, std::function<void()> onClick,
                         DateTime endTime)
{
    // Must come before TickKey() is used below; OnDestroy builds the same key from it to remove
    // the action.
    UID = uid;
    if (Icon && !iconPath.empty())
        // An icon that never comes leaves the texture as it was.
        PictureFile::Of(Icon)->Load(
            iconPath,
            [icon = Icon](const Handle<Texture2D>& texture) {
                // The icon's handle is captured instead of the button and checked again here,
                // since the icon may be gone when the texture arrives.
                if (icon && texture)
                    icon->SetMainTexture(texture);
            },
            false);
    onClickCallback = std::move(onClick);
    if (Btn)
        _clicked = Btn->Clicked.Subscribe(this, &DynamicButton::OnClick);
    if (endTime != DateTime::MinValue()) {
        // An end that falls exactly on the present still shows the timer.
        if (TimerContainer)
            TimerContainer->SetActive(endTime >= GameNow());
        EndTime = endTime;
    } else if (TimerContainer)
        TimerContainer->SetActive(false);
    if (const auto game = GameController::Instance())
        game->AddGameTickAction(TickKey(), Weak(this, [this](float t) { OnTick(t); }));
}

void DynamicButton::OnClick()
{
    if (onClickCallback)
        onClickCallback();
}

void DynamicButton::OnTick(float /*t*/)
{
    const DateTime now = GameNow();
    // Past this test the time left is zero or more, so "Expiring soon!" appears only when the end
    // equals now; one second left already goes to GetTimeDisplay.
    if (EndTime < now || !TimerText)
        return;
    const TimeSpan remaining = EndTime - now;
    TimerText->SetText(remaining <= TimeSpan()
                           ? std::string("Expiring soon!")
                           : fmt::format("{0}", newframework::UIViewController::GetTimeDisplay(remaining)));
}

void DynamicButton::OnDestroy()
{
    if (const auto game = GameController::Instance(); game && !UID.empty())
        game->RemoveGameTickAction(TickKey());
}

DESCRIBE(DynamicButton)
{
    Base<Component>();
    FIELDS(UID, Icon, Btn, TimerContainer, TimerText);
    Method("OnClick", &Type::OnClick);
}
