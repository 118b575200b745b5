#pragma once

#include "device/Store.h"
#include "features/store/IapPackage.h"
#include "player/CurrencyType.h"
#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class IapPanelViewModel;

/// One package of the store, as its cell shows it.
class IapElementViewModel : public BaseViewModel {
public:
    using BuyAction = std::function<void(const std::string& sku)>;

    IapElementViewModel(const Ptr<IapPanelViewModel>& parent, Ptr<Korrin::Services::IapPackage> package,
                        BuyAction buyAction);

    Property<std::string> Gain{this, "Gain"};
    Property<std::string> KeyGain{this, "KeyGain"};
    Property<std::string> Price{this, "Price", "0"};
    Property<std::string> Description{this, "Description"};
    Property<std::string> VipDescription{this, "VipDescription"};
    Property<std::string> PackageVipPts{this, "PackageVipPts"};
    Property<std::string> PackageName{this, "PackageName", "coins_1"};
    Property<bool> IsHighlight{this, "IsHighlight"};
    Property<bool> ShowKeysContainer{this, "ShowKeysContainer"};
    Property<bool> ShowVipPointsLabel{this, "ShowVipPointsLabel"};
    Command SelectIapPackageCommand{this, &IapElementViewModel::SelectIapPackage};

    const Ptr<Korrin::Services::IapPackage> IapPackage;
    /// Held weakly: the panel holds its cells.
    WeakPtr<IapPanelViewModel> PanelParent;

    /// Refreshes the VIP captions.
    void CheckAndEnableVIP();

private:
    void SelectIapPackage();

    BuyAction _buyAction;
};

/// The store: coin and gem packages for money, key and ticket packages for gems, on four tabs. It can say how much of
/// a currency is missing and point at the package that covers it, and it leads to the VIP panels.
class IapPanelViewModel : public BaseViewModel {
public:
    struct Parameters {
        ::CurrencyType CurrencyType = ::CurrencyType::CURRENCY_COIN;
        /// The total needed of coins or gems; the number missing of keys or tickets; 0 to just open the store.
        int RequiredAmount = 0;
    };

    Property<::CurrencyType> CurrentCurrencyType{this, "CurrentCurrencyType", ::CurrencyType::CURRENCY_COIN};
    ObservableList<Ptr<IapElementViewModel>> ProductList;
    Property<bool> ShowNotEnoughCurrency{this, "ShowNotEnoughCurrency"};
    Property<std::string> Message{this, "Message"};
    Property<bool> ShowVipRow{this, "ShowVipRow"};
    Property<bool> ShowMaxVipRow{this, "ShowMaxVipRow"};
    Property<bool> ShowKeyRow{this, "ShowKeyRow"};
    Property<bool> ShowTicketRow{this, "ShowTicketRow"};
    Property<std::string> NextVipLevelPointsMessage{this, "NextVipLevelPointsMessage"};
    Property<std::string> NextVipLevelMessage{this, "NextVipLevelMessage"};
    Property<std::string> CurrentVIPLevel{this, "CurrentVIPLevel"};
    Property<bool> ShowFreeGemButton{this, "ShowFreeGemButton"};
    Property<bool> isPurchasing{this, "isPurchasing"};

    Command ShowCoinPackageCommand{this, [this] { ShowTab(::CurrencyType::CURRENCY_COIN); }};
    Command ShowGemPackageCommand{this, [this] { ShowTab(::CurrencyType::CURRENCY_GEM); }};
    Command ShowKeyPackageCommand{this, [this] { ShowTab(::CurrencyType::CURRENCY_KEY); }};
    Command ShowTicketPackageCommand{this, [this] { ShowTab(::CurrencyType::CURRENCY_TICKET); }};
    Command ShowVIPCommand{this, &IapPanelViewModel::ShowVIP};
    Command GetFreeGemCommand{this, [] {}};

    bool NeedToShowVIPPanel = false;
    bool NeedToShowVIPLevelUpPanel = false;

    void Init(Parameters parameters);
    /// What every cell's button does.
    void BuyIapPackage(const std::string& sku);
    bool DoClose() override;
    void Dispose() override;

    /// The fill-up key package, while there is room for more keys than the largest package gives.
    static constexpr auto FillUpKeysSku = "qoxa_keys_max";

private:
    std::vector<Ptr<IapElementViewModel>> CreateAllItemViewModelList(::CurrencyType type);
    void ShowTab(::CurrencyType type);
    void CheckAndEnableVIP();
    void OnPurchaseSucceeded(const Ptr<Korrin::Services::IapPackage>& package);
    void OnPurchaseFailed(PurchaseFailure reason = PurchaseFailure::Unknown);
    void CheckVipLevelUp();
    void BuyWithGems(const Ptr<Korrin::Services::IapPackage>& package, bool isKeys);
    /// The contest screen's count of keys, which shows behind the store.
    static void RefreshContestKeys();
    void ShowVIP();
    /// "You need 2 more keys.": the message for what is still missing, or none once nothing is.
    void ShowShortage();

    bool _wasShowingCustomers = false;
    bool _isDisposed = false;
    /// What the panel was opened for and still lacks, and the message's text for it.
    int _shortage = 0;
    std::string _shortageText;
};
