/*
 * Sells through a provider and keeps each paid purchase in the stored settings until it is
 * delivered or refused. A bought product goes through Remember, then Offer, which has the provider
 * verify the receipt, then Deliver, which hands it to the listener. When the listener answers
 * Complete, the record is dropped and the provider is told to finish. Restore sends purchases left
 * over from earlier down the same path. Initialize has to come first, as it sets the listener and,
 * through FinishStart, opens the store for buying.
 */
#include "device/Store.h"

#include "device/BackendStore.h"
#include "device/StoredSettings.h"
#include "engine/Application.h"
#include "engine/scene/Frame.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/formats/Json.h"

#include <set>

namespace {

constexpr auto PendingKey = "store_pending_purchases";

struct StoreState {
    Ptr<StoreProvider> Provider;
    WeakPtr<StoreListener> Listener;
    std::vector<StoreProduct> Products;
    Store::Confirmation Confirmation;
    /// Transactions on their way to the listener, so that a restore does not offer one twice at once.
    std::set<std::string> Offering;
    bool IsInitialized = false;
} store;

// Clears only what is in memory. The pending purchases are in the stored settings, so the next
// start finds them again.
const FrameHook forgetHook(FramePhase::Shutdown, [] { store = {}; });

/// The purchases that are paid and not yet delivered: a table by transaction id.
Json Pending()
{
    const auto pending = Json::TryParse(StoredSettings::GetString(PendingKey));
    return pending && pending->IsTable() ? *pending : Json::Table();
}

void SavePending(const Json& pending)
{
    StoredSettings::SetString(PendingKey, pending.Serialize());
    // Written at once rather than at the next pause or quit, as a crash in between would lose the
    // change.
    StoredSettings::Save();
}

void Remember(const StoreProduct& product)
{
    Json pending = Pending();
    pending.Set(
        product.TransactionId,
        Json::Table(
            {{"id", product.Id}, {"price", product.Price}, {"title", product.Title}, {"receipt", product.Receipt}}));
    SavePending(pending);
}

void Forget(const std::string& transactionId)
{
    Json pending = Pending();
    pending.Remove(transactionId);
    SavePending(pending);
}

void Deliver(const StoreProduct& product)
{
    const auto listener = store.Listener.Lock();
    // The check of the receipt takes time, and meanwhile the listener may have gone or
    // ConfirmPendingPurchase may have dropped the record. Without this test such a purchase would
    // be delivered a second time.
    if (!listener || !Pending().Contains(product.TransactionId))
        return;
    // On Pending the record stays, until ConfirmPendingPurchase or until a later restore offers it
    // again.
    if (listener->ProcessPurchase(product) == StoreListener::Outcome::Complete) {
        Forget(product.TransactionId);
        if (store.Provider)
            store.Provider->Finish(product);
    }
}

/// A paid purchase reaches the listener only with a receipt that the seller still honours. One that it refuses is
/// dropped; one that nobody could check waits for the next restore, and when the player waits for it, as after a
/// purchase, the listener hears why it did not come.
void Offer(const std::string& transactionId, bool isAwaited = false)
{
    const Json paid = Pending()[transactionId];
    // The insert stands last, so an id is marked only when a check really follows. Marked before
    // another test fails, it would stay in Offering and block every later offer until shutdown.
    if (paid.IsNull() || !store.Listener.Lock() || !store.Provider || !store.Offering.insert(transactionId).second)
        return;
    const StoreProduct product{paid["id"].ToString(), paid["price"].ToString(), paid["title"].ToString(), transactionId,
                               paid["receipt"].ToString()};
    store.Provider->Verify(product, [product, isAwaited](std::optional<PurchaseFailure> failure) {
        // Verify may answer inside the call, so the outcome is handled in a posted call.
        MainThread::Post([product, failure, isAwaited] {
            store.Offering.erase(product.TransactionId);
            if (!failure) {
                Boundary("the delivery of a purchase", [&] { Deliver(product); });
                return;
            }
            // Only these two reasons are a refusal. With Unchecked, say, the record stays: after a
            // purchase the listener hears of it, after a restore it is only logged.
            if (failure != PurchaseFailure::SignatureInvalid && failure != PurchaseFailure::DuplicateTransaction) {
                Log::Warning("The receipt of {} could not be checked, and the purchase waits: {}",
                             product.TransactionId, *failure);
                if (const auto listener = store.Listener.Lock(); listener && isAwaited)
                    listener->OnPurchaseFailed(product, *failure);
                return;
            }
            Log::Warning("The store refused the receipt of {}: {}", product.TransactionId, *failure);
            Forget(product.TransactionId);
            if (const auto listener = store.Listener.Lock())
                listener->OnPurchaseFailed(product, *failure);
        });
    });
}

void OfferPending()
{
    // The loop walks a copy of the table, while each Offer reads the stored one afresh.
    const Json pending = Pending();
    for (const auto& purchase : pending.Members())
        Boundary("the delivery of a purchase", [&] { Offer(purchase.Key); });
}

/// Adds what the seller holds paid and unfinished, then offers every pending purchase.
void Restore(std::function<void()> then)
{
    if (!store.Provider)
        return then();
    store.Provider->Unfinished([then = std::move(then)](std::vector<StoreProduct> unfinished) {
        MainThread::Post([unfinished = std::move(unfinished), then] {
            // A purchase without a transaction id has no key to be kept under and is passed over.
            // One already pending keeps the record it has.
            for (const auto& product : unfinished)
                if (!product.TransactionId.empty() && !Pending().Contains(product.TransactionId))
                    Remember(product);
            OfferPending();
            // Called once the purchases have been offered; their receipts may still be under
            // check, so it does not mean that they are delivered.
            then();
        });
    });
}

void Fail(StoreProduct product, PurchaseFailure reason)
{
    MainThread::Post([=] {
        if (const auto listener = store.Listener.Lock())
            listener->OnPurchaseFailed(product, reason);
    });
}

// Merges by id and removes nothing: with A and B known, an answer of B and C updates B in place,
// appends C and leaves A.
void Learn(const std::vector<StoreProduct>& products)
{
    for (const auto& product : products) {
        if (const auto known = std::ranges::find(store.Products, product.Id, &StoreProduct::Id);
            known != store.Products.end())
            *known = product;
        else
            store.Products.push_back(product);
    }
}

void FinishStart(bool hasProducts)
{
    store.IsInitialized = hasProducts;
    const auto listener = store.Listener.Lock();
    if (!listener)
        return;
    if (!hasProducts)
        return listener->OnInitializeFailed(store.Provider ? StoreStartFailure::NoProductsAvailable
                                                           : StoreStartFailure::PurchasingUnavailable);
    // The listener hears that the store is ready before the restore can bring it a purchase.
    listener->OnInitialized();
    Restore([] {});
}

}

