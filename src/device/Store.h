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
    Unknown
};
DESCRIBE_ENUM(PurchaseFailure, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable, SignatureInvalid,
              UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown)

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
};

/// Purchases of consumables. A desktop has no provider, so purchasing is unavailable unless one is set.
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
    static void RestorePurchases(std::function<void(bool succeeded)> done);
};
