#pragma once

#include "ui/framework/presenters/BnxVantorViewPresenter.h"

namespace Corvane::Bindwell::Vantor::Views::Presenters {

/// Adds one modal screen at a time, presented over the master's top screen without a stack of its own. While it
/// shows, no other screen may be shown: the newcomer is destroyed and the show fails.
class BnxModalSupportVantorViewPresenter : public BnxVantorViewPresenter {
public:
    using BnxVantorViewPresenter::BnxVantorViewPresenter;

    /// The modal screen showing now, if any.
    const Screen& CurrentModalViewController() const { return _currentModalViewController; }

    void NativeModalViewControllerDisappearedOnItsOwn() override;

protected:
    void ShowView(const Screen& view) override;
    void Close(const Ptr<ViewModelBase>& toClose) override;
    void CloseModalViewController() override;

private:
    Screen _currentModalViewController;
};

}
