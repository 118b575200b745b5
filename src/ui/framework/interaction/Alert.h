#pragma once

#include "engine/math/Color.h"
#include "ui/framework/interaction/InteractionRequest.h"

namespace Corvane::Bindwell::Plugins::UserInteraction {

enum class AlertActionStyle { Default, Cancel, Destructive };
enum class AlertTextFieldStyle { Default, Password };

struct AlertAction {
    std::string Title;
    AlertActionStyle Style = AlertActionStyle::Default;
};

struct AlertIcon {
    std::string Title;
    std::string SpriteName;
    ::Color Color = ::Color::White;
};

struct AlertTextField {
    std::string Title;
    AlertTextFieldStyle Style = AlertTextFieldStyle::Default;
    /// What the player typed.
    std::string Text;
};

/// What an alert says, and afterwards how the player answered.
struct Alert : Interactivity::Confirmation {
    std::vector<AlertAction> AlertActions;
    std::vector<AlertIcon> AlertIcons;
    std::vector<AlertTextField> AlertTextFields;
    /// -1 until a button of `AlertActions` is pressed.
    int SelectedButtonIndex = -1;
    bool ShowCloseButton = true;
    /// The back key answers as the close button does. Off by default: most alerts wait for a tap.
    bool BackCloses = false;
};

}
