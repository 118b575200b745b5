#pragma once

#include "ui/framework/presenters/BnxModalTabBarNavSupportVantorViewPresenter.h"

namespace Vessa::Bindwell::Vantor::Views::Presenters {

/// The presenter for applications built on the library, which also closes a popover that shows the view model named.
/// The game runs with its own `::BaseViewPresenter`.
class BaseViewPresenter
    : public Corvane::Bindwell::Vantor::Views::Presenters::BnxModalTabBarNavSupportVantorViewPresenter {
public:
    using BnxModalTabBarNavSupportVantorViewPresenter::BnxModalTabBarNavSupportVantorViewPresenter;

    /// An open popover under the UI camera whose content shows `toClose` is dismissed, and nothing else changes;
    /// otherwise the view model closes as in the stacks.
    void Close(const Ptr<ViewModelBase>& toClose) override;
};

}
