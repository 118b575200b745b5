#pragma once

#include "runtime/Enum.h"
#include "runtime/Ptr.h"

#include <optional>
#include <vector>

struct StoreProduct {
    std::string Id;
    /// In the player's currency and language. The title contains that of the game's package.
    std::string Price{};
    std::string Title{};
    /// Of a purchase.
    std::string TransactionId{};
    std::string Receipt{};
};

enum class StoreStartFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
DESCRIBE_ENUM(StoreStartFailure, PurchasingUnavailable, NoProductsAvailable, AppNotKnown)

enum class PurchaseFailure {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
    /// Paid for, but the game could not save what it bought (a full disk, say): it waits, and is delivered at a later
    /// launch.
    NotSaved,
    /// Paid for, but nobody could check its receipt (the store's server went away): it waits, and is delivered at a
    /// later launch.
    Unchecked
};
DESCRIBE_ENUM(PurchaseFailure, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable, SignatureInvalid,
              UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown, NotSaved, Unchecked)

/// The game's side of the store.
class StoreListener {
public:
    enum class Outcome { Complete, Pending };

    virtual ~StoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(StoreStartFailure reason) = 0;
    /// Until it answers Complete, a purchase is offered again at each restore and each launch.
    virtual Outcome ProcessPurchase(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailure reason) = 0;
};

/// Whoever really sells. It calls each answer once, on the main thread, inside the call or later.
class StoreProvider {
public:
    virtual ~StoreProvider() = default;
    /// Answers with those of the products that it knows.
    virtual void Describe(const std::vector<std::string>& ids,
                          std::function<void(std::vector<StoreProduct>)> answer) = 0;
    /// Answers with the product, now with transaction id and receipt, or with a failure.
    virtual void Buy(const StoreProduct& product,
                     std::function<void(StoreProduct, std::optional<PurchaseFailure>)> answer) = 0;
    /// Before a paid purchase is offered to the game: nothing when the receipt is genuine and not yet spent,
    /// SignatureInvalid or DuplicateTransaction when it is refused, anything else when nobody could tell.
    virtual void Verify(const StoreProduct& /*product*/, std::function<void(std::optional<PurchaseFailure>)> answer)
    {
        answer({});
    }
    /// The game has delivered the purchase: its receipt is spent.
    virtual void Finish(const StoreProduct& /*product*/) {}
    /// The purchases that it holds paid and not finished, which a lost answer to Buy leaves behind.
    virtual void Unfinished(std::function<void(std::vector<StoreProduct>)> answer) { answer({}); }
};

/// Purchases of consumables. A desktop has no provider, so purchasing is unavailable unless one is set or the game
/// has a back end, whose test store then sells.
/// Every request is answered once, in a later frame. Main thread only.
class Store {
public:
    Store() = delete;

    static void SetProvider(Ptr<StoreProvider> provider);

    /// The listener is held weakly.
    static void Initialize(const std::vector<std::string>& productIds, WeakPtr<StoreListener> listener);
    static bool IsInitialized();
    static void FetchProducts(const std::vector<std::string>& productIds, std::function<void(bool succeeded)> done);
    static const std::vector<StoreProduct>& Products();

    static void Purchase(const std::string& productId);
    /// Finishes a purchase that the listener answered Pending, once the game has delivered it.
    static void ConfirmPendingPurchase(const StoreProduct& product);
    static void RestorePurchases(std::function<void(bool succeeded)> done);

    /// How a provider asks the player before it charges: the product with its price, the provider's own word on
    /// the charge, and the answer, true to buy.
    using Confirmation =
        std::function<void(const StoreProduct& product, const std::string& question, std::function<void(bool)> answer)>;
    static void SetConfirmation(Confirmation confirmation);
    /// Without one set, the answer is yes.
    static void Confirm(const StoreProduct& product, const std::string& question, std::function<void(bool)> answer);
};
