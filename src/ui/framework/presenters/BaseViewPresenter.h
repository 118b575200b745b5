#pragma once

#include "ui/framework/presenters/BnxModalTabBarNavSupportVantorViewPresenter.h"

/// The presenter that the game runs with.
class BaseViewPresenter
    : public Corvane::Bindwell::Vantor::Views::Presenters::BnxModalTabBarNavSupportVantorViewPresenter {
public:
    using BnxModalTabBarNavSupportVantorViewPresenter::BnxModalTabBarNavSupportVantorViewPresenter;
};
