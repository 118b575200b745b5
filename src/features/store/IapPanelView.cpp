/*
 * Binds the store panel and its package cells to their view models; nearly all of it is one-way
 * wiring set up in the two Bind methods. A cell switches between a coin and gem layout and a key
 * and ticket layout by one flag. The panel takes most of its state from IapPanelViewModel, but
 * reads the key and ticket balances from the user data and the pending question from the store
 * service. ShowWaiting combines the last of these with the panel's own purchase flag.
 */
#include "data/user/UserData.h"
#include "features/store/IapPanelViewModel.h"
#include "features/store/QoxaIapService.h"
#include "foundation/converters/Converters.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseCollectionViewController.h"

class IapElementView : public BaseCollectionViewCell<IapElementViewModel> {
public:
    Handle<Ui::Label> GainLabel, PriceLabel, DescriptionLabel, VipDescriptionLabel, VipPointsLabel, KeysPriceLabel,
        KeysGainLabel;
    Handle<Ui::Sprite> IapPackageSprite;
    Handle<Ui::Button> Button;
    Handle<Ui::Widget> BestPackageIndicator, VipPointsObj, GemsCashContainer, KeysContainer, DescriptionTag,
        KeysPriceRow;

private:
    using Cell = IapElementViewModel;

    void Bind(BindingSet<Cell>& set) override
    {
        // One flag drives these four bindings in opposite pairs, so a cell shows either the coin
        // and gem parts or the key and ticket parts. A new element of either layout needs the same
        // flag, or it appears in both.
        set.Active(GemsCashContainer, &Cell::ShowKeysContainer).WithConversion(Converters::Not);
        set.Active(KeysContainer, &Cell::ShowKeysContainer);
        set.Active(KeysPriceRow, &Cell::ShowKeysContainer);
        set.Active(PriceLabel, &Cell::ShowKeysContainer).WithConversion(Converters::Not);
        set.Text(GainLabel, &Cell::Gain);
        set.Text(KeysGainLabel, &Cell::KeyGain);
        // Both price labels get the same text; the flag above decides which one is visible.
        set.Format(PriceLabel, "{0}", &Cell::Price);
        set.Format(KeysPriceLabel, "{0}", &Cell::Price);
        set.Text(DescriptionLabel, &Cell::Description);
        // An empty description hides the whole tag, so that no blank plate is left on the cell.
        set.Active(DescriptionTag, &Cell::Description).WithConversion(Converters::NotEqualTo, std::string());
        set.SpriteName(IapPackageSprite, &Cell::PackageName);
        // Listens to the same property as the sprite name above, because each new picture may have
        // another size. It stands after that binding since the size has to be taken from the new
        // picture.
        set.Call(this, &IapElementView::ShowPictureAtItsOwnSize, &Cell::PackageName);
        set.Click(Button, &Cell::SelectIapPackageCommand);
        set.Active(BestPackageIndicator, &Cell::IsHighlight);
        // The points and the bonus line share one flag. With a bonus of 0 the line stays active
        // but its text is empty.
        set.Active(VipPointsObj, &Cell::ShowVipPointsLabel);
        set.Active(VipDescriptionLabel, &Cell::ShowVipPointsLabel);
        set.Text(VipDescriptionLabel, &Cell::VipDescription);
        set.Format(VipPointsLabel, "+{0} VIP points", &Cell::PackageVipPts);
    }

    /// The package's picture at its pixel size, which its well is made to hold.
    void ShowPictureAtItsOwnSize() { IapPackageSprite->MakePixelPerfect(); }
};

class IapPanelView : public BaseCollectionViewController<IapPanelViewModel>, public IBnxModalVantorView {
public:
    Handle<Ui::Button> CloseButton, ShowCoinsButton, ShowGemButton, ShowKeyButton, ShowTicketButton, GetFreeGemButton,
        ShowVIPButton;
    Handle<Ui::Widget> NotEnoughCurrencyContainer, vipRow, MaxVipRow, VIPLevelContainer, CurrentKeyRow,
        CurrentTicketRow, LoadingPanel;
    Handle<Ui::Label> LabelMessage, pointsToNextLevel, NextVipLevel, CurrentVIPLevel, LabelCurrentKeys,
        LabelCurrentTickets;

private:
    using Panel = IapPanelViewModel;

