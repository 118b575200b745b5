/*
 * Connects the widgets of the bundle shop screen to its view models and keeps almost no state of
 * its own. The screen's Bind feeds the collection views; each cell binds to the view model it is
 * given, and the pack and bundle cells hand theirs on to a nested element view. Taps go back as
 * commands or through a tab's toggle, and the view models answer by changing the properties that
 * are bound here. Whether TargetCC is set decides which of two containers shows, the set or the
 * packed list. A game tick, added in Bind and removed when the view is about to disappear,
 * refreshes the remaining times.
 */
#include "bundles/AtlasManager.h"
#include "controller/GameController.h"
#include "data/user/UserData.h"
#include "features/events/ChicChoiceViewModel.h"
#include "foundation/converters/Converters.h"
#include "kits/binding/HasText.h"
#include "kits/canvas/Image.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Toggle.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/light/bindings/ImageBindAction.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseView.h"
#include "ui/framework/views/BaseViewController.h"

// One entry of a deal's contents, drawn as an item's picture or as a currency sprite. The view
// model fills only one of Thumbnail and SpriteName, so hiding whichever has no text leaves at most
// one image on show.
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
        set.Active(Thumbnail, &Cell::Thumbnail, &HasText);
        set.SpriteName(CurrencySprite, &Cell::SpriteName);
        set.Active(CurrencySprite, &Cell::SpriteName, &HasText);
        set.Text(AmountLabel, &Cell::AmountText);
        // An item that comes once has an empty amount text, so its label is hidden instead of
        // reading "x1".
        set.Active(AmountLabel, &Cell::AmountText, &HasText);
    }
};

/// A bundle as a tall deal (its picture with what it holds, offer, discount, time and price) or as a small cell of a
/// single thing; a part of the pack and bundle cells.
class ChicChoiceElementView : public BaseView<ChicChoiceElementViewModel> {
public:
    Handle<Ui::Button> InfoBtn, PackBuyBtn, DiscountBuyBtn, SingleBuyBtn;
    Handle<Ui::Picture> DealImage;
    Handle<Canvas::Image> IconImage;
    Handle<Ui::Label> PackTitle, PackBuyBtnText, RemainTime, OfferText, DisplayPriceText, ActualPriceText, DiscountText,
        ItemCountLabel, SingleTitle, SingleBuyBtnText, SingleCurrencyTitle, SingleOfferText, Extratext;
    Handle<Ui::Widget> DealContainer, SingleItemContainer, RemainTimeContainer, OfferTextContainer, TickIcon,
        DiscountTextContainer, ItemCountContainer, CurrencyContainer, SingleTickIcon;
    Handle<ViewKit::UICollectionView> ContentList;

private:
    using Cell = ChicChoiceElementViewModel;

    void Bind(BindingSet<Cell>& set) override
    {
        // Both layouts live in this one view, and these two conditions must stay opposites so that
        // exactly one of them shows.
        set.Active(DealContainer, &Cell::IsSingleItem).WithConversion(Converters::Not);
        set.Active(SingleItemContainer, &Cell::IsSingleItem);
        set.Click(InfoBtn, &Cell::OpenCommand);
        set.Picture(DealImage, &Cell::Image);
        set.Text(PackTitle, &Cell::Title);
        set.Text(RemainTime, &Cell::TimeLeft);
        // The text is empty for a bundle whose Duration is below 0, and the frame around it goes
        // with it.
        set.Active(RemainTimeContainer, &Cell::TimeLeft, &HasText);
        set.Text(OfferText, &Cell::Offer);
        set.Active(OfferTextContainer, &Cell::Offer, &HasText);
        set.Text(ItemCountLabel, &Cell::ItemCountText);
        set.Active(ItemCountContainer, &Cell::ItemCountText, &HasText);
        set.Text(DiscountText, &Cell::Discount);
        set.Active(DiscountTextContainer, &Cell::Discount, &HasText);
        set.Items(ContentList, &Cell::Contents);
        // A bundle that stands for a dearer one shows both prices, that one crossed out.
        set.Click(PackBuyBtn, &Cell::BuyCommand);
        set.Click(DiscountBuyBtn, &Cell::BuyCommand);
        set.Text(PackBuyBtnText, &Cell::PriceText);
        set.Text(ActualPriceText, &Cell::PriceText);
        set.Text(DisplayPriceText, &Cell::DisplayPriceText);
        // The choice of button depends on two properties, so a change of either one must run
        // ShowButtons. Bound to IsBought alone, it would miss a change of the display price flag.
        set.Call(this, &ChicChoiceElementView::ShowButtons, &Cell::IsBought);
        set.Call(this, &ChicChoiceElementView::ShowButtons, &Cell::HasDisplayPrice);
        set.Active(TickIcon, &Cell::IsBought);

        // The same path feeds DealImage above and the single cell's icon here; the icon goes
        // through ShowIcon because the path may be a sprite name.
        set.Call(this, &ChicChoiceElementView::ShowIcon, &Cell::Image);
        set.Text(SingleTitle, &Cell::SingleTitle);
        set.Active(SingleTitle, &Cell::SingleTitle, &HasText);
        set.Active(CurrencyContainer, &Cell::IsCurrency);
        set.Text(SingleCurrencyTitle, &Cell::SingleCurrencyTitle);
        // In a single cell the bundle's title stands on the offer line, since the heading may be a
        // category or an amount instead.
        set.Text(SingleOfferText, &Cell::Title);
        set.Text(Extratext, &Cell::ExtraText);
        set.Active(Extratext, &Cell::ExtraText, &HasText);
        set.Text(SingleBuyBtnText, &Cell::PriceText);
        set.Click(SingleBuyBtn, &Cell::BuyCommand);
        // The single cell has one buy button and no crossed-out price, so ownership alone decides
        // between the button and the tick.
        set.Active(SingleBuyBtn, &Cell::IsBought).WithConversion(Converters::Not);
        set.Active(SingleTickIcon, &Cell::IsBought);
    }

