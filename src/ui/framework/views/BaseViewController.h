#pragma once

#include "ui/framework/viewkit/UIViewController.h"
#include "ui/framework/views/BindableController.h"

namespace Corvane::Bindwell::Vantor::Views {
extern template class BindableController<ViewKit::UIViewController>;
using BnxViewController = BindableController<ViewKit::UIViewController>;
}

/// The base of screens: `class ShopView : public BaseViewController<ShopViewModel>`. See docs/views.md.
template <class T = ViewModelBase>
using BaseViewController = TypedView<Corvane::Bindwell::Vantor::Views::BnxViewController, T>;
