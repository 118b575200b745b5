#pragma once

#include "ui/framework/presenters/BnxModalTabBarNavSupportVantorViewPresenter.h"

namespace Vessa::Bindwell::Vantor::Views::Presenters {

/// For applications with popovers: closing the view model of one dismisses it and leaves the stacks alone.
class BaseViewPresenter
    : public Corvane::Bindwell::Vantor::Views::Presenters::BnxModalTabBarNavSupportVantorViewPresenter {
protected:
    void Close(const Ptr<ViewModelBase>& toClose) override;
};

}
