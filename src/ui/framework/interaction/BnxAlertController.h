#pragma once

#include "ui/framework/viewkit/UIAlertController.h"

namespace Ui {
class Button;
class Label;
}

namespace Corvane::Bindwell::Plugins::UserInteraction::Vantor {

/// Makes an alert's buttons, icons and text fields from the inactive objects of its template, at its first frame.
class BnxAlertController : public ViewKit::UIAlertController {
public:
    Handle<Ui::Label> TitleLabel;
    Handle<Ui::Label> MessageLabel;
    Handle<SceneObject> ActionGroup;
    Handle<SceneObject> IconGroup;
    Handle<SceneObject> TextFieldGroup;
    Handle<SceneObject> ActionDefaultTemplate;
    Handle<SceneObject> IconTemplate;
    Handle<SceneObject> TextFieldDefaultTemplate;
    /// These are optional; the default templates stand in.
    Handle<SceneObject> ActionCancelTemplate;
    Handle<SceneObject> ActionDestructiveTemplate;
    Handle<SceneObject> TextFieldPasswordTemplate;
    Handle<Ui::Button> CloseButton;

    /// Runs the action's handler and closes. An action without one leaves the alert open.
    void OnActionButtonClick(int buttonIndex);
    virtual void Close();

protected:
    void OnFirstFrame() override;
    virtual void InitActions();
    virtual void InitIcons();
    virtual void InitTextFields();
};

}
