#include "ui/framework/widgets/DynamicButton.h"

#include "app/GameController.h"
#include "engine/scene/SceneObject.h"
#include "foundation/time/TimeManager.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/light/UIViewController.h"
#include "ui/framework/light/bindings/RawImageBindAction.h"

namespace {

std::string TickKey(const std::string& uid)
{
    return "dynamic_button_" + uid;
}

}

void DynamicButton::Init(const std::string& uid, const std::string& iconPath, std::function<void()> onClick,
                         DateTime endTime)
{
    UID = uid;
    _endTime = endTime;
    _onClick = std::move(onClick);
    RawImageBindAction().OnValueChanged(Icon, iconPath);
    Btn->Clicked.Remove(this, &DynamicButton::OnClick);
    Btn->Clicked.Add(this, &DynamicButton::OnClick);
    TimerContainer->SetActive(endTime != DateTime() && endTime >= TimeManager::Instance()->CurrentTime());
    GameController::Instance()->AddGameTickAction(TickKey(uid), Weak(this, [this](float) { OnTick(); }));
}

void DynamicButton::OnClick()
{
    if (const auto onClick = _onClick)
        onClick();
}

void DynamicButton::OnTick()
{
    const DateTime now = TimeManager::Instance()->CurrentTime();
    if (_endTime >= now)
        TimerText->SetText(_endTime == now ? "Expiring soon!"
                                           : newframework::UIViewController::GetTimeDisplay(_endTime - now));
}

void DynamicButton::OnDestroy()
{
    if (const auto game = GameController::Instance())
        game->RemoveGameTickAction(TickKey(UID));
}

DESCRIBE(DynamicButton)
{
    Base<Component>();
    FIELDS(Icon, Btn, TimerContainer, TimerText);
}
