#pragma once

#include "device/Store.h"
#include "engine/scene/Component.h"
#include "features/store/IapPackage.h"
#include "runtime/Property.h"
#include "runtime/formats/Json.h"

#include <deque>
#include <map>
#include <optional>

class UserDataService;
namespace Korrin::Models::DB {
class SpecialDeal;
}

namespace Korrin::Services {

/// The game's one way to the app store. It registers the coin and gem products, fetches those of other features on
/// demand, buys one product at a time for any caller, and delivers a paid purchase into the player's data before it
/// tells the caller. The game scene carries one; a second destroys its own object. Main thread only.
///
/// A purchase whose goods only its caller grants (a growth-fund tier, a treasure's step, the season pass, a bundle that
/// is no special deal) and that arrives while no caller waits for its product, as after a kill between the charge and
/// the grant, goes to the feature that owns the product: it grants it at once, in the write that records the receipt.
/// One that no owner can tell is kept unfinished; the next `Purchase` of that product hands it to the caller instead
/// of charging again, and an owner that learns its products later is offered it then.
class QoxaIapService : public Component, public Observable {
public:
    /// The save's key for the receipts of the purchases delivered, a list in JSON.
    static constexpr auto ReceiptsKey = "delivered_purchase_receipts";
    /// The receipts delivered: in the save, or in the preferences where an older game kept them.
    Json DeliveredReceipts() const;
    using PackageList = std::vector<Ptr<IapPackage>>;
    /// The product as bought, with its transaction id and receipt.
    using SuccessCallback = std::function<void(const StoreProduct&)>;
    /// The product is absent when the store never got as far.
    using FailureCallback = std::function<void(const std::optional<StoreProduct>&, PurchaseFailure)>;
    using Action = std::function<void()>;
    /// Grants the goods of a purchase that came back paid with nobody waiting for it, inside the save's transaction
    /// that records its receipt. Answers false, granting nothing, for a product that is not its own or whose goods it
    /// cannot tell (yet).
    using Owner = std::function<bool(const StoreProduct&)>;

    static Handle<QoxaIapService> Instance();

    /// The shared lists; callers may add to them.
    static PackageList& IapCoinsPackages();
    static PackageList& IapGemsPackages();
    static PackageList& IapKeysPackages();
    static PackageList& IapTicketsPackages();
    static PackageList& IapStylishStashGemPackages();
    static PackageList& IapGrowthFundPackages();
    /// The first package of that SKU in these lists, or null.
    static Ptr<IapPackage> FindPackage(const PackageList& list, std::string_view sku);

    bool IsCheatMode = false;

    /// Registers the built-in products and starts the store. Once, by the main menu.
    void Init(const Ptr<UserDataService>& userDataService);
    bool IsInitialized() const { return _isInitialized; }

    /// Buys one product. `onSucceed` runs after delivery, `onFailed` on a failure of this product or one that the
    /// store reports without a product; at most one of them runs, once. Before the store has started, `onFailed`
    /// runs at once. A later `Purchase` takes over the callbacks of one still open.
    /// `shownName` is what the store's question calls the product; without it, `purchasedItem`.
    void Purchase(const std::string& productId, const std::string& purchasedItem, SuccessCallback onSucceed,
                  FailureCallback onFailed, const std::string& shownName = {});
    /// The store's question on a product: "Buy Box of Gems for $9.99?".
    std::string QuestionFor(const StoreProduct& product) const;
    /// The owner of some products, under a name of its own; a later one of that name takes its place. The purchases
    /// kept so far are offered to it at once, so a feature sets its owner once it knows its products.
    static void SetOwner(const std::string& name, Owner owner);
    /// The SKUs of the purchases kept unfinished for their caller.
    std::vector<std::string> KeptPurchases() const;

    /// Whether a purchase is open, waiting for its outcome.
    bool IsPurchasing() const { return _waiting.has_value(); }
    /// While the store's own question of a purchase is open: the purchase waits for the player, not for the store,
    /// so a panel does not veil itself behind the question as it does while the store works.
    Property<bool> IsAsking{this, "IsAsking"};

