#include "app/GameController.h"
#include "data/user/UserData.h"
#include "features/events/ChicChoiceViewModel.h"
#include "foundation/converters/Converters.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseViewController.h"

namespace {

bool Has(const std::string& text)
{
    return !text.empty();
}

}

class ChicChoiceContentElementView : public BaseCollectionViewCell<ChicChoiceContentElementViewModel> {
public:
    Handle<Ui::Picture> Thumbnail;
    Handle<Ui::Sprite> CurrencySprite;
    Handle<Ui::Label> AmountLabel;

private:
    using Cell = ChicChoiceContentElementViewModel;

    void Bind(BindingSet<Cell>& set) override
    {
        set.Picture(Thumbnail, &Cell::Thumbnail);
        set.Active(Thumbnail, &Cell::Thumbnail, &Has);
        set.SpriteName(CurrencySprite, &Cell::SpriteName);
        set.Active(CurrencySprite, &Cell::SpriteName, &Has);
        set.Text(AmountLabel, &Cell::AmountText);
        set.Active(AmountLabel, &Cell::AmountText, &Has);
    }
};

class ChicChoiceElementView : public BaseCollectionViewCell<ChicChoiceElementViewModel> {
public:
    Handle<Ui::Button> OpenButton, BuyButton;
    Handle<Ui::Picture> Image;
    Handle<Ui::Label> TitleLabel, PriceLabel, TimeLabel, OfferLabel;
    Handle<Ui::Widget> TimeGroup, OfferTag, TickIcon;
    Handle<ViewKit::UICollectionView> ContentList;

private:
    using Cell = ChicChoiceElementViewModel;

    void Bind(BindingSet<Cell>& set) override
    {
        set.Click(OpenButton, &Cell::OpenCommand);
        set.Click(BuyButton, &Cell::BuyCommand);
        set.Picture(Image, &Cell::Image);
        set.Text(TitleLabel, &Cell::Title);
        set.Text(PriceLabel, &Cell::PriceText);
        set.Text(TimeLabel, &Cell::TimeLeft);
        set.Active(TimeGroup, &Cell::TimeLeft, &Has);
        set.Text(OfferLabel, &Cell::Offer);
        set.Active(OfferTag, &Cell::Offer, &Has);
        set.Items(ContentList, &Cell::Contents);
        set.Active(TickIcon, &Cell::IsBought);
        set.Active(BuyButton, &Cell::IsBought).WithConversion(Converters::Not);
    }
};

class ChicChoiceTagElementView : public BaseCollectionViewCell<ChicChoiceTagElementViewModel> {
public:
    Handle<Ui::Button> TabButton;
    Handle<Ui::Label> TitleLabel;

private:
    using Cell = ChicChoiceTagElementViewModel;

    void Bind(BindingSet<Cell>& set) override
    {
        set.Click(TabButton, &Cell::SelectCommand);
        set.Text(TitleLabel, &Cell::Title);
        set.Call(this, &ChicChoiceTagElementView::LightUp, &Cell::IsSelected);
    }

    void LightUp(bool isOn) { TabButton->GetComponent<Ui::Widget>()->SetOn(isOn); }
};

class ChicChoiceView : public BaseViewController<ChicChoiceViewModel>, public IBnxModalVantorView {
public:
    static constexpr auto TimerKey = "ChicChoiceViewTimer";

    Handle<Ui::Button> CloseBtn, DetailBuyButton, DetailCloseButton;
    Handle<ViewKit::UICollectionView> ChicChoiceTagElementList, ChicChoiceElementList, DetailContentList;
    Handle<Ui::Label> Coin, Gem, DetailTitle, DetailPrice, DetailTime;
    Handle<Ui::Picture> DetailImage;
    Handle<Ui::Widget> DetailContainer, DetailTimeGroup, EmptyLabel;
    Handle<Ui::Widget> ListContainer, BundleContainer, RemainTimeGroup, ItemCountContainer, BonusGemContainer,
        PackTickIcon;
    Handle<Ui::Picture> Image;
    Handle<Ui::Label> Name, RemainTime, ItemCountLabel, BonusGemLabel, PackBuyBtnText;
    Handle<Ui::Button> PackBuyBtn;
    Handle<ViewKit::UICollectionView> ChicChoiceBundleElementList;

private:
    using Screen = ChicChoiceViewModel;
    using Cell = ChicChoiceElementViewModel;

