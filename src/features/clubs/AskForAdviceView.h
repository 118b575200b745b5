#pragma once

#include "features/clubs/AskForAdviceViewModel.h"
#include "ui/framework/views/BaseView.h"

class SceneObject;

namespace Ui {
class Button;
class InputField;
class Label;
class Picture;
class Toggle;
}

/// The ask-for-advice overlay; the main menu gives it its view model.
class AskForAdviceView : public BaseView<AskForAdviceViewModel> {
public:
    Handle<SceneObject> SelfContainer;
    Handle<Ui::InputField> NameInput;
    Handle<Ui::Button> CloseBtn, SendBtn;
    Handle<Ui::Toggle> EditNameBtn;
    Handle<Ui::Label> Title, SendBtnText;
    Handle<Ui::Picture> Texture;

private:
    void Bind(BindingSet<AskForAdviceViewModel>& set) override;
    void OnEnabledChanged();
    /// The height that the picture may take with the panel whole on the screen.
    float RoomForPicture() const;

    static constexpr float MinPictureHeight = 160;
    static constexpr int ScreenMargin = 24;
};
