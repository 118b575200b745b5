/*
 * Sells the store's products and sees that a paid purchase reaches the save along with its
 * receipt. Purchase notes who is waiting and asks the store; the store answers through the
 * listener, and ProcessPurchase then delivers the goods, lets a registered owner grant them, or
 * keeps the purchase for a later buyer. Goods and receipt are written in one transaction, and
 * callbacks, polls and statistics follow after it. A purchase that could not be saved is answered
 * with Pending, so that the store still holds it. Additional products are described through a
 * queue that runs one fetch at a time, once the store has started.
 */
#include "features/store/QoxaIapService.h"

#include "data/Rows.h"
#include "data/catalogue/Product.h"
#include "data/economy/ChicChoice.h"
#include "data/economy/SpecialDeal.h"
#include "data/user/UserData.h"
#include "device/Polls.h"
#include "engine/scene/Frame.h"
#include "engine/scene/SceneObject.h"
#include "features/seasonpass/GrowthFundService.h"
#include "features/seasonpass/StylishStashService.h"
#include "features/settings/AlertView.h"
#include "features/settings/CustomerService.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/diagnostics/TransactionLogs.h"
#include "foundation/sqlite/SQLiteException.h"
#include "kits/binding/ServiceContainer.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"
#include "services/analytics/AppsFlyerService.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/UserStatLogger.h"
#include "services/analytics/VessaCrashReporter.h"
#include "services/platform/FacebookService.h"
#include "services/platform/PolljoyService.h"
#include "social/StandardCloudBackupManager.h"
#include "ui/framework/interaction/AlertFactory.h"

#include <array>

namespace Korrin::Services {
namespace {
constexpr float FetchPause = 0.1f;

// The service in use, set by OnCreate and emptied by OnDestroy. Code that runs later, such as the
// confirmation's answer, looks it up again and tests it instead of holding a pointer.
Handle<QoxaIapService> instance;

/// The owners of products that their features grant, by name, in the order they came.
std::vector<std::pair<std::string, QoxaIapService::Owner>>& Owners()
{
    // Kept apart from the service and built at the first call, so a feature can register its owner
    // before the service exists.
    static std::vector<std::pair<std::string, QoxaIapService::Owner>> owners;
    return owners;
}

/// The owners whose products are granted in the delivery's own commit, whoever waits for them.
constexpr std::array<std::string_view, 2> GrantedInTheDelivery{"chic choice", "endless treasure"};

// The callables may hold on to objects of their features, so they are let go at shutdown instead
// of living until the statics are destroyed.
const FrameHook forgetOwners(FramePhase::Shutdown, [] { Owners().clear(); });

void Breadcrumb(const std::string& text)
{
    Vessa::Diagnostics::VessaCrashReporter::StaticLogBreadCrumbs(text);
}

// Cost is the text to show and USDCost the same price as a number. For keys and tickets both are
// gems rather than dollars, and the VIP points stay at 0.
struct PackageRow {
    int Gain;
    const char* Cost;
    float USDCost;
    const char* Description;
    const char* Sku;
    int VipPoint = 0;
    const char* Title = "";
};

QoxaIapService::PackageList Packages(int type, std::initializer_list<PackageRow> rows)
{
    QoxaIapService::PackageList list;
    // Ids start at 1 again for each list, so an id identifies a package only together with its
    // type; the sku is what lookups go by.
    int id = 0;
    for (const PackageRow& row : rows)
        list.push_back(New<IapPackage>(++id, type, row.Gain, row.Cost, row.USDCost, row.Description, row.Sku,
                                       row.VipPoint, row.Title));
    return list;
}
}

/// Forwards the store's calls, which hold it weakly, to the service while it lives.
class QoxaIapService::Listener : public Object, public StoreListener {
public:
    explicit Listener(Handle<QoxaIapService> service) : _service(std::move(service)) {}

