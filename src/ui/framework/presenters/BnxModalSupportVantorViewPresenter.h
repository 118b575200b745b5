#pragma once

#include "ui/framework/presenters/BnxVantorViewPresenter.h"

namespace Corvane::Bindwell::Vantor::Views::Presenters {

/// Allows one modal screen at a time, and refuses to show or close any other while that is up.
class BnxModalSupportVantorViewPresenter : public BnxVantorViewPresenter {
public:
    void NativeModalViewControllerDisappearedOnItsOwn() override;

protected:
    void ShowView(const Screen& view) override;
    void Close(const Ptr<ViewModelBase>& toClose) override;

private:
    Screen _currentModalViewController;
};

}