    void Bind(BindingSet<Screen>& set) override
    {
        const auto player = ViewModel()->UserDataService()->UserData();
        set.Items(ChicChoiceTagElementList, &Screen::ChicChoiceTagElementVMList);
        set.Items(ChicChoiceElementList, &Screen::ChicChoiceElementVMList);
        set.Click(CloseBtn, &Screen::CloseCommand);
        set.From(player).Text(Coin, &DB::UserData::UserCoin);
        set.From(player).Text(Gem, &DB::UserData::UserGem);
        set.Active(EmptyLabel, &Screen::IsEmpty);
        set.Active(DetailContainer, &Screen::Detail, [](const Cell&) { return true; }).WithFallback(false);
        set.Text(DetailTitle, &Screen::Detail, &Cell::Title);
        set.Text(DetailPrice, &Screen::Detail, &Cell::PriceText);
        set.Text(DetailTime, &Screen::Detail, &Cell::TimeLeft);
        set.Active(DetailTimeGroup, &Screen::Detail, &Cell::TimeLeft, &Has);
        set.Picture(DetailImage, &Screen::Detail, &Cell::Image);
        set.Items(DetailContentList, &Screen::Detail, &Cell::Contents);
        set.Click(DetailBuyButton, &Screen::BuyDetailCommand);

        const auto isSet = [](const Cell&) { return true; };
        set.Active(BundleContainer, &Screen::TargetCC, isSet).WithFallback(false);
        set.Active(ListContainer, &Screen::TargetCC, [](const Cell&) { return false; }).WithFallback(true);
        set.Items(ChicChoiceBundleElementList, &Screen::ChicChoiceBundleElementVMList);
        set.Text(Name, &Screen::TargetCC, &Cell::Title);
        set.Picture(Image, &Screen::TargetCC, &Cell::Image);
        set.Text(RemainTime, &Screen::TargetCC, &Cell::TimeLeft);
        set.Active(RemainTimeGroup, &Screen::TargetCC, &Cell::TimeLeft, &Has);
        set.Text(PackBuyBtnText, &Screen::TargetCC, &Cell::PriceText);
        set.Click(PackBuyBtn, &Screen::TargetCC, &Cell::BuyCommand);
        set.Active(PackBuyBtn, &Screen::TargetCC, &Cell::IsBought).WithConversion(Converters::Not);
        set.Active(PackTickIcon, &Screen::TargetCC, &Cell::IsBought);
        set.Format(ItemCountLabel, "{0} to go", &Screen::ItemCount);
        set.Active(ItemCountContainer, &Screen::ItemCount).WithConversion(Converters::GreaterThan, 0);
        set.Text(BonusGemLabel, &Screen::BonusGems);
        set.Active(BonusGemContainer, &Screen::BonusGems).WithConversion(Converters::GreaterThan, 0);
        set.Click(DetailCloseButton, &Screen::CloseDetailCommand);
        if (const auto game = GameController::Instance())
            game->AddGameTickAction(TimerKey, Weak(this, [this](float) { ViewModel()->RefreshTimeLeft(); }));
    }

    void ViewWillDisappear(bool animated) override
    {
        if (const auto game = GameController::Instance())
            game->RemoveGameTickAction(TimerKey);
        BaseViewController<Screen>::ViewWillDisappear(animated);
    }
};

DESCRIBE(ChicChoiceContentElementView)
{
    Base<BaseCollectionViewCell<ChicChoiceContentElementViewModel>>();
    FIELDS(Thumbnail, CurrencySprite, AmountLabel);
}

DESCRIBE(ChicChoiceElementView)
{
    Base<BaseCollectionViewCell<ChicChoiceElementViewModel>>();
    FIELDS(OpenButton, BuyButton, Image, TitleLabel, PriceLabel, TimeLabel, OfferLabel, TimeGroup, OfferTag, TickIcon,
           ContentList);
}

DESCRIBE(ChicChoiceTagElementView)
{
    Base<BaseCollectionViewCell<ChicChoiceTagElementViewModel>>();
    FIELDS(TabButton, TitleLabel);
}

DESCRIBE(ChicChoiceView)
{
    Base<BaseViewController<ChicChoiceViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/ChicChoiceView"));
    FIELDS(CloseBtn, DetailBuyButton, DetailCloseButton, ChicChoiceTagElementList, ChicChoiceElementList,
           DetailContentList, Coin, Gem, DetailTitle, DetailPrice, DetailTime, DetailImage, DetailContainer,
           DetailTimeGroup, EmptyLabel, ListContainer, BundleContainer, RemainTimeGroup, ItemCountContainer,
           BonusGemContainer, PackTickIcon, Image, Name, RemainTime, ItemCountLabel, BonusGemLabel, PackBuyBtnText,
           PackBuyBtn, ChicChoiceBundleElementList);
}