    void OnInitialized() override
    {
        if (_service)
            _service->OnInitialized();
    }
    void OnInitializeFailed(StoreStartFailure reason) override
    {
        if (_service)
            _service->OnInitializeFailed(reason);
    }
    Outcome ProcessPurchase(const StoreProduct& product) override
    {
        // With the service gone nobody can deliver, and Pending keeps the store from counting the
        // purchase as finished.
        return _service ? _service->ProcessPurchase(product) : Outcome::Pending;
    }
    void OnPurchaseFailed(const StoreProduct& product, PurchaseFailure reason) override
    {
        // An empty id means that the store could not name the product. It is passed on as no
        // product at all, which OnPurchaseFailed takes as meant for whoever is waiting.
        if (_service)
            _service->OnPurchaseFailed(product.Id.empty() ? std::nullopt : std::optional(product), reason);
    }

private:
    Handle<QoxaIapService> _service;
};

Handle<QoxaIapService> QoxaIapService::Instance()
{
    return instance;
}

QoxaIapService::PackageList& QoxaIapService::IapCoinsPackages()
{
    // Built at the first call and handed out by reference, so all callers share the same packages.
    // The gain is the amount before the VIP bonus, which Deliver works out at the time of
    // purchase.
    static PackageList list = Packages(
        IapPackage::Coins, {
                               {10000, "$ 1.99", 1.99f, "", "qoxa_coins_1.99", 20, "Purse of Cash"},
                               {27500, "$ 4.99", 4.99f, "10% bonus", "qoxa_coins_4.99", 50, "Bag of Cash"},
                               {60000, "$ 9.99", 9.99f, "20% bonus", "qoxa_coins_9.99", 100, "Box of Cash"},
                               {130000, "$ 19.99", 19.99f, "30% bonus", "qoxa_coins_19.99", 200, "Chest of Cash"},
                               {350000, "$ 49.99", 49.99f, "40% bonus", "qoxa_coins_49.99", 500, "Crate of Cash"},
                               {750000, "$ 99.99", 99.99f, "50% bonus", "qoxa_coins_99.99", 1000, "Vault of Cash"},
                           });
    return list;
}

QoxaIapService::PackageList& QoxaIapService::IapGemsPackages()
{
    static PackageList list =
        Packages(IapPackage::Gems, {
                                       {100, "$ 1.99", 1.99f, "", "qoxa_gems_1.99", 20, "Purse of Gems"},
                                       {275, "$ 4.99", 4.99f, "10% bonus", "qoxa_gems_4.99", 50, "Bag of Gems"},
                                       {600, "$ 9.99", 9.99f, "20% bonus", "qoxa_gems_9.99", 100, "Box of Gems"},
                                       {1300, "$ 19.99", 19.99f, "30% bonus", "qoxa_gems_19.99", 200, "Chest of Gems"},
                                       {3500, "$ 49.99", 49.99f, "40% bonus", "qoxa_gems_49.99", 500, "Crate of Gems"},
                                       {7500, "$ 99.99", 99.99f, "50% bonus", "qoxa_gems_99.99", 1000, "Vault of Gems"},
                                   });
    return list;
}

QoxaIapService::PackageList& QoxaIapService::IapKeysPackages()
{
    // Priced in gems: a single key costs 5, and three cost 14 instead of 15. Init does not
    // register these skus with the store, nor does Deliver look in this list.
    static PackageList list = Packages(IapPackage::Keys, {
                                                             {1, "5", 5, "", "qoxa_keys_1"},
                                                             {3, "14", 14, "5% bonus", "qoxa_keys_3"},
                                                             {7, "31", 31, "10% bonus", "qoxa_keys_7"},
                                                             {10, "42", 42, "15% bonus", "qoxa_keys_10"},
                                                             {15, "60", 60, "20% bonus", "qoxa_keys_15"},
                                                         });
    return list;
}

QoxaIapService::PackageList& QoxaIapService::IapTicketsPackages()
{
    static PackageList list = Packages(IapPackage::Tickets, {
                                                                {11, "400", 400, "5% bonus", "qoxa_tickets_11"},
                                                                {22, "800", 800, "10% bonus", "qoxa_tickets_22"},
                                                                {48, "1600", 1600, "20% bonus", "qoxa_tickets_48"},
                                                                {104, "3200", 3200, "30% bonus", "qoxa_tickets_104"},
                                                                {140, "4000", 4000, "40% bonus", "qoxa_tickets_140"},
                                                                {180, "4800", 4800, "50% bonus", "qoxa_tickets_180"},
                                                            });
    return list;
}

QoxaIapService::PackageList& QoxaIapService::IapStylishStashGemPackages()
{
    // Starts empty. DeliversItself and Deliver both search it, so a sku is treated as a stash
    // product once a package with that sku has been added through the reference.
    static PackageList list;
    return list;
}

QoxaIapService::PackageList& QoxaIapService::IapGrowthFundPackages()
{
    // Also starts empty. Deliver searches it but DeliversItself does not, so a fund purchase that
    // nobody waits for goes to the registered owners first and is kept if none grants it.
    static PackageList list;
    return list;
}

Ptr<IapPackage> QoxaIapService::FindPackage(const PackageList& list, std::string_view sku)
{
    const auto found = std::ranges::find(list, sku, &IapPackage::Sku);
    return found == list.end() ? nullptr : *found;
}

void QoxaIapService::OnCreate()
{
    // A second component removes its own object and leaves the first in charge, with its queue and
    // its kept purchases.
    if (instance)
        return Destroy(GetObject());
    instance = this;
}

void QoxaIapService::OnDestroy()
{
    // The duplicate that OnCreate turned away is destroyed too, and must not clear the handle of
    // the service that stays.
    if (instance.Get() == this)
        instance = nullptr;
}

// Start-up

void QoxaIapService::Init(const Ptr<UserDataService>& userDataService)
{
    _userDataService = userDataService;
    std::vector<std::string> skus;
    // The twelve coin and gem skus are all that the store is started with. Other products have to
    // be described later, through FetchAdditionProduct or by Purchase itself.
    for (const auto* list : {&IapCoinsPackages(), &IapGemsPackages()})
        for (const auto& package : *list)
            skus.push_back(package->Sku);
    if (IsCheatMode)
        Log::Info("sku count:{}", skus.size());
    // Set before the store starts, so that no purchase can come up without its question. The
    // function captures nothing and looks the service up when it is asked, falling back to a plain
    // title if there is none.
    Store::SetConfirmation([](const StoreProduct& product, const std::string& question,
                              std::function<void(bool)> answer) {
        const auto service = Instance();
        auto ask =
            AlertFactory::Create(service ? service->QuestionFor(product) : "Confirm Purchase", question, true, "Buy");
        ask->AlertActions.push_back({"Not now", Corvane::Bindwell::Plugins::UserInteraction::AlertActionStyle::Cancel});
        if (service)
            service->IsAsking = true;
        AlertView::Show(ask, [answer = std::move(answer)](const Ptr<AlertViewModel::Alert>& alert) {
            if (const auto service = Instance())
                service->IsAsking = false;
            // An alert that closes without a result counts as a refusal. The store gets an answer
            // either way, and IsAsking is lowered before it does.
            answer(alert && alert->Confirmed);
        });
    });
    // The store holds the listener weakly, so the member here is what keeps it alive. A second
    // Init uses the same listener again.
    if (!_listener)
        _listener = New<Listener>(Handle<QoxaIapService>(this));
    Store::Initialize(skus, _listener);
}

void QoxaIapService::OnInitialized()
{
    // Must be set before the postponed fetch runs: FetchAdditionProduct would otherwise put the
    // same skus back on the waiting list.
    _isInitialized = true;
    // The list is taken and emptied when the pause ends, not now, so skus added to it until then
    // are included. No actions go with them, since their callers were already told of a failure.
    CallLater(FetchPause, [this] { FetchAdditionProduct(std::exchange(_skuListFetchAfterInit, {})); });
    // Rebuilt from nothing, so that a repeated start does not list the products twice.
    _iapInfoList.clear();
    for (const StoreProduct& product : Store::Products())
        _iapInfoList.push_back({product.Title, product.Price});
    RaisePropertyChanged("IapInfoList");
}

void QoxaIapService::OnInitializeFailed(StoreStartFailure reason)
{
    if (IsCheatMode)
        Log::Info("Billing failed to initialize!");
    // The reason is logged and nothing more: _isInitialized stays false, which makes Purchase fail
    // at once and leaves the product lookups empty.
    switch (reason) {
    case StoreStartFailure::PurchasingUnavailable: Log::Info("Billing disabled!"); break;
    case StoreStartFailure::NoProductsAvailable: Log::Info("No products available for purchase!"); break;
    case StoreStartFailure::AppNotKnown:
        Log::Error("Is your App correctly uploaded on the relevant publisher console?");
        break;
    }
}

// Products

void QoxaIapService::FetchAdditionProduct(const std::string& sku, Action successAction, Action failureAction)
{
    if (!sku.empty())
        FetchAdditionProduct(std::vector{sku}, std::move(successAction), std::move(failureAction));
}

void QoxaIapService::FetchAdditionProduct(const std::vector<std::string>& skuList, Action successAction,
                                          Action failureAction)
{
    std::vector<std::string> skus;
    // Empty skus are dropped first. If none is left the request ends without calling either
    // action, so a caller must not count on an answer to an empty list.
    std::ranges::copy_if(skuList, std::back_inserter(skus), [](const std::string& sku) { return !sku.empty(); });
    if (skus.empty())
        return;
    // Before the store has started, the skus are noted once each and the failure action runs
    // immediately. The success action is not kept: the later fetch describes the products but
    // tells nobody.
    if (!_isInitialized) {
        for (const auto& sku : skus)
            if (std::ranges::find(_skuListFetchAfterInit, sku) == _skuListFetchAfterInit.end())
                _skuListFetchAfterInit.push_back(sku);
        if (failureAction)
            failureAction();
        return;
    }
    _fetchIapSkusQueue.push_back({std::move(skus), std::move(successAction), std::move(failureAction)});
    ScheduleFetch();
}

void QoxaIapService::ScheduleFetch()
{
    // Called both for a new request and at the end of a fetch. The guards keep it to one fetch and
    // one timer at a time, so several requests in a row do not start parallel fetches.
    if (_isFetching || _isFetchScheduled || _fetchIapSkusQueue.empty())
        return;
    _isFetchScheduled = true;
    CallLater(FetchPause, [this] {
        _isFetchScheduled = false;
        NextFetch();
    });
}

void QoxaIapService::NextFetch()
{
    if (_fetchIapSkusQueue.empty())
        return;
    // The request stays at the front of the queue while the store works on it, because the answer
    // below takes the front one as its own. Nothing else may remove from the queue in the
    // meantime; adding at the end is fine.
    _isFetching = true;
    Store::FetchProducts(_fetchIapSkusQueue.front().Skus, [self = Handle<QoxaIapService>(this)](bool succeeded) {
        if (!self)
            return;
        // Moved out before any action runs, since an action may queue a new request and change the
        // queue.
        Fetch done = std::move(self->_fetchIapSkusQueue.front());
        self->_fetchIapSkusQueue.pop_front();
        self->_isFetching = false;
        if (self->IsCheatMode && succeeded)
            Log::Info("addition product init success:{}", Store::Products().size());
        else if (self->IsCheatMode)
            Log::Info("addition product init fail, reason:{}", PurchaseFailure::ProductUnavailable);
        // The next fetch is arranged before the follow-up is called, so the queue goes on however
        // the follow-up ends.
        self->ScheduleFetch();
        const Action& then = succeeded ? done.OnSucceed : done.OnFailed;
        if (then)
            Boundary("a product fetch's follow-up", then);
    });
}

std::vector<StoreProduct> QoxaIapService::GetIAPProductList() const
{
    return _isInitialized ? Store::Products() : std::vector<StoreProduct>{};
}

std::optional<StoreProduct> QoxaIapService::FindProduct(std::string_view sku) const
{
    // Before the start there is no product to find, and Purchase relies on the same flag. The
    // result is a copy, which stays valid when a later fetch changes the store's list.
    if (!_isInitialized)
        return std::nullopt;
    const auto& products = Store::Products();
    const auto found = std::ranges::find(products, sku, &StoreProduct::Id);
    return found == products.end() ? std::nullopt : std::optional(*found);
}

// Purchases

std::string QoxaIapService::QuestionFor(const StoreProduct& product) const
{
    // The name given by the caller comes first, then the store's title, then the bare sku. With a
    // price the question reads "Buy Bag of Gems for $4.99?", and without one "Buy Bag of Gems?".
    const std::string& name = !_shownName.empty() ? _shownName : !product.Title.empty() ? product.Title : product.Id;
    const std::string price = product.Price.empty() ? "" : " for " + product.Price;
    return fmt::format("Buy {}{}?", name, price);
}

void QoxaIapService::Purchase(const std::string& productId, const std::string& purchasedItem, SuccessCallback onSucceed,
                              FailureCallback onFailed, const std::string& shownName)
{
    // A store that has not started, as offline, sells nothing: the caller hears it at once, with no product.
    if (!_isInitialized) {
        if (onFailed)
            onFailed(std::nullopt, PurchaseFailure::Unknown);
        return;
    }
    _purchasedItem = purchasedItem;
    _shownName = shownName.empty() ? purchasedItem : shownName;
    // One buyer waits at a time, and this replaces whoever was noted before. It has to be set
    // before the kept purchase is looked up, because Succeed finds the callback here.
    _waiting = Waiting{productId, std::move(onSucceed), std::move(onFailed)};
    if (const auto kept = _kept.find(productId); kept != _kept.end()) {
        // Paid earlier while nobody waited for it: this caller gets it, and nothing is charged again.
        const StoreProduct product = kept->second;
        // Taken out before the delivery, so that code called during it does not find the purchase
        // still waiting; if the save fails it is put back below. The product was copied first
        // because erasing ends the iterator.
        _kept.erase(kept);
        Breadcrumb("OnPurchaseSucceededAction:kept " + productId);
        const auto amount = DeliverInOneCommit(product);
        if (!amount) {
            _kept[productId] = product;
            return OnPurchaseFailed(product, PurchaseFailure::NotSaved);
        }
        RequestPoll();
        Boundary("the purchase statistics", [&] { SendIapStats(product, *amount); });
        // Confirmed last, when the save holds goods and receipt. If the game ends before this line
        // the store can offer the purchase again, and the receipt stops a second delivery.
        Store::ConfirmPendingPurchase(product);
        return;
    }
    if (FindProduct(productId)) {
        Store::Purchase(productId);
        return;
    }
    // A product that the store has not described yet, as a step of a treasure whose fetch still waits in the queue,
    // would be refused as unknown until a launch describes it: it is described first, apart from the queue. A product
    // that the store does not sell is still refused by the store.
    Log::Info("The product {} is described before it is bought", productId);
    Store::FetchProducts({productId}, [self = Handle<QoxaIapService>(this), productId](bool) {
        // The answer may come after another purchase has begun or this one has ended, so the store
        // is asked only if the same sku is still waited for. Whether the fetch succeeded does not
        // matter: the store decides.
        if (self && self->_waiting && self->_waiting->Sku == productId)
            Store::Purchase(productId);
    });
}

Ptr<Korrin::Models::DB::SpecialDeal> QoxaIapService::DealOf(std::string_view sku) const
{
    if (!_userDataService || sku.empty())
        return nullptr;
    const auto& deals = _userDataService->GetSpecialDeals();
    const auto found = std::ranges::find(deals, sku, [](const auto& deal) { return std::string_view(deal->Sku); });
    return found == deals.end() ? nullptr : *found;
}

bool QoxaIapService::DeliversItself(const std::string& sku) const
{
    // Products that can be delivered with nobody waiting, since the sku alone tells what to give.
    // Everything else needs its buyer or an owner.
    return FindPackage(IapCoinsPackages(), sku) || FindPackage(IapGemsPackages(), sku) ||
           FindPackage(IapStylishStashGemPackages(), sku) || DealOf(sku);
}

StoreListener::Outcome QoxaIapService::ProcessPurchase(const StoreProduct& product)
{
    // Without player data there is nothing to deliver into, so the purchase stays open with the
    // store.
    if (!_isInitialized || !_userDataService) {
        if (IsCheatMode)
            Log::Info("ProcessPurchase,iap not inited");
        return StoreListener::Outcome::Pending;
    }
    if (IsCheatMode)
        Log::Info("Purchase Complete.");
    // The guard against giving goods twice. Complete is the right answer although nothing is
    // given, because Pending would bring the same purchase back again and again.
    if (IsDelivered(product.Receipt)) {
        Log::Warning("The purchase {} of {} was delivered already", product.TransactionId, product.Id);
        return StoreListener::Outcome::Complete;
    }
    // Owners are asked here only if the sku is not one the service delivers and its buyer is not
    // waiting. A chic choice bought just now therefore takes the path through DeliverInOneCommit,
    // while one that turns up at launch goes to its owner.
    if (!DeliversItself(product.Id) && !(_waiting && _waiting->Sku == product.Id)) {
        if (GrantByOwner(product))
            return StoreListener::Outcome::Complete;
        Breadcrumb("OnPurchaseSucceededAction:kept for its caller " + product.Id);
        Log::Info("The purchase {} of {} is kept for the next one who buys it", product.TransactionId, product.Id);
        // Kept by sku, so a later purchase of the same product replaces the earlier entry here.
        // Purchase hands it to the next buyer and DeliverKept offers it to owners; until then the
        // store is told Pending.
        _kept[product.Id] = product;
        return StoreListener::Outcome::Pending;
    }
    const auto amount = DeliverInOneCommit(product);
    if (!amount) {
        // The one who waits hears of it; the purchase itself is offered again at the next launch.
        if (_waiting && _waiting->Sku == product.Id)
            OnPurchaseFailed(product, PurchaseFailure::NotSaved);
        return StoreListener::Outcome::Pending;
    }
    RequestPoll();
    Boundary("the purchase statistics", [&] { SendIapStats(product, *amount); });
    return StoreListener::Outcome::Complete;
}

void QoxaIapService::SetOwner(const std::string& name, Owner owner)
{
    auto& owners = Owners();
    // Registering a known name again swaps the callable and keeps its place in the order, so a
    // feature that is set up twice is not asked twice.
    if (const auto known = std::ranges::find(owners, name, &std::pair<std::string, Owner>::first);
        known != owners.end())
        known->second = std::move(owner);
    else
        owners.emplace_back(name, std::move(owner));
    // The new owner may be the one that a kept purchase was waiting for, so the kept ones are
    // offered again at once.
    if (instance)
        instance->DeliverKept();
}

std::vector<std::string> QoxaIapService::KeptPurchases() const
{
    // A list of its own, which lets DeliverKept erase from the map while it goes through the skus.
    std::vector<std::string> skus;
    for (const auto& [sku, product] : _kept)
        skus.push_back(sku);
    return skus;
}

bool QoxaIapService::GrantByOwner(const StoreProduct& product)
{
    if (!_userDataService)
        return false;
    // A copy: an owner's grant may set another owner.
    const auto owners = Owners();
    for (const auto& [name, owner] : owners) {
        bool granted = false;
        try {
            // The owner's changes and the receipt form one transaction. An owner that answers
            // false leaves no receipt, and the next one is asked; an owner that throws ends the
            // search, and the purchase is not granted.
            _userDataService->Atomically([&] {
                granted = owner && owner(product);
                if (granted)
                    RecordReceipt(product.Receipt);
            });
        } catch (const SQLite::SQLiteException& error) {
            Log::Error("The purchase {} of {} was not saved and waits: {}", product.TransactionId, product.Id,
                       error.what());
            return false;
        } catch (const std::exception& error) {
            // Nothing of it reached the save: the purchase waits for the next launch.
            Log::Error("The {} could not grant the purchase {} of {}: {}", name, product.TransactionId, product.Id,
                       error.what());
            return false;
        }
        if (!granted)
            continue;
        // Paying only once the save holds the grant: a write that failed leaves the purchase waiting, not yet paid.
        Vessa::CustomerService::CustomerService::SetHasUserPay();
        Breadcrumb("OnPurchaseSucceededAction:granted by " + name + " " + product.Id);
        Log::Info("The purchase {} of {} is granted by the {}", product.TransactionId, product.Id, name);
        RequestPoll();
        // The amount is 0 because the owner's goods are not counted in coins or gems; SendIapStats
        // uses the figure for coin and gem packages alone.
        Boundary("the purchase statistics", [&] { SendIapStats(product, 0); });
        return true;
    }
    return false;
}

void QoxaIapService::DeliverKept()
{
    if (!_isInitialized)
        return;
    for (const auto& sku : KeptPurchases()) {
        // Looked up again for each sku, as granting an earlier purchase may have changed the map
        // through SetOwner and a nested call of this method.
        const auto kept = _kept.find(sku);
        if (kept == _kept.end())
            continue;
        const StoreProduct product = kept->second;
        // No owner took it, or the save failed: it stays in the map and unconfirmed for a later
        // try.
        if (!GrantByOwner(product))
            continue;
        _kept.erase(sku);
        Store::ConfirmPendingPurchase(product);
    }
}

// No value means that nothing was saved, whereas 0 is a proper result, as for a special deal.
// Callers must therefore test for the value itself and not for a number above 0.
std::optional<int> QoxaIapService::DeliverInOneCommit(const StoreProduct& product)
{
    // The goods and the receipt that stops a second delivery reach the save together: a kill or a failed write
    // leaves the purchase pending, to be delivered once at a later offer.
    int amount = 0;
    try {
        _userDataService->Atomically([&] { amount = Deliver(product); });
    } catch (const SQLite::SQLiteException& error) {
        Log::Error("The purchase {} of {} was not saved and waits: {}", product.TransactionId, product.Id,
                   error.what());
        return std::nullopt;
    }
    // The store counts it as delivered now: a backup of the session's start, restored on another device of the
    // account, would lack it for good.
    Vessa::UserService::StandardCloudBackupManager::BackupWhatTheServerGave(_userDataService->UserData()->UserLevel);
    // Only what the save holds is told as bought: a commit that fails reaches the caller as a failure instead.
    Succeed(product);
    return amount;
}

// Gives the goods for one sku and returns the coins or gems handed out, or 0 for other products.
// It has to run inside the transaction of DeliverInOneCommit, since each branch writes the receipt
// along with the goods and neither may be saved alone.
int QoxaIapService::Deliver(const StoreProduct& product)
{
    const std::string& sku = product.Id;
    const auto player = _userDataService;
    // The receipt stays out: it would let anyone who reads a crash report claim the purchase.
    Breadcrumb("OnPurchaseSucceededAction:" + sku);
    auto package = FindPackage(IapCoinsPackages(), sku);
    if (!package) {
        Breadcrumb("OnPurchaseSucceededAction:package is null");
        package = FindPackage(IapGemsPackages(), sku);
    }
    Breadcrumb("OnPurchaseSucceededAction:checked package");
    int amount = 0;
    if (package) {
        Breadcrumb("OnPurchaseSucceededAction:Package 0");
        Vessa::CustomerService::CustomerService::SetHasUserPay();
        Breadcrumb(fmt::format("OnPurchaseSucceededAction:Package Type:{0}", package->Type));
        // Reckoned once, at the level before the purchase's own points, and reported as delivered.
        amount = player->getVipIapBonus(player->CurrentVipLevel(), package->Gain);
        const bool isCoins = package->Type == IapPackage::Coins;
        if (isCoins) {
            Breadcrumb("OnPurchaseSucceededAction:Package 2");
            player->BuyCoin(amount, TransactionPlace::IAP);
        } else {
            Breadcrumb("OnPurchaseSucceededAction:Package 3");
            player->BuyGem(amount, TransactionPlace::IAP);
        }
        player->EarnVIP_Pt(package->VipPoint, TransactionPlace::IAP);
        UserConfigService::Instance()->SetInt(
            isCoins ? UserConfigKey::CashSpentAfterIAPCount : UserConfigKey::GemSpentAfterIAPCount, 10);
        _lastDeliveredAmount = amount;
        RecordReceipt(product.Receipt);
        Breadcrumb("OnPurchaseSucceededAction:Package 4");
    } else if (FindPackage(IapStylishStashGemPackages(), sku)) {
        // The stash service decides the contents and reports how many gems it gave, so that the
        // VIP bonus is not applied here.
        amount = StylishStashService::Instance()->DeliverPurchase(*player).Gems;
        _lastDeliveredAmount = amount;
        RecordReceipt(product.Receipt);
    } else if (FindPackage(IapGrowthFundPackages(), sku)) {
        // The tier is the player's in the commit that keeps its receipt: granted after it, a write that failed left
        // the tier paid and delivered without reaching the save. The buyer's callback, told once the commit is in,
        // marks the player as paying.
        if (const auto fund = GrowthFundService::Instance())
            fund->GrantKeptPurchase(product);
        RecordReceipt(product.Receipt);
    } else {
        Breadcrumb("OnPurchaseSucceededAction:NullPackage 0");
        // The features' own products (a treasure's step, a chic choice, a season pass) are no deal.
        const auto deal = DealOf(sku);
        // No deal is no error: the product then belongs to a feature, and GrantInTheDelivery or
        // the buyer's callback gives its goods.
        if (deal)
            player->UnlockSpecialDealContents(deal);
        RecordReceipt(product.Receipt);
        Breadcrumb("OnPurchaseSucceededAction:NullPackage 1");
        if (deal) {
            // A deal earns its VIP points as they stand in its row; the amount stays 0 because its
            // contents are not reported as coins or gems.
            player->EarnVIP_Pt(deal->VipPoint, TransactionPlace::SPECIAL_DEAL);
            Breadcrumb("OnPurchaseSucceededAction:NullPackage 2");
        }
        // A bundle or a treasure's step is the player's in the commit that keeps its receipt: granted by the buyer's
        // callback after it, a write that failed left the charge counted as delivered and the goods unsaved. The
        // callback only shows that it came.
        GrantInTheDelivery(product);
    }
    Breadcrumb("OnPurchaseSucceededAction:Ended");
    return amount;
}

void QoxaIapService::GrantInTheDelivery(const StoreProduct& product)
{
    // A copy: an owner's grant may set another owner.
    const auto owners = Owners();
    // Owners outside the short list are passed over, as their products are given by the buyer's
    // callback. The first that grants ends the search. Nothing is caught here: an exception leaves
    // through the surrounding transaction, so the receipt is not saved without the goods.
    for (const auto& [name, owner] : owners)
        if (std::ranges::find(GrantedInTheDelivery, name) != GrantedInTheDelivery.end() && owner && owner(product))
            return;
}

void QoxaIapService::Succeed(const StoreProduct& product)
{
    // Nobody may be waiting, as for a purchase from an earlier session, or somebody may be waiting
    // for another product. That buyer's callback must stay in place.
    if (!_waiting || _waiting->Sku != product.Id)
        return;
    // The callback is moved out and the place cleared before it runs. It may start the next
    // purchase, whose entry would be wiped if the reset came afterwards.
    const auto callback = std::move(_waiting->OnSucceed);
    _waiting.reset();
    if (callback)
        Boundary("a purchase's success callback", [&] { callback(product); });
}

Json QoxaIapService::DeliveredReceipts() const
{
    const std::string text =
        _userDataService ? _userDataService->GetSavedSetting(ReceiptsKey, UserConfigKey::Received_IAP_OrderId) : "";
    // A setting that is empty, unreadable or not a list counts as no receipts yet, so the next
    // RecordReceipt starts a new list.
    auto list = Json::TryParse(text);
    return list && list->IsList() ? *list : Json::List();
}

void QoxaIapService::RecordReceipt(const std::string& receipt)
{
    // The whole list is read, extended by one and written back. Callers do this within Atomically,
    // which ties the receipt to the goods it stands for.
    Json received = DeliveredReceipts();
    received.Add(receipt);
    _userDataService->SetSavedSetting(ReceiptsKey, UserConfigKey::Received_IAP_OrderId, received.Serialize());
}

bool QoxaIapService::IsDelivered(const std::string& receipt) const
{
    // Without a receipt two purchases cannot be told apart. If an empty one counted as delivered
    // after the first, every later purchase without a receipt would be finished with nothing
    // given.
    if (receipt.empty())
        return false;
    const Json received = DeliveredReceipts();
    return std::ranges::any_of(received.Items(), [&](const Json& item) { return item.ToString() == receipt; });
}

void QoxaIapService::OnPurchaseFailed(const std::optional<StoreProduct>& product, PurchaseFailure reason)
{
    // Taken before the reason may be replaced below, so the statistics and the log keep what the
    // store reported, even where the caller hears Unknown.
    const std::string reasonName{EnumName(reason)};
    if (_isInitialized) {
        Boundary("the purchase statistics", [&] {
            const auto stats = StatisticsService::Instance();
            stats->LogIAP(product ? product->Id : "", Vessa::Diagnostics::IapState::IapFail,
                          Vessa::Diagnostics::IapType::IapNormal, {}, "");
            stats->LogIapEvent("iap_fail");
            stats->LogIapFailEvent(reasonName);
        });
    } else {
        if (IsCheatMode)
            Log::Info("OnPurchaseFailed , iap not inited");
        // A purchase that is paid for keeps its own words, so that nobody is asked to pay for it twice.
        if (reason != PurchaseFailure::NotSaved && reason != PurchaseFailure::Unchecked)
            reason = PurchaseFailure::Unknown;
    }
    // A failure without a product goes to whoever is waiting, and one with a product only to the
    // buyer of that sku. As in Succeed, the place is cleared before the callback, which may buy
    // again.
    if (_waiting && (!product || product->Id == _waiting->Sku)) {
        const auto callback = std::move(_waiting->OnFailed);
        _waiting.reset();
        if (callback)
            Boundary("a purchase's failure callback", [&] { callback(product, reason); });
    }
    Log::Info("OnPurchaseFailed: {}", reasonName);
}

void QoxaIapService::RequestPoll()
{
    using namespace Vessa::Services::Polljoy;
    // Polls are optional: with no such service registered, the purchase goes on without one.
    const auto polls = ServiceContainer::TryResolve<IPolljoyService>();
    if (!polls || !_userDataService)
        return;
    const auto details = Vessa::ApplicationDetails::CurrentDetails();
    // The paying mark is read at this moment. GrantByOwner sets it before calling, and Deliver
    // does so for coins and gems, which is why a first buyer of those is already asked as a paying
    // player.
    polls->GetPoll({.AppVersion = details ? details->ApplicationVersion : "",
                    .Level = _userDataService->UserData()->UserLevel,
                    .User = Vessa::CustomerService::CustomerService::HasUserPay() ? UserType::Pay : UserType::NonPay,
                    .Tags = "AFTERIAP"});
}

// Statistics

void QoxaIapService::SendIapStats(const StoreProduct& product, int deliveredAmount)
{
    using Vessa::Diagnostics::IapState, Vessa::Diagnostics::IapType;
    const std::string& sku = product.Id;
    const auto player = _userDataService;
    const auto user = player->UserData();
    const auto analytics = QoxaGoogleAnalyticsService::Instance();
    auto& purchaseLog = TransactionLogs::Purchase();
    // Runs after the delivery, so the total already includes the new points. A player with 100
    // points who buys the smallest coin package gets the line
    // "vip,Succeeded,20,120,1,qoxa_coins_1.99".
    const auto vipLine = [&](const std::string& points) {
        purchaseLog.LogToTransactionFile(fmt::format("vip,Succeeded,{},{},1,{}", points, user->UserVIP_Pt.Get(), sku));
    };

    auto package = FindPackage(IapCoinsPackages(), sku);
    if (!package) {
        Breadcrumb("OnPurchaseSucceededAction:package is null");
        package = FindPackage(IapGemsPackages(), sku);
    }
    if (package) {
        const auto stats = StatisticsService::Instance();
        const bool isCoins = package->Type == IapPackage::Coins;
        Breadcrumb(isCoins ? "OnPurchaseSucceededAction:Package 2" : "OnPurchaseSucceededAction:Package 3");
        // Reports what the player received, VIP bonus included, and not the package's plain gain;
        // the same figure goes into the transaction log below, followed by the new balance.
        stats->LogTransaction(isCoins ? TransactionType::coins_in : TransactionType::gems_in, TransactionSubType::iap,
                              TransactionSubSubType::none, deliveredAmount, 0, "", 0, "");
        purchaseLog.LogToTransactionFile(fmt::format("{},Succeeded,{},{},1,{}", isCoins ? "coin" : "gem",
                                                     deliveredAmount,
                                                     isCoins ? user->UserCoin.Get() : user->UserGem.Get(), sku));
        vipLine(std::to_string(package->VipPoint));
        UserConfigService::Instance()->SetInt(
            isCoins ? UserConfigKey::CashSpentAfterIAPCount : UserConfigKey::GemSpentAfterIAPCount, 10);
        if (const auto facebook = ServiceContainer::TryResolve<FacebookService>())
            facebook->LogPurchaseEvent(package->USDCost, "USD");
        Vessa::Services::AppsFlyer::AppsFlyerService::LogTransaction("USD", package->USDCost, product.Receipt);
        analytics->LogTransaction(product.TransactionId, sku,
                                  fmt::format("{0} {1}", deliveredAmount, isCoins ? "Cash" : "Gems"), package->USDCost,
                                  isCoins ? "coin" : "gem");
        stats->LogIAP(sku, IapState::IapSuccess, IapType::IapNormal, {{"USD", static_cast<double>(package->USDCost)}},
                      product.Receipt);
        stats->LogIapEvent(sku);
        auto& total = player->UserStatLogger()->TotalIAPUsd;
        total = total.Get() + package->USDCost;
    } else {
        const auto deal = DealOf(sku);
        const auto choice = player->GetChicChoiceBySku(sku);
        // The deal wins if a sku is found in both places. A chic choice has no VIP points of its
        // own, so 0 is logged for it.
        if (deal || choice) {
            const std::string price = deal ? deal->USDCost : choice->Price;
            const std::string name = deal ? deal->DealName : choice->Title;
            const std::string vip = deal ? std::to_string(deal->VipPoint) : "0";
            const std::string category = deal ? "deal" : "chic_choice";
            // These rows hold their price as text. One that is no number ends the report before
            // anything is sent, so no service records a sale without an amount; the goods are
            // already saved by then.
            const auto dollars = TryParseDouble(price);
            if (!dollars)
                throw FormatError("The price {} of {} is no number", price, sku);
            if (const auto facebook = ServiceContainer::TryResolve<FacebookService>())
                facebook->LogPurchaseEvent(static_cast<float>(*dollars), "USD");
            // The two blocks are separate so that an exception from the outside services does not
            // cost the game's own statistics, the VIP line and the running total of dollars.
            try {
                Vessa::Services::AppsFlyer::AppsFlyerService::LogTransaction("USD", *dollars, product.Receipt);
                analytics->LogTransaction(product.TransactionId, sku, name, *dollars, category);
            } catch (const std::exception& error) {
                Log::Exception(error);
            }
            try {
                const auto stats = StatisticsService::Instance();
                stats->LogIAP(sku, IapState::IapSuccess, IapType::IapNormal, {{"USD", price}}, product.Receipt);
                stats->LogIapEvent(sku);
                vipLine(vip);
                auto& total = player->UserStatLogger()->TotalIAPUsd;
                total = total.Get() + static_cast<float>(*dollars);
            } catch (const std::exception& error) {
                Breadcrumb(" AppDelegate.PurchaseLog.LogToTransactionFile");
                Log::Exception(error);
            }
        }
    }
    // Sent for all products, including those that are neither package, deal nor choice and for
    // which this is the one entry.
    analytics->LogEventLevel("IAP_Package", sku, user->UserLevel);
}

}

DESCRIBE(Korrin::Services::QoxaIapService)
{
    Base<Component>();
    // The one field that is described. The kept purchases, the waiting buyer and the fetch queue
    // live in memory for the session; what must last is the receipt list in the save.
    FIELDS(IsCheatMode);
}
