#pragma once

#include "ui/framework/presenters/BnxModalNavSupportVantorViewPresenter.h"

namespace Corvane::Bindwell::Vantor::Views::Presenters {

/// Adds tabs. While the master's root is a tab bar whose selected tab is a navigation controller, and no modal shows,
/// ordinary screens are pushed into that tab, and any close pops it to its root and leaves no tab selected.
class BnxModalTabBarNavSupportVantorViewPresenter : public BnxModalNavSupportVantorViewPresenter {
public:
    using BnxModalNavSupportVantorViewPresenter::BnxModalNavSupportVantorViewPresenter;

    Handle<ViewKit::UITabBarController> CurrentTabBarController() const;
    Ptr<ViewModelBase> GetVisibleViewModel() override;

protected:
    void ShowView(const Screen& view) override;
    void Close(const Ptr<ViewModelBase>& toClose) override;
    void ClearTop() override;
    void ClearStack() override;
    void Clear() override;
    Handle<ViewKit::UINavigationController> CreateModalNavigationController() override;

private:
    /// Empty unless requests go to a tab.
    Handle<ViewKit::UINavigationController> OpenTab() const;
};

}
