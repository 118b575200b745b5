#pragma once

#include "ui/framework/viewkit/UITabBarController.h"
#include "ui/framework/views/BindableController.h"

namespace Corvane::Bindwell::Vantor::Views {

extern template class BindableController<ViewKit::UITabBarController>;

/// A screen with tabs, which switches them by the game's own transitions.
class BnxTabBarViewController : public BindableController<ViewKit::UITabBarController> {
protected:
    void OnCreate() override;
};

}

template <class T = ViewModelBase>
using BaseTabBarViewController = TypedView<Corvane::Bindwell::Vantor::Views::BnxTabBarViewController, T>;
