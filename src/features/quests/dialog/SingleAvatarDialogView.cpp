#include "controller/GameController.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "features/quests/dialog/SingleAvatarDialogViewModel.h"
#include "foundation/converters/Converters.h"
#include "kits/binding/HasText.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/HitArea.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/Sprite.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseCollectionViewController.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/MainState.h"
#include "ui/mainmenu/StateService.h"

#include <algorithm>
#include <array>

namespace {

const char* StateName(Korrin::Services::MainState state)
{
    static constexpr std::array Names{"None",    "Normal", "Order",   "Decorate",  "DressUpStaff", "Popup",
                                      "Contest", "Map",    "Profile", "BoostTips", "BoostSoldOut", "AdsOffer"};
    const auto index = static_cast<std::size_t>(state);
    return index < Names.size() ? Names[index] : "?";
}

}

/// An answer to choose. It fades in after its delay, and only then can it be tapped.
class DialogLineElementView : public BaseCollectionViewCell<DialogLineElementViewModel> {
public:
    Handle<Ui::Button> SelectBtn;
    Handle<Ui::Label> SlideLabel;
    Handle<Ui::Widget> ContainerWidget, SelectedSprite;

private:
    using Line = DialogLineElementViewModel;

    void Bind(BindingSet<Line>& set) override
    {
        set.Text(SlideLabel, [](const Line& line) { return line.Text; });
        set.Click(SelectBtn, &Line::ClickCommand);
        set.Interactable(SelectBtn, &Line::Disabled).WithConversion(Converters::Not);
        set.Active(SelectedSprite, &Line::Chosen);
        ContainerWidget->SetAlpha(0);
        // Out of touch until it has faded in, but in its place: the lines stand still while they come one by one.
        SetTouchable(false);
        CallLater(ViewModel()->Delay, [this] {
            Tweens::Fade(ContainerWidget, 1, 0.3f).SetEase(Ease::Linear).OnComplete(Weak(this, [this] {
                SetTouchable(true);
            }));
        });
    }

    void SetTouchable(bool touchable)
    {
        if (const auto area = Ui::HitArea::AddTo(SelectBtn->GetObject()))
            area->SetEnabled(touchable);
    }
};

