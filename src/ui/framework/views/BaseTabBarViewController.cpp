/*
 * Gives a tab screen the game's tab transitions as it is created; a delegate that is already set
 * stays.
 */
#include "ui/framework/views/BaseTabBarViewController.h"

#include "ui/framework/views/ScreenTransitions.h"

using namespace Corvane::Bindwell::Vantor::Views;

// The one instantiation behind the header's extern declaration.
template class Corvane::Bindwell::Vantor::Views::BindableController<ViewKit::UITabBarController>;

void BnxTabBarViewController::OnCreate()
{
    BindableController::OnCreate();
    if (!Delegate)
        Delegate = New<BaseTabBarViewControllerDelegate>();
}

DESCRIBE(BnxTabBarViewController)
{
    Base<BindableController<ViewKit::UITabBarController>>();
}
