#include "features/store/DealCollectorPanelViewModel.h"
#include "features/store/QoxaIapService.h"
#include "features/store/SpecialDealViewModel.h"
#include "foundation/converters/Converters.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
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

private:
    using Cell = DealElementViewModel;

    void Bind(BindingSet<Cell>& set) override
    {
        set.Picture(ItemTexture, &Cell::ItemThumbnail);
        set.Text(InfoName, &Cell::Name);
        set.Text(InfoText, &Cell::Info);
    }
};

class SpecialDealView : public BaseViewController<SpecialDealViewModel>, public IBnxModalVantorView {
public:
    Handle<Ui::Picture> SpecialDealTexture, DealRewardThumbnail;
    Handle<Ui::Button> BuyButton, NextDealButton, PreviousDealButton, CloseButton, InfoBtn, Block, BtnViewDealReward;
    Handle<Ui::Label> RemainingTimeLabel, LocalPrice, BuyLabel, InfoTitle, CurrencyLabel;
    Handle<Ui::Widget> LoadingPanel, InfoContainer, LocalPriceTag;
    Handle<ViewKit::UICollectionView> SpecialDealItemList;

private:
    using Popup = SpecialDealViewModel;

    void Bind(BindingSet<Popup>& set) override
    {
        set.Items(SpecialDealItemList, &Popup::SpecialDealItemList);
        set.Click(NextDealButton, &Popup::NextDealCommand);
        set.Click(PreviousDealButton, &Popup::PreviousDealCommand);
        set.Click(BuyButton, &Popup::BuyCommand);
        set.Click(CloseButton, &Popup::CloseCommand);
        set.Click(BtnViewDealReward, &Popup::ShowDealRewardCommand);
        set.Picture(SpecialDealTexture, &Popup::SpecialDealTextureName);
        set.Picture(DealRewardThumbnail, &Popup::DealRewardThumbnail);
        set.Text(RemainingTimeLabel, &Popup::RemainingTime).WithConversion(Converters::TimerText, 3);
        set.Text(LocalPrice, &Popup::LocalPrice);
        set.Active(LocalPriceTag, &Popup::LocalPrice).WithConversion(Converters::NotEqualTo, std::string());
        set.Text(BuyLabel, &Popup::BuyLabel);
        set.Text(InfoTitle, &Popup::InfoLabel);
        set.Text(CurrencyLabel, &Popup::CurrencyText);
        set.Active(CurrencyLabel, &Popup::CurrencyText).WithConversion(Converters::NotEqualTo, std::string());
        set.Active(NextDealButton, &Popup::CanPressNext);
        set.Active(PreviousDealButton, &Popup::CanPressPrevious);
        set.Interactable(BuyButton, &Popup::CanBuyDeal);
        set.Call(this, &SpecialDealView::ShowWaiting, &Popup::IsPurchasing);
        if (const auto store = Korrin::Services::QoxaIapService::Instance())
            _asking = store->IsAsking.Watch(Weak(this, &SpecialDealView::ShowWaiting));
        InfoContainer->GetObject()->SetActive(false);
        // The album's button only where the album is in the game.
        BtnViewDealReward->GetObject()->SetActive(HasScreen<DealCollectorPanelViewModel>());
    }

    /// The cover while the store works on the purchase; not while its question waits for the player over the popup.
    void ShowWaiting()
    {
        const auto store = Korrin::Services::QoxaIapService::Instance();
        LoadingPanel->GetObject()->SetActive(ViewModel()->IsPurchasing.Get() && !(store && store->IsAsking.Get()));
    }

    Subscription _asking;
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
    FIELDS(SpecialDealTexture, DealRewardThumbnail, BuyButton, NextDealButton, PreviousDealButton, CloseButton, InfoBtn,
           Block, BtnViewDealReward, RemainingTimeLabel, LocalPrice, BuyLabel, InfoTitle, CurrencyLabel, LoadingPanel,
           InfoContainer, LocalPriceTag, SpecialDealItemList);
}