    /// Asks the store for more products. `successAction` runs once the store has answered for this batch;
    /// `failureAction` when it could not, and at once while the store has not started (whose batch is fetched
    /// later all the same). An empty SKU is ignored.
    void FetchAdditionProduct(const std::string& sku, Action successAction = {}, Action failureAction = {});
    void FetchAdditionProduct(const std::vector<std::string>& skuList, Action successAction = {},
                              Action failureAction = {});

    /// Every product that the store knows, built-in and fetched; empty before it has started.
    std::vector<StoreProduct> GetIAPProductList() const;
    /// Null when the store does not know it (yet).
    std::optional<StoreProduct> FindProduct(std::string_view sku) const;

    /// What the store told of the built-in products when it started; "IapInfoList" is raised when it is replaced.
    const std::vector<IapProductInfo>& IapInfoList() const { return _iapInfoList; }

    /// The coins or gems that the latest delivered purchase added, with the VIP bonus of the level before it.
    int LastDeliveredAmount() const { return _lastDeliveredAmount; }

    /// The caller's label of the item of the latest purchase.
    const std::string& PurchasedItem() const { return _purchasedItem; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    class Listener;
    friend class Listener;

    struct Waiting {
        std::string Sku;
        SuccessCallback OnSucceed;
        FailureCallback OnFailed;
    };
    struct Fetch {
        std::vector<std::string> Skus;
        Action OnSucceed;
        Action OnFailed;
    };

    void OnInitialized();
    void OnInitializeFailed(StoreStartFailure reason);
    StoreListener::Outcome ProcessPurchase(const StoreProduct& product);
    void OnPurchaseFailed(const std::optional<StoreProduct>& product, PurchaseFailure reason);

    void ScheduleFetch();
    void NextFetch();
    /// Whether the purchase's goods are granted here rather than by the caller.
    bool DeliversItself(const std::string& sku) const;
    /// Without the warning of the player data's own look-up, for a product that may well be no deal.
    Ptr<Korrin::Models::DB::SpecialDeal> DealOf(std::string_view sku) const;
    /// Grants the goods and records the purchase; the amount of coins or gems, or 0. Call it in a transaction of the
    /// save, which then holds the goods and the receipt together.
    int Deliver(const StoreProduct& product);
    /// Hands a bundle's or a treasure step's product to its owner, inside the delivery's transaction.
    void GrantInTheDelivery(const StoreProduct& product);
    /// Delivers in one commit of the save, and then tells the one who waits for it; none when that failed and the
    /// purchase is still to deliver.
    [[nodiscard]] std::optional<int> DeliverInOneCommit(const StoreProduct& product);
    void RecordReceipt(const std::string& receipt);
    bool IsDelivered(const std::string& receipt) const;
    void Succeed(const StoreProduct& product);
    /// Hands the purchase to the first owner that grants it, in one commit with its receipt; false when none did or
    /// the commit failed.
    [[nodiscard]] bool GrantByOwner(const StoreProduct& product);
    /// Offers the kept purchases to the owners; those granted are finished.
    void DeliverKept();
    void SendIapStats(const StoreProduct& product, int deliveredAmount);
    void RequestPoll();

    Ptr<UserDataService> _userDataService;
    Ptr<Listener> _listener;
    bool _isInitialized = false;
    std::optional<Waiting> _waiting;
    std::string _purchasedItem;
    std::string _shownName;
    int _lastDeliveredAmount = 0;
    std::vector<std::string> _skuListFetchAfterInit;
    std::deque<Fetch> _fetchIapSkusQueue;
    bool _isFetching = false;
    bool _isFetchScheduled = false;
    /// Paid purchases left unfinished for their caller, by SKU.
    std::map<std::string, StoreProduct, std::less<>> _kept;
    std::vector<IapProductInfo> _iapInfoList;
};

}