    /// A single thing's thumbnail: a file, or a name of the currency sprites (coins, gems, tickets, boosters).
    void ShowIcon(const std::string& path)
    {
        // The atlas must be set before the value is handed over, because a sprite name is looked
        // up in it.
        if (!_imageBind.TargetAtlas)
            _imageBind.TargetAtlas = AtlasManager::Instance()->CurrencyAtlas;
        _imageBind.OnValueChanged(IconImage, Value::From(path));
    }

    // The argument is whichever property has just changed and is ignored; both are read from the
    // view model. A bundle not owned shows PackBuyBtn without a display price and DiscountBuyBtn
    // with one; an owned bundle shows neither.
    void ShowButtons(bool)
    {
        const auto cell = ViewModel();
        const bool owned = cell->IsBought.Get(), discounted = cell->HasDisplayPrice.Get();
        PackBuyBtn->GetObject()->SetActive(!owned && !discounted);
        DiscountBuyBtn->GetObject()->SetActive(!owned && discounted);
    }

    // Kept between calls, so the atlas is fetched only while it is still unset.
    ImageBindAction _imageBind;
};

/// A column of the packed grid.
class ChicChoicePackView : public BaseCollectionViewCell<ChicChoicePackViewModel> {
public:
    Handle<ChicChoiceElementView> FirstCell, SecondCell;
    Handle<Ui::Widget> RoomLeft;

private:
    using Pack = ChicChoicePackViewModel;

    void Bind(BindingSet<Pack>& set) override
    {
        set.Context(FirstCell, &Pack::First);
        set.Context(SecondCell, &Pack::Second);
        // A deal, or a single cell left without a partner, has no Second. The condition is true
        // for whatever view model is there and the fallback covers none, so together they ask only
        // whether a second cell exists.
        set.Active(SecondCell->GetObject(), &Pack::Second, [](const ChicChoiceElementViewModel&) { return true; })
            .WithFallback(false);
        // Not the reverse of having a second cell: a deal has no Second, yet its column has no
        // room left either.
        set.Active(RoomLeft, &Pack::HasRoomLeft);
    }
};

/// A part of the set on show, drawn as a single cell.
class ChicChoiceBundleElementView : public BaseCollectionViewCell<ChicChoiceElementViewModel> {
public:
    Handle<ChicChoiceElementView> Element;

private:
    void Bind(BindingSet<ChicChoiceElementViewModel>& set) override
    {
        // A context is bound from a property, so the cell's own view model is passed through
        // Itself and the nested view binds to the same object.
        set.Context(Element, &ChicChoiceElementViewModel::Itself);
    }
};

/// A tab: its toggle, of one group with the other tabs, is on while the tab is the one shown.
class ChicChoiceTagElementView : public BaseCollectionViewCell<ChicChoiceTagElementViewModel> {
public:
    Handle<Ui::Widget> NormalContainer, SelectContainer;
    Handle<Ui::Label> Name, SName;
    Handle<Ui::Toggle> Toggle;
    Handle<Ui::Picture> Icon, SelectIcon;