void Store::SetProvider(Ptr<StoreProvider> provider)
{
    store.Provider = std::move(provider);
}

void Store::Initialize(const std::vector<std::string>& productIds, WeakPtr<StoreListener> listener)
{
    // Set before the products are fetched, because FinishStart looks up the listener to report to.
    store.Listener = std::move(listener);
    if (!store.Provider && !Application::Settings().BackendUrl.empty())
        store.Provider = NewBackendStoreProvider();
    FetchProducts(productIds, FinishStart);
}

bool Store::IsInitialized()
{
    return store.IsInitialized;
}

void Store::FetchProducts(const std::vector<std::string>& productIds, std::function<void(bool)> done)
{
    const auto answer = [done = std::move(done)](std::vector<StoreProduct> products) {
        // Posted even if the provider answers at once or there is none, so `done` does not run
        // inside the caller's own call.
        MainThread::Post([=] {
            Learn(products);
            done(!products.empty());
        });
    };
    if (store.Provider)
        store.Provider->Describe(productIds, answer);
    else
        answer({});
}

const std::vector<StoreProduct>& Store::Products()
{
    return store.Products;
}

void Store::Purchase(const std::string& productId)
{
    if (!store.IsInitialized || !store.Provider)
        return Fail({productId}, PurchaseFailure::PurchasingUnavailable);
    const auto product = std::ranges::find(store.Products, productId, &StoreProduct::Id);
    if (product == store.Products.end())
        return Fail({productId}, PurchaseFailure::ProductUnavailable);

    store.Provider->Buy(*product, [](StoreProduct bought, std::optional<PurchaseFailure> failure) {
        if (failure)
            return Fail(std::move(bought), *failure);
        // Recorded before anything else is posted: if the game ends before the next frame, the
        // purchase is already in the settings and is offered at the next start.
        Remember(bought);
        MainThread::Post([id = bought.TransactionId] { Offer(id, true); });
    });
}

void Store::ConfirmPendingPurchase(const StoreProduct& product)
{
    // A second confirmation finds no record and does nothing, so the provider is not told twice.
    if (!Pending().Contains(product.TransactionId))
        return;
    Forget(product.TransactionId);
    if (store.Provider)
        store.Provider->Finish(product);
}

void Store::RestorePurchases(std::function<void(bool)> done)
{
    MainThread::Post([done = std::move(done)] {
        if (!store.IsInitialized)
            return done(false);
        Restore([done] { done(true); });
    });
}

void Store::SetConfirmation(Confirmation confirmation)
{
    store.Confirmation = std::move(confirmation);
}

void Store::Confirm(const StoreProduct& product, const std::string& question, std::function<void(bool)> answer)
{
    if (store.Confirmation)
        store.Confirmation(product, question, std::move(answer));
    else
        answer(true);
}
