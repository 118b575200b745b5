/*
 * Gives a list screen the game's modal transitions as it is created, unless it already has a
 * delegate.
 */
#include "ui/framework/views/BaseCollectionViewController.h"

#include "ui/framework/views/ScreenTransitions.h"

using namespace Corvane::Bindwell::Vantor::Views;

// Matches the extern declaration in the header, which keeps other units from instantiating it.
template class Corvane::Bindwell::Vantor::Views::BindableController<ViewKit::UICollectionViewController>;

void BnxCollectionViewController::OnCreate()
{
    BindableController::OnCreate();
    if (!TransitioningDelegate)
        TransitioningDelegate = New<BaseViewControllerTransitioningDelegate>();
}

DESCRIBE(BnxCollectionViewController)
{
    Base<BindableController<ViewKit::UICollectionViewController>>();
}