    /// The toggle's change, from a tap or from the tab's selection.
    void OnToggle(bool toggle)
    {
        // The look is switched before the view model is told, so it follows the toggle even while
        // there is no view model.
        NormalContainer->GetObject()->SetActive(!toggle);
        SelectContainer->GetObject()->SetActive(toggle);
        if (const auto tab = ViewModel())
            tab->OnToggle(toggle);
    }

private:
    using Cell = ChicChoiceTagElementViewModel;

    void Bind(BindingSet<Cell>& set) override
    {
        set.Text(Name, &Cell::Title);
        set.Text(SName, &Cell::Title);
        set.Picture(Icon, &Cell::Icon);
        set.Picture(SelectIcon, &Cell::SelectIcon);
        set.Call(this, &ChicChoiceTagElementView::Select, &Cell::IsSelected);
    }

    // Brings the toggle in line with the tab's selection. A toggle that has to change reports to
    // OnToggle itself; one that already stands right reports nothing, so OnToggle is called by
    // hand. Without that, a fresh cell could show the wrong container.
    void Select(bool selected)
    {
        if (Toggle->IsOn() != selected)
            Toggle->SetOn(selected);
        else
            OnToggle(selected);
    }
};

class ChicChoiceView : public BaseViewController<ChicChoiceViewModel>, public IBnxModalVantorView {
public:
    // The tick action is added and removed under this key, so both places must use the same one.
    static constexpr auto TimerKey = "ChicChoiceViewTimer";

    Handle<Ui::Button> CloseBtn;
    Handle<ViewKit::UICollectionView> ChicChoiceTagElementList, ChicChoiceElementList;
    Handle<Ui::Label> Coin, Gem;
    Handle<Ui::Widget> ListContainer, BundleContainer, RemainTimeGroup, ItemCountContainer, BonusGemContainer,
        PackTickIcon, DiscountTextContainer;
    Handle<Ui::Picture> Image;
    Handle<Ui::Label> Name, RemainTime, ItemCountLabel, BonusGemLabel, PackBuyBtnText, DisplayPriceText,
        ActualPriceText, DiscountText;
    Handle<Ui::Button> PackBuyBtn, DiscountBuyBtn;
    Handle<ViewKit::UICollectionView> ChicChoiceBundleElementList;

private:
    using Screen = ChicChoiceViewModel;
    using Cell = ChicChoiceElementViewModel;

    void Bind(BindingSet<Screen>& set) override
    {
        // Coins and gems are bound to the player's data and not to the screen's view model, hence
        // the separate source for those two.
        const auto player = ViewModel()->UserDataService()->UserData();
        set.Items(ChicChoiceTagElementList, &Screen::ChicChoiceTagElementVMList);
        set.Items(ChicChoiceElementList, &Screen::ChicChoicePackVMList);
        set.Click(CloseBtn, &Screen::CloseCommand);
        set.From(player).Text(Coin, &DB::UserData::UserCoin);
        set.From(player).Text(Gem, &DB::UserData::UserGem);

        const auto isSet = [](const Cell&) { return true; };
        // The condition runs on the cell that TargetCC holds, and the fallback applies when it
        // holds none. With a set the bundle container gets true and the list false; without one
        // the fallbacks turn that round.
        set.Active(BundleContainer, &Screen::TargetCC, isSet).WithFallback(false);
        set.Active(ListContainer, &Screen::TargetCC, [](const Cell&) { return false; }).WithFallback(true);
        set.Items(ChicChoiceBundleElementList, &Screen::ChicChoiceBundleElementVMList);
        set.Text(Name, &Screen::TargetCC, &Cell::Title);
        set.Picture(Image, &Screen::TargetCC, &Cell::Image);
        set.Text(RemainTime, &Screen::TargetCC, &Cell::TimeLeft);
        set.Active(RemainTimeGroup, &Screen::TargetCC, &Cell::TimeLeft, &HasText);
        // The set's prices are read from the screen and not from the target cell, because ShowSet
        // builds that cell without asking the store for its prices.
        set.Text(PackBuyBtnText, &Screen::ActualPriceText);
        set.Click(PackBuyBtn, &Screen::TargetCC, &Cell::BuyCommand);
        set.Click(DiscountBuyBtn, &Screen::TargetCC, &Cell::BuyCommand);
        set.Text(ActualPriceText, &Screen::ActualPriceText);
        set.Text(DisplayPriceText, &Screen::DisplayPriceText);
        set.Text(DiscountText, &Screen::TargetCC, &Cell::Discount);
        set.Active(DiscountTextContainer, &Screen::TargetCC, &Cell::Discount, &HasText).WithFallback(false);
        // Makes the condition for one of the two buy buttons. For an unowned set with a display
        // price, buyButton(false) gives false and buyButton(true) gives true; for an owned set
        // both give false.
        const auto buyButton = [](bool discounted) {
            return [discounted](const Cell& cell) {
                return !cell.IsBought.Get() && cell.HasDisplayPrice.Get() == discounted;
            };
        };
        set.Active(PackBuyBtn, &Screen::TargetCC, buyButton(false)).WithFallback(false);
        set.Active(DiscountBuyBtn, &Screen::TargetCC, buyButton(true)).WithFallback(false);
        set.Active(PackTickIcon, &Screen::TargetCC, &Cell::IsBought);
        set.Text(ItemCountLabel, &Screen::ItemCountText);
        // ItemCount is the number of parts not bought yet, so the counter disappears when it
        // reaches 0.
        set.Active(ItemCountContainer, &Screen::ItemCount).WithConversion(Converters::GreaterThan, 0);
        set.Text(BonusGemLabel, &Screen::BonusGems);
        set.Active(BonusGemContainer, &Screen::BonusGems).WithConversion(Converters::GreaterThan, 0);
        set.Watch(this, &ChicChoiceView::FadeInCells, &Screen::ChicChoiceElementPackedAdapterAnimation);
        // The time that the tick passes is not used: the remaining time is asked of each bundle
        // again, not counted down here.
        if (const auto game = GameController::Instance())
            game->AddGameTickAction(TimerKey, Weak(this, [this](float) { ViewModel()->RefreshTimeLeft(); }));
    }

