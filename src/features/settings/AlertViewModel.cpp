/*
 * Flattens an alert into the plain fields that the view shows, and carries the answer back. Init
 * must come before Answer, which writes the result into the same alert object and then passes it
 * to the callback.
 */
#include "features/settings/AlertViewModel.h"

#include "runtime/Log.h"

void AlertViewModel::Init(const Ptr<Alert>& alert, AlertCallback callback)
{
    _alert = alert;
    _callback = std::move(callback);
    Title = alert->Title;
    Body = Value(alert->Content).ToString();
    // Stands only when the alert has no icon entry; otherwise the first entry gives the caption,
    // even an empty one.
    ButtonText = "Close";
    if (!alert->AlertIcons.empty()) {
        const auto& icon = alert->AlertIcons.front();
        ButtonText = icon.Title;
        Icon = icon.SpriteName;
        IconColor = icon.Color;
    }
    // If several cancel actions have a caption, the last one wins.
    for (const auto& action : alert->AlertActions)
        if (action.Style == Corvane::Bindwell::Plugins::UserInteraction::AlertActionStyle::Cancel &&
            !action.Title.empty())
            CancelText = action.Title;
    if (!alert->AlertTextFields.empty()) {
        AsksForText = true;
        TextPlaceholder = alert->AlertTextFields.front().Title;
        TextIsSecret = alert->AlertTextFields.front().Style ==
                       Corvane::Bindwell::Plugins::UserInteraction::AlertTextFieldStyle::Password;
    }
    BackCloses = alert->BackCloses;
    CanBgClose = alert->ShowCloseButton;
    ShowButtonIcon = !alert->AlertIcons.empty();
}

void AlertViewModel::Answer(bool confirm)
{
    _alert->Confirmed = confirm;
    if (AsksForText)
        _alert->AlertTextFields.front().Text = TypedText;
    // The callback is taken out before it is called, so a second answer, even one from inside it,
    // finds none.
    if (const auto callback = std::exchange(_callback, nullptr))
        Boundary("alert callback", [&] { callback(_alert); });
}
