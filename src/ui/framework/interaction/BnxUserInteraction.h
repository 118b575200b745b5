/*
 * Declares the service that shows alerts one at a time, holding a handle to the latest and making
 * the next wait until that handle is empty.
 */
#pragma once

#include "ui/framework/interaction/IBnxUserInteraction.h"

namespace Corvane::Bindwell::Vantor::Views::Presenters {
class BnxVantorViewPresenter;
class IBnxVantorViewPresenter;
}

namespace Corvane::Bindwell::Plugins::UserInteraction::Vantor {

class BnxAlertController;

/// Presents each alert over the master navigation controller.
class BnxUserInteraction : public Object, public IBnxUserInteraction {
public:
    explicit BnxUserInteraction(const Ptr<Bindwell::Vantor::Views::Presenters::IBnxVantorViewPresenter>& presenter);

    bool IsAlertExist() const override { return static_cast<bool>(_currentAlertController); }
    // The default is repeated because default arguments follow the static type of the call. This
    // declaration would also hide the base's other overload, hence the `using` below.
    void ShowAlert(Ptr<Alert> notification, Callback callback, std::string templatePath = DefaultTemplate) override;
    using IBnxUserInteraction::ShowAlert;

private:
    bool CanShow() const;
    void ShowWhenPossible(Ptr<Alert> notification, Callback callback, std::string templatePath);

    Ptr<Bindwell::Vantor::Views::Presenters::BnxVantorViewPresenter> _presenter;
    // Not reset by this class: it must turn empty by itself when the alert goes.
    Handle<BnxAlertController> _currentAlertController;
};

}
