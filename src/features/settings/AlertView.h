#pragma once

#include "features/settings/AlertViewModel.h"
#include "ui/framework/light/UIView.h"
#include "ui/framework/light/bindings/ImageBindAction.h"

namespace Ui {
class Button;
class InputField;
class Label;
}

/// The game's alert: a title, a message, at most one text to type, one button and, for a question, a second one that
/// says no. Alerts appear one after another.
class AlertView : public UIView<AlertViewModel>, public newframework::IPopupView {
public:
    /// Inactive until it has its texts.
    Handle<SceneObject> Frame;
    Handle<Ui::Label> Title, Message, ButtonText;
    Handle<Ui::Button> BgCloseBtn, Button;
    /// Shown beside the button for an alert with a cancel action; it answers as the cross does.
    Handle<Ui::Button> CancelButton;
    Handle<Ui::Label> CancelText;
    /// The cross, which does what a tap on the background does.
    Handle<Ui::Button> CloseButton;
    Handle<Canvas::Image> BtnIconImage;
    /// Shown for an alert that asks for a text.
    Handle<Ui::InputField> TextInput;

    /// For services without a screen of their own.
    static void Show(const Ptr<AlertViewModel::Alert>& alert, AlertViewModel::AlertCallback callback = {});

    void OnCloseBtnClicked(bool confirm);
    using BaseView::Close;
    void Close(std::function<void()> onClosed, bool cache) override;

private:
    void FinishInit() override;
    void ShowCanBgClose(bool canClose);
    void ShowButtonIcon(bool show);

    ImageBindAction _imageBind;
};
