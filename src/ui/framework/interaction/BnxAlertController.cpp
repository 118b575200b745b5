/*
 * Fills an alert's template with its texts and a copy of a template object for each action, icon
 * and text field. All of it happens in the first frame, so the lists must be complete before then;
 * what is added later gets no object. A press goes through OnActionButtonClick to the action's
 * handler and then to Close, whose dismissal hands the shield back to a modal screen that is still
 * open.
 */
#include "ui/framework/interaction/BnxAlertController.h"

#include "engine/templates/TemplateBuilder.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Hierarchy.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UINavigationController.h"
#include "ui/framework/viewkit/UIShieldView.h"

using namespace ViewKit;

namespace Corvane::Bindwell::Plugins::UserInteraction::Vantor {

namespace {

// Falls back to `usual` when the optional template is empty. The copy is switched on because the
// template objects are kept inactive.
Handle<SceneObject> AddItem(const Handle<SceneObject>& group, const Handle<SceneObject>& preferred,
                            const Handle<SceneObject>& usual, int index)
{
    const auto item = Ui::AddChild(group, preferred ? preferred : usual);
    item->SetName(std::to_string(index));
    item->SetActive(true);
    return item;
}

/// The alert took the shield from a modal screen that is still open.
void GiveShieldBack(const Handle<UINavigationController>& master)
{
    // Any link may be missing: no master, nothing visible, or nothing presented that is a
    // navigation controller. The shield then stays where it is.
    const auto top = master ? master->VisibleViewController() : nullptr;
    const auto modals = top ? top->PresentedViewController().As<UINavigationController>() : nullptr;
    if (const auto modal = modals ? modals->VisibleViewController() : nullptr)
        modals->ContentView->InsertChildViewBelow(UIViewController::ShieldView(), modal->View());
}

}

void BnxAlertController::OnFirstFrame()
{
    TitleLabel->SetText(Title);
    MessageLabel->SetText(Message);
    // Added without clearing, since BnxUserInteraction has already put its report to the caller on
    // this button.
    if (CloseButton)
        CloseButton->Clicked.Add(this, &BnxAlertController::Close);
    InitActions();
    InitIcons();
    InitTextFields();
}

void BnxAlertController::InitActions()
{
    for (int i = 0; const UIAlertAction& action : Actions) {
        // The style's number is the index, so this order must follow the enum's values: 0 default,
        // 1 cancel, 2 destructive.
        const Handle<SceneObject> byStyle[] = {ActionDefaultTemplate, ActionCancelTemplate, ActionDestructiveTemplate};
        const auto item = AddItem(ActionGroup, byStyle[static_cast<int>(action.Style)], ActionDefaultTemplate, i);
        item->GetComponentInChildren<Ui::Label>(true)->SetText(action.Title);
        const auto button = item->GetComponent<Ui::Button>();
        // Its only handler, whatever the template gave it.
        button->Clicked.Clear();
        // The capture copies the index and only then advances it, so the first button keeps 0 and
        // the second 1, while AddItem above still saw the same number.
        button->Clicked.Add(this, [this, index = i++] { OnActionButtonClick(index); });
    }
    ActionGroup->SetActive(!Actions.empty());
}

void BnxAlertController::InitIcons()
{
    for (int i = 0; const UIAlertIcon& icon : Icons) {
        const auto item = AddItem(IconGroup, nullptr, IconTemplate, i++);
        item->GetComponentInChildren<Ui::Sprite>(true)->SetSpriteName(icon.SpriteName);
        item->GetComponentInChildren<Ui::Label>(true)->SetText(icon.Title);
    }
    IconGroup->SetActive(!Icons.empty());
}

void BnxAlertController::InitTextFields()
{
    // Taken by reference, because the input made here is stored in the controller's own list,
    // where the confirming handler later reads the text.
    for (int i = 0; UIAlertTextField & field : TextFields) {
        const auto preferred = field.Style == UITextFieldStyle::Password ? TextFieldPasswordTemplate : nullptr;
        field.Input = AddItem(TextFieldGroup, preferred, TextFieldDefaultTemplate, i++)->GetComponent<Ui::InputField>();
        field.Input->SetPlaceholder(field.Title);
    }
    TextFieldGroup->SetActive(!TextFields.empty());
}

void BnxAlertController::OnActionButtonClick(int buttonIndex)
{
    // The index must be that of an action, or `at` throws. The handler runs before the closing so
    // that it can still read the text fields.
    if (const auto handler = Actions.at(buttonIndex).Handler) {
        handler(buttonIndex);
        Close();
    }
}

void BnxAlertController::Close()
{
    // The presenter is captured before the dismissal begins, so the callback need not ask a
    // dismissed alert for it.
    DismissViewController(
        true, [master = PresentingViewController().As<UINavigationController>()] { GiveShieldBack(master); });
}

}

DESCRIBE(Corvane::Bindwell::Plugins::UserInteraction::Vantor::BnxAlertController)
{
    Base<UIAlertController>();
    FIELDS(TitleLabel, MessageLabel, ActionGroup, IconGroup, TextFieldGroup, ActionDefaultTemplate, IconTemplate,
           TextFieldDefaultTemplate, ActionCancelTemplate, ActionDestructiveTemplate, TextFieldPasswordTemplate,
           CloseButton);
    Mark(OptionalReferences{
        {"ActionCancelTemplate", "ActionDestructiveTemplate", "TextFieldPasswordTemplate", "CloseButton"}});
}
