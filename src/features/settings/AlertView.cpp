/*
 * Puts one alert on screen and returns the player's answer. Show loads the view and gives its
 * model the alert and the callback; FinishInit copies the model's texts into the widgets and wires
 * the buttons. Every way out through a button or the text field ends in OnCloseBtnClicked, with
 * true for a yes and false for a no, which answers the model and then closes the view.
 */
#include "features/settings/AlertView.h"

#include "bundles/AtlasManager.h"
#include "controller/GameController.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/canvas/Image.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/light/UIViewController.h"

void AlertView::Show(const Ptr<AlertViewModel::Alert>& alert, AlertViewModel::AlertCallback callback)
{
    newframework::UIViewController::Instance()->LoadView<AlertView, AlertViewModel>(
        [alert, callback](const Handle<AlertView>&, const Ptr<AlertViewModel>& viewModel) {
            viewModel->Init(alert, callback);
        });
}

void AlertView::FinishInit()
{
    UIView::FinishInit();
    const auto viewModel = ViewModel();
    Title->SetText(viewModel->Title);
    Message->SetText(viewModel->Body);
    ButtonText->SetText(viewModel->ButtonText);
    Button->Clicked.Add(this, [this] { OnCloseBtnClicked(true); });
    for (const auto& button : {BgCloseBtn, CloseButton})
        button->Clicked.Add(this, [this] { OnCloseBtnClicked(false); });
    // The cancel button is an optional reference, so a template may lack it; it also stays as it
    // is when the alert has no cancel caption.
    if (CancelButton && !viewModel->CancelText.empty()) {
        CancelText->SetText(viewModel->CancelText);
        CancelButton->GetObject()->SetActive(true);
        CancelButton->Clicked.Add(this, [this] { OnCloseBtnClicked(false); });
    }
    // Without this the back key has no button of this view to press.
    if (viewModel->BackCloses)
        BackButtons = {CloseButton};
    RegisterBind(viewModel->Bind(this, viewModel->CanBgClose, &AlertView::ShowCanBgClose), true);
    RegisterBind(viewModel->Bind(this, viewModel->ShowButtonIcon, &AlertView::ShowButtonIcon), true);
    if (viewModel->AsksForText) {
        TextInput->GetObject()->SetActive(true);
        TextInput->SetPlaceholder(viewModel->TextPlaceholder);
        TextInput->Masked = viewModel->TextIsSecret;
        // Submitting the text counts as pressing the main button.
        TextInput->Submitted.Add(this, [this] { OnCloseBtnClicked(true); });
    }
    // Shown last, so that the player does not see the frame before its texts and buttons are set.
    Frame->SetActive(true);
}

void AlertView::ShowCanBgClose(bool canClose)
{
    BgCloseBtn->SetInteractable(canClose);
    CloseButton->GetObject()->SetActive(canClose);
}

void AlertView::ShowButtonIcon(bool show)
{
    BtnIconImage->GetObject()->SetActive(show);
    BtnIconImage->SetColor(ViewModel()->IconColor);
    // The atlas has to be set before the bind is given the icon, which may name a sprite in it.
    _imageBind.TargetAtlas = AtlasManager::Instance()->MainUIAtlas;
    _imageBind.OnValueChanged(BtnIconImage, ViewModel()->Icon);
}

void AlertView::OnCloseBtnClicked(bool confirm)
{
    const auto viewModel = ViewModel();
    // The text is taken before Answer, which copies it into the alert for the callback to read.
    // This happens on a no as well.
    if (viewModel->AsksForText)
        viewModel->TypedText = TextInput->Text();
    // The answer is acted on as if the alert had gone: a popup it queues may open at once. An alert that the answer
    // opens marks itself again.
    if (const auto game = GameController::Instance())
        game->IsAlertViewShowing = false;
    viewModel->Answer(confirm);
    newframework::UIViewController::Instance()->CloseView(viewModel);
}

void AlertView::Close(std::function<void()> onClosed, bool cache)
{
    // First, since closing opens the next alert.
    if (const auto game = GameController::Instance())
        game->IsAlertViewShowing = false;
    UIView::Close(std::move(onClosed), cache);
}

DESCRIBE(AlertView)
{
    Base<newframework::BaseView>();
    FIELDS(Frame, Title, Message, ButtonText, BgCloseBtn, Button, CancelButton, CancelText, CloseButton, BtnIconImage,
           TextInput);
    Mark(OptionalReferences{{"TextInput", "CancelButton", "CancelText"}});
}