class SingleAvatarDialogView : public BaseCollectionViewController<SingleAvatarDialogViewModel>,
                               public IBnxModalVantorView {
public:
    Handle<Ui::Button> BtnNextMessage, BtnNextMessage2;
    Handle<Ui::Label> CharacterNameLabel, DialogContentLabel;
    Handle<Ui::Picture> SlideBGTexture, CharacterFigure;
    Handle<Ui::Widget> FigureFrame, FillInBg, CharacterLine, NameBG, DialogBG, LineGroup, TextureGradient,
        TextureGradient2;
    Handle<Ui::Sprite> NamePlate;

private:
    using Dialog = SingleAvatarDialogViewModel;
    using SlideType = DB::Slide::SlideType;

    void Bind(BindingSet<Dialog>& set) override
    {
        set.Items(CollectionView, &Dialog::LineList);
        set.Click(BtnNextMessage, &Dialog::NextMessageCommand);
        set.Click(BtnNextMessage2, &Dialog::NextMessageCommand);
        set.Text(CharacterNameLabel, &Dialog::CharacterName);
        set.Active(CharacterLine, &Dialog::CharacterName, &HasText);
        set.Picture(SlideBGTexture, &Dialog::SlideBGTexture);
        set.Active(FillInBg, &Dialog::SlideBGTexture, &HasText);
        set.Call(this, &SingleAvatarDialogView::ShowFigure, &Dialog::CharacterPicture);
        set.Call(this, &SingleAvatarDialogView::OnSlideBGTextureChange, &Dialog::SlideBGTexture);
        set.Call(this, &SingleAvatarDialogView::OnSelectedTypeChange, &Dialog::SelectedType);
        set.Call(this, &SingleAvatarDialogView::OnDialogContentChange, &Dialog::DialogContent);
        FigureFrame->Area().Resized.Add(this, &SingleAvatarDialogView::PlaceFigure);
    }

    /// A dialog belongs to the popups: shown in any other state of the main menu, it gives way at once.
    void ViewDidAppear(bool animated) override
    {
        BaseCollectionViewController<SingleAvatarDialogViewModel>::ViewDidAppear(animated);
        const auto game = GameController::Instance();
        const auto menu = game ? game->MainMenu() : nullptr;
        if (!menu || menu->CurrentState() == Korrin::Services::MainState::Popup)
            return;
        Log::Warning("not in popup state , close dialog now : {}", StateName(menu->CurrentState()));
        ViewModel()->CloseCommand.Execute();
        Korrin::Services::StateService::Instance()->GoToNormalState();
    }

    void ShowFigure(const Handle<RenderTexture>& picture)
    {
        // The rig lets its picture go while the game quits, when this view's widgets may have gone already.
        if (!CharacterFigure || !FigureFrame)
            return;
        CharacterFigure->SetMainTexture(picture);
        FigureFrame->GetObject()->SetActive(static_cast<bool>(picture));
        PlaceFigure();
    }

    /// The speaker stands where a camera over the whole window, standing aside by the rig's dialog offset, would
    /// show her: further in on a wider window. Her picture never leaves the window on the left.
    void PlaceFigure()
    {
        // The rig that draws her, found as her view model finds it.
        const auto game = GameController::Instance();
        const Handle<OrthographicCameraSetup> rig = game && game->OrthographicCameraSetup
                                                        ? game->OrthographicCameraSetup
                                                        : Scene::FindFirst<OrthographicCameraSetup>();
        // The button that moves the talk on fills the window and is never hidden; the background fills it too, but is
        // hidden on a slide without a picture, and a hidden widget keeps the size that it had. The frame's top anchor
        // counts down from the window's top, so the frame and its margins do not add up to the window's height.
        const Ui::RectTransform& window = BtnNextMessage->Area();
        Ui::RectTransform& frame = FigureFrame->Area();
        const float margin = frame.GetAnchor(Ui::Side::Left).Absolute;
        const float width = window.Width(), height = frame.Height();
        if (!rig || height <= 0 || window.Height() <= 0)
            return;
        const float aspect = width / window.Height();
        const float middle =
            width * (0.5f - 0.5f * rig->dialogModeCameraPosX / (OrthographicCameraSetup::DialogSize * aspect));
        const float pictureWidth =
            height * float(OrthographicCameraSetup::PictureWidth) / float(OrthographicCameraSetup::PictureHeight);
        Ui::RectTransform& figure = CharacterFigure->Area();
        if (const float shift = std::max(0.0f, middle - pictureWidth / 2 - margin); figure.Rules().Nudge.X != shift)
            figure.EditRules().Nudge.X = shift;
    }

    void OnSlideBGTextureChange(const std::string&)
    {
        const float strength = ViewModel()->GradientValue;
        TextureGradient->SetAlpha(std::min(1.0f, strength));
        // The darkest backgrounds take a second layer from the top as well.
        TextureGradient2->GetObject()->SetActive(strength > 1);
    }

    /// The answers stand beside the question while it is asked; the arrow still moves the talk on past it.
    void OnSelectedTypeChange(SlideType type)
    {
        LineGroup->GetObject()->SetActive(type == SlideType::PROMPT || type == SlideType::CHOICE);
    }

    void OnDialogContentChange(const std::string& content)
    {
        DialogContentLabel->SetText(content);
        _textTransition.Kill();
        if (ViewModel()->FadeIn) {
            DialogContentLabel->SetAlpha(0);
            _textTransition = Tweens::Fade(DialogContentLabel, 1, 0.6f);
        } else {
            DialogContentLabel->SetAlpha(1);
        }
        DialogBG->SetAlpha(content.empty() ? 0 : 1);
        const bool isPlayer = CharacterNameLabel->Text() == "You";
        NamePlate->SetSpriteName(isPlayer ? "dialog_name_2" : "dialog_name_1");
    }

    Tween _textTransition;
};

DESCRIBE(DialogLineElementView)
{
    Base<BaseCollectionViewCell<DialogLineElementViewModel>>();
    FIELDS(SelectBtn, SlideLabel, ContainerWidget, SelectedSprite);
}

DESCRIBE(SingleAvatarDialogView)
{
    Base<BaseCollectionViewController<SingleAvatarDialogViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/SingleAvatarDialogView"));
    FIELDS(BtnNextMessage, BtnNextMessage2, CharacterNameLabel, DialogContentLabel, SlideBGTexture, CharacterFigure,
           FigureFrame, FillInBg, CharacterLine, NameBG, DialogBG, LineGroup, TextureGradient, TextureGradient2,
           NamePlate);
}
