#include "engine/math/Curve.h"
#include "engine/scene/Transform.h"
#include "features/store/DealCollectorPanelViewModel.h"
#include "features/store/QoxaIapService.h"
#include "features/store/SpecialDealService.h"
#include "features/store/SpecialDealViewModel.h"
#include "foundation/converters/Converters.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ScrollView.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseViewController.h"
#include "ui/mainmenu/ScreenLookup.h"

/// One thing inside a deal.
class SpecialDealElementView : public BaseCollectionViewCell<DealElementViewModel> {
public:
    Handle<Ui::Picture> ItemTexture;
    Handle<Ui::Label> InfoName, InfoText;
    Handle<Ui::Widget> InfoContainer;
    bool IsUpdatedInfo = false;

    /// The card of the thing's name and text, for a layout that gives the cell info buttons.
    void EnableInfo() { InfoContainer->GetObject()->SetActive(true); }
    void DisableInfo() { InfoContainer->GetObject()->SetActive(false); }
    void OnUpdateInfoChanged()
    {
        InfoName->SetText("");
        InfoText->SetText("");
        IsUpdatedInfo = true;
    }

private:
    using Cell = DealElementViewModel;

    void Bind(BindingSet<Cell>& set) override
    {
        set.Picture(ItemTexture, &Cell::ItemThumbnail);
        set.Text(InfoName, &Cell::Name);
        set.Text(InfoText, &Cell::Info);
        DisableInfo();
        ItemTexture->SetAlpha(0);
        _faded = false;
        CancelCall(_fading);
        _fading = CallRepeating(0, 0, Weak(this, &SpecialDealElementView::FadeInPicture));
    }

    /// The picture shows once it is there.
    void FadeInPicture()
    {
        if (!ItemTexture->MainTexture()) {
            ItemTexture->SetAlpha(0);
            _faded = false;
        } else if (!_faded) {
            _faded = true;
            Tweens::Fade(ItemTexture, 1, 0.2f).SetEase(Ease::Linear);
        }
    }

    RoutineId _fading;
    bool _faded = false;
};

class SpecialDealView : public BaseViewController<SpecialDealViewModel>, public IBnxModalVantorView {
public:
    Handle<Ui::Picture> SpecialDealTexture, DealRewardThumbnail, DealRewardTexture;
    Handle<Ui::Button> BuyButton, NextDealButton, PreviousDealButton, CloseButton, InfoBtn, Block, BtnViewDealReward;
    Handle<Ui::Label> RemainingTimeLabel, LocalPrice, BuyLabel, InfoTitle, CurrencyLabel;
    Handle<Ui::Widget> LoadingPanel, InfoContainer, InfoPositioner, LocalPriceTag, TitleEffect, DealRewardContainer;
    Handle<ViewKit::UICollectionView> SpecialDealItemList;
    Handle<Ui::ScrollView> InfoScrollView;
    /// How long the info layer takes to slide in or out, and where below it waits.
    float TweenDuration = 0.35f;
    float PopupStartingPoint = -800;
    /// How the title's shine crosses it, from the share of its time to the share of the way.
    Curve TitleEffectCurve = Curve::EaseInOut(0, 0, 1, 1);

    /// Where the shine ends each pass, beyond the title's right end; it starts as far beyond the left.
    static constexpr float TitleEffectEnd = 600;
    static constexpr float TitleEffectSeconds = 3;

private:
    using Popup = SpecialDealViewModel;

    void Bind(BindingSet<Popup>& set) override
    {
        set.Items(SpecialDealItemList, &Popup::SpecialDealItemList);
        // Another deal's contents are read from their first row.
        set.Watch(this, &SpecialDealView::ShowContentsFromStart, &Popup::CurrentDeal);
        set.Click(NextDealButton, &Popup::NextDealCommand);
        set.Click(PreviousDealButton, &Popup::PreviousDealCommand);
        set.Click(BuyButton, &Popup::BuyCommand);
        set.Click(CloseButton, &Popup::CloseCommand);
        set.Click(BtnViewDealReward, &Popup::ShowDealRewardCommand);
        set.Picture(SpecialDealTexture, &Popup::SpecialDealTextureName);
        set.Picture(DealRewardThumbnail, &Popup::DealRewardThumbnail);
        set.Picture(DealRewardTexture, &Popup::DealRewardTexture);
        set.Text(RemainingTimeLabel, &Popup::RemainingTime).WithConversion(Converters::TimerText, 3);
        set.Text(LocalPrice, &Popup::LocalPrice);
        set.Active(LocalPriceTag, &Popup::LocalPrice).WithConversion(Converters::NotEqualTo, std::string());
        set.Text(BuyLabel, &Popup::BuyLabel);
        set.Text(InfoTitle, &Popup::InfoLabel);
        set.Text(CurrencyLabel, &Popup::CurrencyText);
        set.Active(CurrencyLabel, &Popup::CurrencyText).WithConversion(Converters::NotEqualTo, std::string());
        set.Active(NextDealButton, &Popup::CanPressNext);
        set.Active(PreviousDealButton, &Popup::CanPressPrevious);
        // The colours that the layout gives the next button, before it takes one of them as its normal colour.
        if (!_nextLook)
            _nextLook = {NextDealButton->ColorOf(Ui::Button::State::Hover), DisabledColourOf(*NextDealButton)};
        set.Watch(this, &SpecialDealView::ShowNextButtonLook, &Popup::CanPressNext);
        set.Watch(this, &SpecialDealView::ShowNextButtonLook, &Popup::CanPressPrevious);
        // A deal that cannot be bought looks so, but its button still answers, with the reason.
        set.Call(this, [this](bool canBuy) { BuyButton->SetLooksDisabled(!canBuy); }, &Popup::CanBuyDeal);
        set.Call(this, &SpecialDealView::ShowWaiting, &Popup::IsPurchasing);
        if (const auto store = Korrin::Services::QoxaIapService::Instance())
            _asking = store->IsAsking.Watch(Weak(this, &SpecialDealView::ShowWaiting));
        InfoContainer->GetObject()->SetActive(false);
        InfoBtn->Clicked.Add(this, &SpecialDealView::ShowInfo);
        Block->Clicked.Add(this, &SpecialDealView::HideInfo);
        ViewModel()->CloseTopPanel = Weak(this, [this] {
            if (!InfoContainer->GetObject()->IsActiveSelf())
                return false;
            HideInfo();
            return true;
        });
        // The album's button only where the album is in the game.
        BtnViewDealReward->GetObject()->SetActive(HasScreen<DealCollectorPanelViewModel>());
        PlayTitleEffect();
    }

