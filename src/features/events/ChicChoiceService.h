#pragma once

#include "data/Rows.h"
#include "data/economy/RewardType.h"
#include "runtime/Object.h"
#include "services/analytics/IEventLoggable.h"

struct StoreProduct;
#include "runtime/Property.h"
#include "runtime/Signal.h"
#include "runtime/time/DateTime.h"

#include <functional>
#include <map>

/// The chic choices: themed bundles for real money. Which are on offer is decided here, on the device, from the
/// game data and the player's own row of each bundle; two tabs are kept topped up from a random pool. This class
/// also sells them and hands out their contents. Main thread only.
class ChicChoiceService : public Object, public Observable {
public:
    using ChicChoiceRow = Ptr<DB::ChicChoice>;

    static constexpr int RerunTab = 1;
    static constexpr int PermanentTab = 6;
    int MinRerunDeal = 4;
    int MinPermanentDeal = 4;

    /// The remote switch "enable_chic_choice", read afresh each time.
    virtual bool IsEnabled() const;
    bool Inited = false;
    /// Raised when a bundle has been bought.
    Signal<const ChicChoiceRow&> OnPurchased;
    ChicChoiceRow PurchasedChicChoice;

    /// Runs the callback once the list is ready: at once when it is, or at the end of the next start-up.
    void SetOnInit(std::function<void()> callback);
    void Init();

    /// The bundles on offer, latest start first as of start-up; later ones are appended.
    const std::vector<ChicChoiceRow>& ActiveChicChoiceList() const { return _active; }
    void SetActiveChicChoiceList(std::vector<ChicChoiceRow> list);
    /// The bundle that the main menu shows, chosen once among the parentless ones of the lowest promotion
    /// priority above 0. Setting it to none makes the next read choose again.
    ChicChoiceRow IndicatedChoice();
    void SetIndicatedChoice(ChicChoiceRow choice) { _indicated = std::move(choice); }
    ChicChoiceRow LatestChoice() const { return _active.empty() ? nullptr : _active.front(); }
    /// The new player's bundle.
    ChicChoiceRow NUXChoice();

    ChicChoiceRow AddNewChicChoice(int chicChoiceId);
    ChicChoiceRow AddNewChicChoice(const ChicChoiceRow& choice);
    bool UnlockRandomChicChoice(int quantity, int tabId);
    Ptr<DB::UserChicChoice> InituserChicChoice(const DB::ChicChoice& choice, const Ptr<DB::UserChicChoice>& row,
                                               bool forceActivate) const;
    Ptr<DB::UserChicChoice> CreateNewChicChoiceThemeObject(const DB::ChicChoice& choice, bool forceActivate) const;
    DateTime GetActualStartDate(const DB::ChicChoice& choice) const;
    bool IsActiveChicChoiceTheme(const DB::ChicChoice& choice, const DB::UserChicChoice& row) const;
    int GetActiveListIndex(const DB::ChicChoice& choice) const;
    bool IsActive(int chicChoiceId) const { return GetActiveListIndex(chicChoiceId) >= 0; }
    void UpdateChicChoiceThemeObject(const Ptr<DB::UserChicChoice>& row);

    // --- Selling ---

    /// The store's price text of the product; the callback runs only once the store knows it.
    void GetSkuPrice(const std::string& sku, std::function<void(const std::string&)> callback);
    void OnPressBuy(const ChicChoiceRow& choice, std::function<void(bool)> callback);
    void SetChicChoicePurchased(int chicChoiceId);
    /// `deliveredSku` is the product that the store has just delivered, if any: a deal bought under its own SKU
    /// has had its contents already.
    void SetChicChoicePurchased(const ChicChoiceRow& choice, const std::string& deliveredSku = {});
    /// Delivers the bundle of a purchase that came back paid with nobody waiting for it, as after a kill between the
    /// charge and the delivery, whether or not it is still on offer. False for a product that is no bundle.
    bool GrantKeptPurchase(const StoreProduct& product);
    void MarkPurchaseChicChoice(const Ptr<DB::SpecialDeal>& deal);
    void MarkPurchaseSpecialDeal(const Ptr<DB::SpecialDeal>& deal);
    void RewardClaims(const DB::ChicChoiceContent& content);
    void RewardClaims(SeasonPass::RewardType type, int contentId, int amount);
    /// The analytics parameters of an active bundle, with `merge`'s besides (a key in both throws); empty for a
    /// bundle that is not active, and then without `merge`'s either.
    Vessa::Diagnostics::EventParameters
    GetLatestChicChoiceParams(int chicChoiceId, const Vessa::Diagnostics::EventParameters* merge = nullptr) const;

private:
    int GetActiveListIndex(int chicChoiceId) const;
    void LoadingStep();
    void AfterLoading();
    bool IsDealEligible(const DB::ChicChoice& choice) const;
    bool AreAllChildrenBought(const DB::ChicChoice& choice) const;
    /// The player's row of the bundle, made when there is none.
    Ptr<DB::UserChicChoice> UserRowOf(const DB::ChicChoice& choice) const;
    void RemoveFromActive(int chicChoiceId);
    void RaiseActiveChanged() { RaisePropertyChanged("ActiveChicChoiceList"); }
    static DateTime Now();

    std::vector<ChicChoiceRow> _active;
    ChicChoiceRow _indicated;
    ChicChoiceRow _nux;
    std::function<void()> _onInited;
    bool _loading = false;
};
