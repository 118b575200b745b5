/*
 * Gives screens their ways to navigate and to hide. Navigation is forwarded to the static
 * ScreenManager, which calls Setup, Show and Hide back on the screens in its history. Hide
 * destroys the object but does not touch that history, so a screen is to be closed through the
 * manager, by CloseThis for instance.
 */
#include "ui/framework/screens/BaseUI.h"

#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/animation/AnimationProfile.h"
#include "ui/framework/screens/ScreenManager.h"

namespace ScreenSystem::UI {

void BaseUI::Hide()
{
    GetObject()->SetActive(false);
    Destroy(GetObject());
}

bool BaseUI::IsCurrentScreen() const
{
    return ScreenManager::GetCurrentScreen().Screen == this;
}

void BaseUI::SetScreen(const std::string& name, const Arguments& args)
{
    ScreenManager::SetScreen(name, false, args);
}

void BaseUI::SetScreenAsOverlay(const std::string& name, const Arguments& args)
{
    ScreenManager::SetScreen(name, true, args);
}

void BaseUI::GoBack()
{
    ScreenManager::GoBack();
}

void BaseUI::CloseThis()
{
    ScreenManager::CloseOpenedUI(ToString());
}

void AnimatedUI::Show()
{
    if (const auto profile = GetComponent<Common::AnimationProfile>())
        profile->Play("Show");
}

void AnimatedUI::Hide()
{
    // Emptied before it is called, so a second Hide does not run it again.
    if (const auto onHide = std::exchange(OnHide, nullptr))
        onHide();
    // Holds the object, not this component, until the animation ends. If there is no profile, or
    // Play returns false, it runs at once.
    const auto destroy = [object = GetObject()] { Destroy(object); };
    if (const auto profile = GetComponent<Common::AnimationProfile>(); !profile || !profile->Play("Hide", destroy))
        destroy();
}

}

DESCRIBE(ScreenSystem::UI::BaseUI)
{
    Base<NotifyPropertyBehaviour>();
    METHODS(GoBack, CloseThis);
}

DESCRIBE(ScreenSystem::UI::AnimatedUI)
{
    Base<ScreenSystem::UI::BaseUI>();
}
