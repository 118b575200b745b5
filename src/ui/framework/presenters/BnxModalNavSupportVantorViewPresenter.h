#pragma once

#include "ui/framework/presenters/BnxVantorViewPresenter.h"

namespace Corvane::Bindwell::Vantor::Views::Presenters {

/// Adds modal screens, on a stack of their own over the master's top screen. While one shows, a close takes the screen
/// that presents the view model it names: a modal one alone, or the master's top with the modal screens over it.
/// Showing an ordinary screen first dismisses them all.
class BnxModalNavSupportVantorViewPresenter : public BnxVantorViewPresenter {
public:
    using BnxVantorViewPresenter::BnxVantorViewPresenter;

    /// The top modal screen, if one shows.
    Screen CurrentModalViewController() const;

    Ptr<ViewModelBase> GetVisibleViewModel() override;
    void NativeModalViewControllerDisappearedOnItsOwn() override;

protected:
    void ShowView(const Screen& view) override;
    void Close(const Ptr<ViewModelBase>& toClose) override;
    void ClearTop() override;
    void ClearStack() override;
    void Clear() override;
    void CloseModalViewController() override;

    virtual Handle<ViewKit::UINavigationController> CreateModalNavigationController();

private:
    void ShowModal(const Screen& view);

    Handle<ViewKit::UINavigationController> _modalNavigation;
};

}
