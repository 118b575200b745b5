#pragma once

#include "ui/framework/viewkit/UIView.h"
#include "ui/framework/views/BindingOwner.h"

namespace Corvane::Bindwell::Binding::Vantor::Views {

/// A part of a screen that has a data context of its own. It does not dispose its view model.
class BnxView : public ViewKit::UIView, public BindingOwner {
protected:
    /// Subclasses register their subscriptions anew after calling this.
    virtual void RegisterDisposables() { ClearDisposables(); }
    void OnDestroy() override;
};

}

/// The base of the parts of a screen: `class SlotPanelView : public BaseView<SlotPanelViewModel>`.
template <class T = Object> using BaseView = TypedView<Corvane::Bindwell::Binding::Vantor::Views::BnxView, T>;
