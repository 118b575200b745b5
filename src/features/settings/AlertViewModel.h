#pragma once

#include "ui/framework/interaction/Alert.h"
#include "ui/framework/light/BaseViewModel.h"

/// One alert of the `AlertFactory`. Screens show it with `ShowAlert`, and services with `AlertView::Show`.
class AlertViewModel : public newframework::BaseViewModel {
public:
    using Alert = Corvane::Bindwell::Plugins::UserInteraction::Alert;
    using AlertCallback = std::function<void(const Ptr<Alert>&)>;

    std::string Title;
    std::string Body;
    std::string ButtonText;
    /// The caption of the alert's cancel action, when it has one: the answer no, beside the button.
    std::string CancelText;
    /// A sprite name or the path of a picture.
    std::string Icon;
    Color IconColor = Color::White;
    /// The alert's first text field, when it has one; what was typed goes back into it.
    bool AsksForText = false;
    /// The back key presses the close button, while it shows.
    bool BackCloses = false;
    /// The text field holds a secret, shown as dots.
    bool TextIsSecret = false;
    std::string TextPlaceholder;
    std::string TypedText;
    Property<bool> CanBgClose{this, "CanBgClose"};
    Property<bool> ShowButtonIcon{this, "ShowButtonIcon"};

    void Init(const Ptr<Alert>& alert, AlertCallback callback);
    /// Tells the callback, once.
    void Answer(bool confirm);

private:
    Ptr<Alert> _alert;
    AlertCallback _callback;
};