    // Fades the packed list in whenever the view model announces new columns. Without a Panel on
    // the container the cells simply appear at once.
    void FadeInCells()
    {
        const auto panel = ListContainer->GetComponent<Ui::Panel>();
        if (!panel)
            return;
        // Starting from 0 matters on a second tab change, when the earlier fade has left the panel
        // fully visible and there would be nothing to fade.
        panel->SetAlpha(0);
        Tweens::Fade(panel, 1, CellsFadeSeconds).SetEase(Ease::Linear);
    }

    static constexpr float CellsFadeSeconds = 0.3f;

    void ViewWillDisappear(bool animated) override
    {
        // The counterpart of the tick added in Bind. The game controller may be absent here, as it
        // may be there.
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
    Base<BaseView<ChicChoiceElementViewModel>>();
    // Each handle declared in the class is repeated in this list, so a new one has to be added in
    // both places.
    FIELDS(InfoBtn, PackBuyBtn, DiscountBuyBtn, SingleBuyBtn, DealImage, IconImage, PackTitle, PackBuyBtnText,
           RemainTime, OfferText, DisplayPriceText, ActualPriceText, DiscountText, ItemCountLabel, SingleTitle,
           SingleBuyBtnText, SingleCurrencyTitle, SingleOfferText, Extratext, DealContainer, SingleItemContainer,
           RemainTimeContainer, OfferTextContainer, TickIcon, DiscountTextContainer, ItemCountContainer,
           CurrencyContainer, SingleTickIcon, ContentList);
}

DESCRIBE(ChicChoicePackView)
{
    Base<BaseCollectionViewCell<ChicChoicePackViewModel>>();
    FIELDS(FirstCell, SecondCell, RoomLeft);
}

DESCRIBE(ChicChoiceBundleElementView)
{
    Base<BaseCollectionViewCell<ChicChoiceElementViewModel>>();
    FIELDS(Element);
}

DESCRIBE(ChicChoiceTagElementView)
{
    Base<BaseCollectionViewCell<ChicChoiceTagElementViewModel>>();
    FIELDS(NormalContainer, SelectContainer, Name, SName, Toggle, Icon, SelectIcon);
    // Listed so that it can be reached by name: Bind does not connect the toggle's event to it.
    METHODS(OnToggle);
}

DESCRIBE(ChicChoiceView)
{
    Base<BaseViewController<ChicChoiceViewModel>>();
    // The path is plain text that the compiler cannot check, so it has to be kept in step by hand
    // with what it names.
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/ChicChoiceView"));
    FIELDS(CloseBtn, ChicChoiceTagElementList, ChicChoiceElementList, Coin, Gem, ListContainer, BundleContainer,
           RemainTimeGroup, ItemCountContainer, BonusGemContainer, PackTickIcon, DiscountTextContainer, Image, Name,
           RemainTime, ItemCountLabel, BonusGemLabel, PackBuyBtnText, DisplayPriceText, ActualPriceText, DiscountText,
           PackBuyBtn, DiscountBuyBtn, ChicChoiceBundleElementList);
}