    void Bind(BindingSet<Panel>& set) override
    {
        set.Click(CloseButton, &Panel::CloseCommand);
        set.Click(ShowGemButton, &Panel::ShowGemPackageCommand);
        set.Click(ShowCoinsButton, &Panel::ShowCoinPackageCommand);
        set.Click(ShowKeyButton, &Panel::ShowKeyPackageCommand);
        set.Click(ShowTicketButton, &Panel::ShowTicketPackageCommand);
        set.Click(GetFreeGemButton, &Panel::GetFreeGemCommand);
        set.Active(GetFreeGemButton, &Panel::ShowFreeGemButton);
        // The balances are bound to the user data itself, so the labels need no matching
        // properties in the view model. The object is fetched once, while binding.
        const auto user = ViewModel()->UserDataService()->UserData();
        set.From(user).Text(LabelCurrentKeys, &DB::UserData::UserKey);
        set.From(user).Text(LabelCurrentTickets, &DB::UserData::UserTicket);
        set.Active(CurrentKeyRow, &Panel::ShowKeyRow);
        set.Active(CurrentTicketRow, &Panel::ShowTicketRow);
        set.Click(ShowVIPButton, &Panel::ShowVIPCommand);
        set.Active(vipRow, &Panel::ShowVipRow);
        set.Active(MaxVipRow, &Panel::ShowMaxVipRow);
        // The view model sets an empty level name when the VIP feature is off, and that hides the
        // container.
        set.Active(VIPLevelContainer, &Panel::CurrentVIPLevel).WithConversion(Converters::NotEqualTo, std::string());
        set.Text(pointsToNextLevel, &Panel::NextVipLevelPointsMessage);
        set.Text(NextVipLevel, &Panel::NextVipLevelMessage);
        set.Text(CurrentVIPLevel, &Panel::CurrentVIPLevel);
        set.Items(CollectionView, &Panel::ProductList);
        set.Text(LabelMessage, &Panel::Message);
        set.Active(NotEnoughCurrencyContainer, &Panel::ShowNotEnoughCurrency);
        set.Call(this, &IapPanelView::ShowWaiting, &Panel::isPurchasing);
        // IsAsking belongs to the store and not to the view model, so it needs its own
        // subscription. Without it the cover would not react when the question opens or closes
        // while isPurchasing stays true.
        if (const auto store = Korrin::Services::QoxaIapService::Instance())
            _asking = store->IsAsking.Watch(Weak(this, &IapPanelView::ShowWaiting));
        // The tab marks follow the property and not the clicks, so the tab chosen by Init is
        // marked in the same way as one the player taps.
        set.Call(this, [this](CurrencyType type) { SelectTab(type); }, &Panel::CurrentCurrencyType);
    }

    /// The cover while the store works on a purchase; not while its question waits for the player over the panel.
    void ShowWaiting()
    {
        // Without a store the cover follows isPurchasing alone. With one, a running purchase whose
        // question is open gives true and not true, so the cover is off.
        const auto store = Korrin::Services::QoxaIapService::Instance();
        LoadingPanel->GetObject()->SetActive(ViewModel()->isPurchasing.Get() && !(store && store->IsAsking.Get()));
    }

    void SelectTab(CurrencyType type)
    {
        const std::pair<Handle<Ui::Button>, CurrencyType> tabs[] = {{ShowCoinsButton, CurrencyType::CURRENCY_COIN},
                                                                    {ShowGemButton, CurrencyType::CURRENCY_GEM},
                                                                    {ShowKeyButton, CurrencyType::CURRENCY_KEY},
                                                                    {ShowTicketButton, CurrencyType::CURRENCY_TICKET}};
        // Sets every tab that has a button, which also switches off the one marked before. A tab
        // without a button is skipped.
        for (const auto& [button, tabType] : tabs)
            if (button)
                button->GetComponent<Ui::Widget>()->SetOn(tabType == type);
    }

    // Holds the watch on the store's question, which Bind starts.
    Subscription _asking;
};

DESCRIBE(IapElementView)
{
    Base<BaseCollectionViewCell<IapElementViewModel>>();
    // Repeats the handles declared in the class; a handle added there belongs here too.
    FIELDS(GainLabel, PriceLabel, DescriptionLabel, VipDescriptionLabel, VipPointsLabel, KeysPriceLabel, KeysGainLabel,
           IapPackageSprite, Button, BestPackageIndicator, VipPointsObj, GemsCashContainer, KeysContainer,
           DescriptionTag, KeysPriceRow);
}

DESCRIBE(IapPanelView)
{
    Base<BaseCollectionViewController<IapPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/IapPanelView"));
    FIELDS(CloseButton, ShowCoinsButton, ShowGemButton, ShowKeyButton, ShowTicketButton, GetFreeGemButton,
           ShowVIPButton, NotEnoughCurrencyContainer, vipRow, MaxVipRow, VIPLevelContainer, CurrentKeyRow,
           CurrentTicketRow, LoadingPanel, LabelMessage, pointsToNextLevel, NextVipLevel, CurrentVIPLevel,
           LabelCurrentKeys, LabelCurrentTickets);
}
