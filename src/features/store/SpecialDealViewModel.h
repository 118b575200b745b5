#pragma once

#include "device/Store.h"
#include "features/store/DealElementViewModel.h"
#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

struct StoreProduct;

namespace Korrin::Services {
class QoxaSpecialDeal;
class SpecialDealService;
}

/// The running special deals, one at a time: picture, contents, countdown and buy button, with steps to the next and
/// previous deal. The one place where a deal is bought.
class SpecialDealViewModel : public BaseViewModel {
public:
    SpecialDealViewModel();

    Property<Ptr<Korrin::Services::QoxaSpecialDeal>> CurrentDeal{this, "CurrentDeal"};
    ObservableList<Ptr<DealElementViewModel>> SpecialDealItemList;
    Property<std::string> SpecialDealTextureName{this, "SpecialDealTextureName"};
    /// Seconds; negative once the deal has ended.
    Property<double> RemainingTime{this, "RemainingTime"};
    Property<bool> CanBuyDeal{this, "CanBuyDeal"};
    Property<bool> CanPressNext{this, "CanPressNext"};
    Property<bool> CanPressPrevious{this, "CanPressPrevious"};
    Property<std::string> LocalPrice{this, "LocalPrice"};
    Property<std::string> BuyLabel{this, "BuyLabel"};
    Property<std::string> InfoLabel{this, "InfoLabel"};
    Property<Ptr<DB::RewardDealSet>> UnlockDealReward{this, "UnlockDealReward"};
    Property<std::string> DealRewardThumbnail{this, "DealRewardThumbnail"};
    Property<std::string> DealRewardTexture{this, "DealRewardTexture"};
    Property<bool> IsPurchasing{this, "IsPurchasing"};
    /// What the deal gives besides its items: "5000 Coins  ·  50 Gems  ·  +30 VIP points".
    Property<std::string> CurrencyText{this, "CurrencyText"};

    Command BuyCommand{this, &SpecialDealViewModel::BuyIapPackage};
    Command NextDealCommand{this, [this] { LoadDeal(true); }};
    Command PreviousDealCommand{this, [this] { LoadDeal(false); }};
    Command ShowDealRewardCommand{this, &SpecialDealViewModel::ShowDealRewardPanel};

    void Init();
    bool DoClose() override;
    void Dispose() override;

private:
    Ptr<Korrin::Services::SpecialDealService> Deals() const;
    void LoadTopDeal();
    void LoadDeal(bool isNextDeal);
    void ShowDeal();
    void ShowDealPicture(Korrin::Services::SpecialDealService& deals, const DB::SpecialDeal& row);
    void OnCurrentDealChanged();
    void UpdatePrice();
    void UpdateTime();
    void Tick();
    void BuyIapPackage();
    void OnPurchaseSuccess();
    void OnPurchaseFailed(PurchaseFailure reason = PurchaseFailure::Unknown);
    void OnActiveDealsChanged();
    void ShowDealRewardPanel();

    bool _isClosed = false;
    bool _isDisposed = false;
};
