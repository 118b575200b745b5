/*
 * Turns an Alert into a controller on screen, one at a time, and writes the player's answer back
 * into that same Alert. ShowAlert passes to ShowWhenPossible, which posts itself to the main
 * thread again until there is a master navigation controller and no other alert. It then creates
 * the controller, fills it and presents it.
 */
#include "ui/framework/interaction/BnxUserInteraction.h"

#include "kits/widgets/Button.h"
#include "kits/widgets/InputField.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "ui/framework/interaction/BnxAlertController.h"
#include "ui/framework/presenters/BnxVantorViewPresenter.h"

using namespace Corvane::Bindwell::Vantor::Views::Presenters;
using namespace ViewKit;

namespace Corvane::Bindwell::Plugins::UserInteraction::Vantor {

namespace {

// Must run before the controller's first frame, which builds the buttons and fields from the lists
// filled here.
void Fill(const Handle<BnxAlertController>& controller, const Ptr<Alert>& alert,
          const IBnxUserInteraction::Callback& callback)
{
    const auto report = [alert, callback] {
        if (callback)
            callback(alert);
    };
    // The answer is complete before the report, so the callback sees the index, the flag and the
    // texts together. Fields pair by position: the controller's were added in the alert's order.
    const auto confirm = [controller, alert, report](int index) {
        alert->SelectedButtonIndex = index;
        alert->Confirmed = true;
        for (std::size_t i = 0; i < controller->TextFields.size(); ++i)
            alert->AlertTextFields.at(i).Text = controller->TextFields[i].Input->Text();
        report();
    };

    if (const auto close = controller->CloseButton) {
        close->GetObject()->SetActive(alert->ShowCloseButton);
        // In the place of any that the template gave; the alert adds its own close when it first shows.
        close->Clicked.Clear();
        // Closing reports too, but leaves Confirmed and SelectedButtonIndex as the caller set
        // them.
        close->Clicked.Add(report);
    }
    // Styles are converted by number, so both enums must keep the same order. Each action gets a
    // handler, so each button closes the alert.
    for (const AlertAction& action : alert->AlertActions)
        controller->AddAction({action.Title, static_cast<UIAlertActionStyle>(action.Style), confirm});
    for (const AlertIcon& icon : alert->AlertIcons)
        controller->AddIcon({icon.Title, icon.SpriteName});
    for (const AlertTextField& field : alert->AlertTextFields)
        controller->AddTextField({field.Title, static_cast<UITextFieldStyle>(field.Style)});
}

}

BnxUserInteraction::BnxUserInteraction(const Ptr<IBnxVantorViewPresenter>& presenter)
    : _presenter(presenter.Cast<BnxVantorViewPresenter>())
{
}

bool BnxUserInteraction::CanShow() const
{
    return _presenter->MasterNavigationController() && !IsAlertExist();
}

void BnxUserInteraction::ShowAlert(Ptr<Alert> notification, Callback callback, std::string templatePath)
{
    // Only a note in the log: the alert is not dropped, but waits for the other one to go or for a
    // first screen.
    if (!CanShow())
        Log::Warning("UIAlertController already exists!");
    ShowWhenPossible(std::move(notification), std::move(callback), std::move(templatePath));
}

void BnxUserInteraction::ShowWhenPossible(Ptr<Alert> notification, Callback callback, std::string templatePath)
{
    // The retry is bound weakly, so it lapses with this object. It copies its arguments because
    // each attempt may need to post them again.
    if (!CanShow())
        return MainThread::Post(Weak(this, [=, this] { ShowWhenPossible(notification, callback, templatePath); }));

    _currentAlertController = UIAlertController::Create(templatePath, notification->Title, notification->Content,
                                                        UIAlertControllerStyle::Alert)
                                  .As<BnxAlertController>();
    Fill(_currentAlertController, notification, callback);
    _presenter->MasterNavigationController()->PresentViewController(_currentAlertController, true);
}

}