    void ShowContentsFromStart() { InfoScrollView->ResetPosition(); }

    /// The next button at rest in its hover colour while the popup can step, else in its disabled one.
    void ShowNextButtonLook()
    {
        NextDealButton->SetNormalColor(ViewModel()->CanPressNext ? _nextLook->Hover : _nextLook->Disabled);
    }

    static Color DisabledColourOf(const Ui::Button& button)
    {
        const Handle<Ui::Widget> widget = button.Target()->GetComponent<Ui::Widget>();
        const auto look = widget ? widget->GetLook().DisabledColor : std::nullopt;
        return look.value_or(button.ColorOf(Ui::Button::State::Disabled));
    }

    /// A gleam crosses the title again and again, fading out and back as it goes.
    void PlayTitleEffect()
    {
        const Handle<Transform> shine = TitleEffect->GetTransform();
        const Vector3 at = shine->LocalPosition();
        shine->SetLocalPosition({-TitleEffectEnd, at.Y, at.Z});
        Tweens::LocalMove(shine, Axis::X, TitleEffectEnd, TitleEffectSeconds)
            .SetEase([curve = TitleEffectCurve](float time) { return curve.Evaluate(time); })
            .SetLoops(Tween::Endless, LoopType::Restart);
        TitleEffect->SetAlpha(1);
        Tweens::Fade(TitleEffect, 0.0f, 1).SetEase(Ease::Linear).SetLoops(Tween::Endless, LoopType::Yoyo);
    }

    /// The info layer slides up from below and covers the popup, until the veil around it is tapped.
    void ShowInfo()
    {
        if (InfoContainer->GetObject()->IsActiveSelf())
            return;
        // It shows at once, in its place; only its closing moves it.
        const Handle<Transform> layer = InfoPositioner->GetTransform();
        const Vector3 at = layer->LocalPosition();
        layer->SetLocalPosition({at.X, 0, at.Z});
        InfoContainer->GetObject()->SetActive(true);
    }

    void HideInfo()
    {
        Tweens::LocalMove(InfoPositioner->GetTransform(), Axis::Y, PopupStartingPoint, TweenDuration)
            .SetEase(Ease::InQuad)
            .OnComplete(Weak(this, [this] { InfoContainer->GetObject()->SetActive(false); }));
    }

    /// The cover while the store works on the purchase; not while its question waits for the player over the popup.
    void ShowWaiting()
    {
        const auto store = Korrin::Services::QoxaIapService::Instance();
        LoadingPanel->GetObject()->SetActive(ViewModel()->IsPurchasing.Get() && !(store && store->IsAsking.Get()));
    }

    Subscription _asking;
    struct NextLook {
        Color Hover, Disabled;
    };
    std::optional<NextLook> _nextLook;
};

DESCRIBE(SpecialDealElementView)
{
    Base<BaseCollectionViewCell<DealElementViewModel>>();
    FIELDS(ItemTexture, InfoName, InfoText, InfoContainer);
}

DESCRIBE(SpecialDealView)
{
    Base<BaseViewController<SpecialDealViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/SpecialDealView"));
    FIELDS(SpecialDealTexture, DealRewardThumbnail, DealRewardTexture, BuyButton, NextDealButton, PreviousDealButton,
           CloseButton, InfoBtn, Block, BtnViewDealReward, RemainingTimeLabel, LocalPrice, BuyLabel, InfoTitle,
           CurrencyLabel, LoadingPanel, InfoContainer, InfoPositioner, LocalPriceTag, TitleEffect, DealRewardContainer,
           SpecialDealItemList, InfoScrollView, TweenDuration, PopupStartingPoint, TitleEffectCurve);
}
