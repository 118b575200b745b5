#include "device/Store.h"

#include "device/StoredSettings.h"
#include "engine/scene/Frame.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/formats/Json.h"

namespace {

constexpr auto PendingKey = "store_pending_purchases";

struct StoreState {
    Ptr<StoreProvider> Provider;
    WeakPtr<StoreListener> Listener;
    std::vector<StoreProduct> Products;
    bool IsInitialized = false;
} store;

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

void Offer(const std::string& transactionId)
{
    const Json paid = Pending()[transactionId];
    const auto listener = store.Listener.Lock();
    if (paid.IsNull() || !listener)
        return;
    const StoreProduct product{paid["id"].ToString(), paid["price"].ToString(), paid["title"].ToString(), transactionId,
                               paid["receipt"].ToString()};
    if (listener->ProcessPurchase(product) == StoreListener::Outcome::Complete) {
        Json pending = Pending();
        pending.Remove(transactionId);
        SavePending(pending);
    }
}

void OfferPending()
{
    const Json pending = Pending();
    for (const auto& purchase : pending.Members())
        Boundary("the delivery of a purchase", [&] { Offer(purchase.Key); });
}

void Fail(StoreProduct product, PurchaseFailure reason)
{
    MainThread::Post([=] {
        if (const auto listener = store.Listener.Lock())
            listener->OnPurchaseFailed(product, reason);
    });
}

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
    listener->OnInitialized();
    OfferPending();
}

}

void Store::SetProvider(Ptr<StoreProvider> provider)
{
    store.Provider = std::move(provider);
}

void Store::Initialize(const std::vector<std::string>& productIds, WeakPtr<StoreListener> listener)
{
    store.Listener = std::move(listener);
    FetchProducts(productIds, FinishStart);
}

bool Store::IsInitialized()
{
    return store.IsInitialized;
}

void Store::FetchProducts(const std::vector<std::string>& productIds, std::function<void(bool)> done)
{
    const auto answer = [done = std::move(done)](std::vector<StoreProduct> products) {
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
        Remember(bought);
        MainThread::Post([id = bought.TransactionId] { Offer(id); });
    });
}

void Store::RestorePurchases(std::function<void(bool)> done)
{
    MainThread::Post([done = std::move(done)] {
        if (store.IsInitialized)
            OfferPending();
        done(store.IsInitialized);
    });
}
