/*
 * Decides which bundles are on sale to the user, sells them and hands over what they hold. Init
 * builds the active list from the game's bundle rows and the user's own rows, tops it up with
 * random unlocks and sorts it by start. A store purchase is granted through GrantKeptPurchase,
 * which marks the bundle bought, takes it off the list, unlocks another and claims the rewards;
 * OnPressBuy adds the sound, the alerts and the caller's answer. The user rows keep the dates and
 * the bought state, while the active list is rebuilt by each load.
 */
#include "features/events/ChicChoiceService.h"

#include "controller/GameController.h"
#include "data/economy/ChicChoice.h"
#include "data/economy/ChicChoiceContent.h"
#include "data/economy/ChicChoiceTab.h"
#include "data/economy/RewardDealSet.h"
#include "data/economy/SpecialDeal.h"
#include "data/user/UserChicChoice.h"
#include "data/user/UserData.h"
#include "data/user/UserSpecialDeal.h"
#include "features/seasonpass/RewardData.h"
#include "features/settings/CustomerService.h"
#include "features/store/QoxaIapService.h"
#include "features/store/SpecialDealService.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sound/SoundService.h"
#include "foundation/time/TimeManager.h"
#include "player/TransactionPlace.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/platform/FirebaseRemoteConfigService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/IStatusBar.h"
#include "ui/mainmenu/QueuePopupService.h"

using Korrin::Services::QoxaIapService;
using Vessa::IO::Preferences;
using Reward = SeasonPass::RewardType;
using Alert = Corvane::Bindwell::Plugins::UserInteraction::Alert;

namespace {

Ptr<UserDataService> Data()
{
    return UserDataService::Instance();
}

// Does nothing while the game controller or its sound service is absent, so callers need no check
// of their own.
void PlaySound(const char* name)
{
    const auto game = GameController::Instance();
    if (game && game->SoundService)
        game->SoundService->PlaySoundEffect(name);
}

void LogFirst(const std::string& name)
{
    if (const auto analytics = Korrin::Services::QoxaGoogleAnalyticsService::Instance())
        analytics->LogFirstStats(name);
}

/// The end of a bundle started at `now`: so many hours on, or its last day.
DateTime EndFrom(const DB::ChicChoice& choice, DateTime now)
{
    // With a Duration of 24, a bundle started on Monday at 10:00 ends on Tuesday at 10:00. A
    // Duration of 0 or less takes EndDay instead, and a negative one is not held to its end at all
    // by IsActiveChicChoiceTheme.
    return choice.Duration >= 1 ? now.AddHours(choice.Duration) : choice.EndDay;
}

}

// Start and end dates are set and compared by this one clock; the system's UTC time stands in when
// there is no time manager.
DateTime ChicChoiceService::Now()
{
    const auto clock = TimeManager::Instance();
    return clock ? clock->CurrentTime() : Clock::UtcNow();
}

// A missing controller or remote config counts as switched off, so a load that runs before they
// exist leaves the active list empty.
bool ChicChoiceService::IsEnabled() const
{
    const auto game = GameController::Instance();
    return game && game->FirebaseRemoteConfigService &&
           game->FirebaseRemoteConfigService->GetConfigValueByTag(FirebaseRemoteConfigService::Tag::ENABLE_CHIC_CHOICE)
               .AsBool();
}

// Holds a single callback: a second one given before the service is ready replaces the first. Once
// ready, the callback runs at once and is not kept.
void ChicChoiceService::SetOnInit(std::function<void()> callback)
{
    if (Inited) {
        if (callback)
            callback();
        return;
    }
    _onInited = std::move(callback);
}

void ChicChoiceService::SetActiveChicChoiceList(std::vector<ChicChoiceRow> list)
{
    _active = std::move(list);
    RaiseActiveChanged();
}

// The start-up reads a few small tables, so it runs on the main thread, where the purchase service and the
// listeners live; no store fetch or notice can then come from another thread.
void ChicChoiceService::Init()
{
    // With the feature off, a kept purchase granted during Init comes back here through
    // SetChicChoicePurchased, since Inited may still be false. The flag turns that call away
    // instead of starting a load inside a load.
    if (_loading)
        return;
    _loading = true;
    try {
        LoadingStep();
        // The bundles are known from the game's data: one paid in a run that ended before it was given is given now.
        QoxaIapService::SetOwner("chic choice", Weak(this, &ChicChoiceService::GrantKeptPurchase));
    } catch (...) {
        // Cleared on failure too; otherwise every later Init would return at the check above.
        _loading = false;
        throw;
    }
    _loading = false;
}

void ChicChoiceService::LoadingStep()
{
    _active.clear();
    const auto data = Data();
    const auto rows = data->GetChicChoiceList();
    // Switched off, the bundles are still told to download, but none becomes active. AfterLoading
    // is not reached, so Inited is not set here and a waiting callback stays waiting.
    if (!IsEnabled()) {
        for (const auto& row : rows)
            row->DownLoad();
        return;
    }
    const auto userRows = data->GetChicChoiceObjectList();
    const DateTime now = Now();
    for (const auto& row : rows) {
        auto user = FirstOrDefault(userRows, [&](const auto& each) { return each->ChicChoiceId == row->ChicChoiceId; });
        if (!user) {
            user = CreateNewChicChoiceThemeObject(*row, false);
        } else {
            bool changed = false;
            // The start is worked out afresh on each load, so a schedule changed in the game's
            // data moves the user's row with it. Only a moved start resets the dates.
            const DateTime start = GetActualStartDate(*row);
            if (user->StartDate != start) {
                user->StartDate = start;
                if (now > start) {
                    user->EndDate = EndFrom(*row, now);
                } else {
                    // The new start is still ahead: the bundle counts as unread again, and the
                    // minimum date marks that its end is not fixed yet.
                    user->HasRead = false;
                    user->EndDate = DateTime::MinValue();
                }
                changed = true;
            }
            if (now > user->StartDate) {
                if (changed) {
                    if (now > user->EndDate)
                        user->HasRead = false;
                    user->EndDate = EndFrom(*row, now);
                    user->Save();
                } else if (user->EndDate == DateTime::MinValue()) {
                    // The end is fixed by the first load after the start, not by the start itself.
                    // A bundle of 24 hours that starts on Monday but is first loaded on Wednesday
                    // at 09:00 runs until Thursday at 09:00. Later loads find an end in place and
                    // leave it, so the time left does not grow.
                    user->EndDate = EndFrom(*row, now);
                    user->Save();
                }
            } else if (changed) {
                user->Save();
            }
        }
        // The checks from here on drop a bundle from the list but keep its user row, which was
        // made or updated above. UnlockRandomChicChoice depends on that, as it takes only bundles
        // that have a row.
        if (user->IsPurchased && !row->RepeatPurchase)
            continue;
        if (row->DealId > 0 && !IsDealEligible(*row))
            continue;
        if (!IsActiveChicChoiceTheme(*row, *user))
            continue;
        // A parent whose children were all bought one by one has nothing left to sell. The test
        // for an empty list comes first, because AreAllChildrenBought is true for a bundle without
        // children.
        if (!row->ChicChoiceChildList().empty() && AreAllChildrenBought(*row))
            continue;
        row->DownLoad();
        _active.push_back(row);
    }
    std::vector<int> tabIds;
    for (const auto& row : _active)
        if (!Contains(tabIds, row->ChicChoiceTabId))
            tabIds.push_back(row->ChicChoiceTabId);
    for (const auto& tab : data->GetChicChoiceTabIEnumerable(tabIds))
        tab->Download();
    const auto countOf = [&](int tab) {
        return static_cast<int>(
            std::ranges::count_if(_active, [&](const auto& row) { return row->ChicChoiceTabId == tab; }));
    };
    // Fills the tab up to its minimum: with a minimum of 3 and 1 active bundle, 2 more are
    // unlocked. Fewer come when there are not enough candidates.
    if (const int rerun = countOf(RerunTab); rerun < MinRerunDeal)
        UnlockRandomChicChoice(MinRerunDeal - rerun, RerunTab);
    if (const int permanent = countOf(PermanentTab); permanent < MinPermanentDeal)
        UnlockRandomChicChoice(MinPermanentDeal - permanent, PermanentTab);
    // Read after the unlocks, which restart the dates of the rows they touch, so that the sort
    // sees the new starts.
    const auto users = data->GetChicChoiceObjectList();
    const auto startOf = [&](const ChicChoiceRow& row) {
        const auto user =
            FirstOrDefault(users, [&](const auto& each) { return each->ChicChoiceId == row->ChicChoiceId; });
        return user ? user->StartDate : DateTime::MinValue();
    };
    // The latest start comes first. A bundle without a user row counts as the minimum date and
    // goes last, and bundles with equal starts keep their order.
    std::ranges::stable_sort(_active, [&](const auto& a, const auto& b) { return startOf(a) > startOf(b); });
    AfterLoading();
}

void ChicChoiceService::AfterLoading()
{
    if (_onInited) {
        // Moved out and cleared before the call, so it runs once, and a callback that registers
        // another does not have the new one wiped afterwards.
        auto callback = std::move(_onInited);
        _onInited = nullptr;
        callback();
    }
    Inited = true;
    std::vector<std::string> skus;
    for (const auto& row : _active)
        if (!row->Sku.empty() && !Contains(skus, row->Sku))
            skus.push_back(row->Sku);
    if (const auto store = QoxaIapService::Instance(); store && !skus.empty())
        store->FetchAdditionProduct(skus);
    if (!_active.empty())
        RaiseActiveChanged();
}

// A bundle tied to a deal is offered only if the deal and the user's row for it both exist, the
// user has reached the deal's level and has not bought it yet.
bool ChicChoiceService::IsDealEligible(const DB::ChicChoice& choice) const
{
    const auto data = Data();
    const auto deal = data->GetSpecialDeal(choice.DealId);
    const auto userDeal = deal ? data->GetUserSpecialDeal(choice.DealId) : nullptr;
    return deal && userDeal && data->UserData()->UserLevel >= deal->MinBundleLevel && userDeal->BoughtQty <= 0;
}

bool ChicChoiceService::AreAllChildrenBought(const DB::ChicChoice& choice) const
{
    const auto data = Data();
    // The accessor is not const, hence the cast; the list is only read here. A child without a
    // user row counts as not bought.
    const auto& children = const_cast<DB::ChicChoice&>(choice).ChicChoiceChildList();
    return std::ranges::all_of(children, [&](const auto& child) {
        const auto row = data->GetChicChoiceObject(child->ChicChoiceId);
        return row && row->IsPurchased;
    });
}

DateTime ChicChoiceService::GetActualStartDate(const DB::ChicChoice& choice) const
{
    // The moment of installation is kept in local time; the schedule runs in UTC.
    const auto installed = Preferences::Instance()->ApplicationPreferences().FirstInstalledDateTime();
    const DateTime start = (installed ? installed->ToUniversalTime() : Now()).AddHours(choice.HoursSinceInstall);
    // The later of the two moments wins. Installed on 1 June at 10:00 UTC with HoursSinceInstall
    // at 48, the user is due on 3 June at 10:00; a StartDay of 1 May leaves that as it is, while
    // one of 5 June moves the start to 5 June.
    return choice.StartDay > start ? choice.StartDay : start;
}

// Fills in the dates without storing them: the caller must create or save the row. A forced start
// is now, so the end is set as well; a start still ahead leaves the end untouched. The bought and
// read flags are not reset.
Ptr<DB::UserChicChoice> ChicChoiceService::InituserChicChoice(const DB::ChicChoice& choice,
                                                              const Ptr<DB::UserChicChoice>& row,
                                                              bool forceActivate) const
{
    const DateTime now = Now();
    row->ChicChoiceId = choice.ChicChoiceId;
    row->StartDate = forceActivate ? now : GetActualStartDate(choice);
    if (now >= row->StartDate)
        row->EndDate = choice.Duration < 1 ? choice.EndDay : now.AddHours(choice.Duration);
    return row;
}

Ptr<DB::UserChicChoice> ChicChoiceService::CreateNewChicChoiceThemeObject(const DB::ChicChoice& choice,
                                                                          bool forceActivate) const
{
    auto row = InituserChicChoice(choice, New<DB::UserChicChoice>(), forceActivate);
    row->Create();
    return row;
}

Ptr<DB::UserChicChoice> ChicChoiceService::UserRowOf(const DB::ChicChoice& choice) const
{
    // A bundle can be bought, by a poll or a deal, while the feature is switched off and no row was made.
    const auto row = Data()->GetChicChoiceObject(choice.ChicChoiceId);
    return row ? row : CreateNewChicChoiceThemeObject(choice, false);
}

bool ChicChoiceService::IsActiveChicChoiceTheme(const DB::ChicChoice& choice, const DB::UserChicChoice& row) const
{
    const DateTime now = Now();
    // Both bounds are strict: a bundle is not active at the very moment it starts or ends.
    return now > row.StartDate && (choice.Duration < 0 || row.EndDate > now);
}

int ChicChoiceService::GetActiveListIndex(int chicChoiceId) const
{
    const auto found =
        std::ranges::find_if(_active, [&](const auto& row) { return row->ChicChoiceId == chicChoiceId; });
    return found == _active.end() ? -1 : static_cast<int>(found - _active.begin());
}

int ChicChoiceService::GetActiveListIndex(const DB::ChicChoice& choice) const
{
    // A bundle that is not active gives 0, the same as the first one, so the result does not tell
    // whether it is in the list. The overload that takes an id gives -1 for that.
    return std::max(0, GetActiveListIndex(choice.ChicChoiceId));
}

ChicChoiceService::ChicChoiceRow ChicChoiceService::AddNewChicChoice(int chicChoiceId)
{
    const auto row = Data()->GetChicChoice(chicChoiceId);
    return row ? AddNewChicChoice(row) : nullptr;
}

// Starts the bundle now, whatever its schedule says, and tells the listeners. It does not look
// whether the bundle is active already; the caller must, or the list holds it twice.
ChicChoiceService::ChicChoiceRow ChicChoiceService::AddNewChicChoice(const ChicChoiceRow& choice)
{
    if (const auto store = QoxaIapService::Instance())
        store->FetchAdditionProduct(choice->Sku);
    choice->DownLoad();
    auto row = Data()->GetChicChoiceObject(choice->ChicChoiceId);
    row = row ? InituserChicChoice(*choice, row, true) : CreateNewChicChoiceThemeObject(*choice, true);
    _active.push_back(choice);
    row->Save();
    RaiseActiveChanged();
    return choice;
}

void ChicChoiceService::UpdateChicChoiceThemeObject(const Ptr<DB::UserChicChoice>& row)
{
    Data()->UpdateChicChoiceThemeObject(row);
}

// Unlocks up to `quantity` random bundles of a tab, or of any tab when `tabId` is 0. The result
// tells whether there were enough candidates: asked for 3 with 2 at hand, it unlocks both and
// returns false.
bool ChicChoiceService::UnlockRandomChicChoice(int quantity, int tabId)
{
    const auto data = Data();
    const auto users = data->GetChicChoiceObjectList();
    std::vector<ChicChoiceRow> candidates;
    for (const auto& row : data->GetChicChoiceList()) {
        if (IsActive(row->ChicChoiceId) || (tabId > 0 && row->ChicChoiceTabId != tabId))
            continue;
        const auto user =
            FirstOrDefault(users, [&](const auto& each) { return each->ChicChoiceId == row->ChicChoiceId; });
        // Only bundles without a StartDay of their own are drawn; scheduled ones wait for their
        // date.
        if (!user || row->StartDay != DateTime::MinValue() || (user->IsPurchased && !row->RepeatPurchase))
            continue;
        if (row->DealId > 0 && !IsDealEligible(*row))
            continue;
        candidates.push_back(row);
    }
    const int count = static_cast<int>(candidates.size());
    Random::Shared().Shuffle(candidates);
    for (int i = 0; i < std::min(quantity, count); ++i)
        AddNewChicChoice(candidates[i]);
    return count >= quantity;
}

ChicChoiceService::ChicChoiceRow ChicChoiceService::IndicatedChoice()
{
    // The pick is kept until it is replaced from outside, so that a random choice among equals
    // does not change from one call to the next.
    if (_indicated)
        return _indicated;
    int lowest = 0;
    // The lowest positive priority wins, 0 means not promoted, and children are passed over. Of
    // the priorities 0, 3, 2 and 2, the lowest is 2 and one of the last two is drawn.
    for (const auto& row : _active)
        if (row->ParentChicChoiceId == 0 && row->PromoPriority > 0 && (lowest == 0 || row->PromoPriority < lowest))
            lowest = row->PromoPriority;
    if (lowest == 0)
        return nullptr;
    std::vector<ChicChoiceRow> best;
    for (const auto& row : _active)
        if (row->ParentChicChoiceId == 0 && row->PromoPriority == lowest)
            best.push_back(row);
    _indicated = Random::Shared().Pick(best);
    return _indicated;
}

ChicChoiceService::ChicChoiceRow ChicChoiceService::NUXChoice()
{
    if (!_nux)
        _nux = Data()->GetChicChoice(1);
    return _nux;
}

// --- Selling ---

void ChicChoiceService::GetSkuPrice(const std::string& sku, std::function<void(const std::string&)> callback)
{
    // A known product answers before this returns, others after the fetch. If the store still
    // lacks the product then, or there is no store, the callback is not called at all.
    const auto store = QoxaIapService::Instance();
    if (!store || !callback)
        return;
    if (const auto product = store->FindProduct(sku)) {
        callback(product->Price);
        return;
    }
    store->FetchAdditionProduct(sku, [sku, callback] {
        if (const auto again = QoxaIapService::Instance())
            if (const auto product = again->FindProduct(sku))
                callback(product->Price);
    });
}

void ChicChoiceService::OnPressBuy(const ChicChoiceRow& choice, std::function<void(bool)> callback)
{
    // A trace for the developer's verbose log, not a warning: every purchase press passes here.
    Log::Info("OnPressBuy");
    LogFirst("Chic_Choice_Purchase_Press");
    const auto store = QoxaIapService::Instance();
    const auto alert = [](Ptr<Alert> shown) {
        if (const auto game = GameController::Instance(); game && game->MainMenu())
            game->MainMenu()->ShowAlert(std::move(shown));
    };
    if (!store) {
        if (callback)
            callback(false);
        alert(AlertFactory::CreatePurchaseFailedAlert());
        return;
    }
    // The purchase is credited even when the screen that asked for it has gone.
    store->Purchase(
        choice->Sku, fmt::format("chic_choice_{}", choice->ChicChoiceId),
        Keep(this,
             // The bundle was granted with the purchase's receipt, in the commit that the store has just made.
             [callback, alert](const StoreProduct&) {
                 PlaySound("UnlockSomething");
                 LogFirst("Chic_Choice_Purchase_Success");
                 alert(AlertFactory::CreatePurchaseSuccessAlert("Item/s unlocked!"));
                 if (callback)
                     callback(true);
             }),
        [callback, alert](const std::optional<StoreProduct>&, PurchaseFailure reason) {
            Log::Warning("purchase callback-{}", EnumName(reason));
            auto failed = AlertFactory::CreatePurchaseFailedAlert(reason);
            LogFirst("Chic_Choice_Purchase_Fail");
            if (callback)
                callback(false);
            alert(std::move(failed));
        },
        choice->Title);
}

void ChicChoiceService::SetChicChoicePurchased(int chicChoiceId)
{
    const auto rows = Data()->GetChicChoiceList();
    const auto row = FirstOrDefault(rows, [&](const auto& each) { return each->ChicChoiceId == chicChoiceId; });
    if (!row) {
        Log::Error("No cc id = {}", chicChoiceId);
        return;
    }
    SetChicChoicePurchased(row);
}

void ChicChoiceService::RemoveFromActive(int chicChoiceId)
{
    std::erase_if(_active, [&](const auto& row) { return row->ChicChoiceId == chicChoiceId; });
}

void ChicChoiceService::SetChicChoicePurchased(const ChicChoiceRow& choice, const std::string& deliveredSku)
{
    const auto data = Data();
    // Read before the removals below, which would make it false; it decides whether another bundle
    // is unlocked in this one's place.
    const bool wasActive = IsActive(choice->ChicChoiceId);
    const auto user = UserRowOf(*choice);
    user->IsPurchased = true;
    user->Save();
    if (choice->ParentChicChoiceId > 0) {
        RemoveFromActive(choice->ChicChoiceId);
        // Buying the last missing child completes the parent: with two of three children bought,
        // the third marks the parent as bought too. The parent's own contents are not claimed on
        // this path.
        if (const auto parent = data->GetChicChoice(choice->ParentChicChoiceId);
            parent && !parent->ChicChoiceChildList().empty() && AreAllChildrenBought(*parent)) {
            Log::Info("set parent purchased");
            const auto parentRow = UserRowOf(*parent);
            parentRow->IsPurchased = true;
            parentRow->Save();
            RemoveFromActive(parent->ChicChoiceId);
            RaiseActiveChanged();
        }
    } else if (!choice->RepeatPurchase) {
        RemoveFromActive(choice->ChicChoiceId);
    }
    if (wasActive && UnlockRandomChicChoice(1, 0))
        RaiseActiveChanged();
    PurchasedChicChoice = choice;
    RaisePropertyChanged("PurchasedChicChoice");
    OnPurchased.Raise(choice);

    if (choice->DealId <= 0) {
        for (const auto& content : choice->ChicChoiceChicChoiceContents())
            RewardClaims(*content);
        for (const auto& child : choice->ChicChoiceChildList()) {
            const auto childRow = UserRowOf(*child);
            // A child bought earlier is paid back with its refund, and the others become bought
            // along with the parent. With one of three children owned, that one gives its
            // RefundAmount and the other two are marked and leave the list.
            if (childRow->IsPurchased) {
                RewardClaims(child->RewardType(), child->RefundId, child->RefundAmount);
                if (child->RewardType() == Reward::Gem)
                    data->UserData()->UserGem.Notify();
            } else {
                childRow->IsPurchased = true;
                childRow->Save();
                Log::Info("{}::True", childRow->UserChicChoiceId);
                RemoveFromActive(child->ChicChoiceId);
            }
        }
    } else if (const auto deal = data->GetSpecialDeal(choice->DealId)) {
        // A store purchase under the deal's own SKU has delivered the deal already; anything else delivers it here.
        if (deliveredSku.empty() || deliveredSku != deal->Sku)
            data->UnlockSpecialDealContents(deal);
        MarkPurchaseSpecialDeal(deal);
    }
    if (!Inited)
        Init();
}

bool ChicChoiceService::GrantKeptPurchase(const StoreProduct& product)
{
    const auto data = Data();
    // False tells the caller that no bundle is sold under this product, and nothing has been
    // changed by then.
    const auto choice = data && !product.Id.empty() ? data->GetChicChoiceBySku(product.Id) : nullptr;
    if (!choice)
        return false;
    Vessa::CustomerService::CustomerService::SetHasUserPay();
    SetChicChoicePurchased(choice, product.Id);
    Log::Info("Bundle {} is delivered from the purchase {}", choice->ChicChoiceId, product.TransactionId);
    return true;
}

// Brings the bundle in line with its deal: it is marked as bought and replaced if it was active.
// No reward is claimed and OnPurchased is not raised.
void ChicChoiceService::MarkPurchaseChicChoice(const Ptr<DB::SpecialDeal>& deal)
{
    const auto rows = Data()->GetChicChoiceList();
    const auto row = FirstOrDefault(rows, [&](const auto& each) { return each->DealId == deal->SpecialDealId; });
    if (!row)
        return;
    const auto user = UserRowOf(*row);
    user->IsPurchased = true;
    user->Save();
    if (IsActive(row->ChicChoiceId)) {
        RemoveFromActive(row->ChicChoiceId);
        if (UnlockRandomChicChoice(1, 0))
            RaiseActiveChanged();
    }
}

void ChicChoiceService::MarkPurchaseSpecialDeal(const Ptr<DB::SpecialDeal>& deal)
{
    // The bought count is the delivery's to keep: delivering the deal has counted it once already.
    const auto data = Data();
    data->AddUserBoughtSpecialDeal(deal->SpecialDealId);
    // Counted after the deal was added, so this purchase is included: the fourth deal gives 4 and
    // the eighth 8, and both pass the check for a multiple of four below.
    const auto bought = data->GetUserBoughtSpecialDeals().size();
    Vessa::CustomerService::CustomerService::SetHasUserPay();
    const auto game = GameController::Instance();
    if (!game)
        return;
    if (game->MainMenu())
        game->MainMenu()->ShowDealCollectorBtn = true;
    // Flipped rather than set to a fixed value, so that each deal bought changes it.
    if (game->StatusBar())
        game->StatusBar()->UpdateIndicatorPosition = !game->StatusBar()->UpdateIndicatorPosition.Get();
    // Bought while the deals' popup is up: every fourth deal opens the next reward set, and the album comes next.
    if (!game->SpecialDealService || !game->SpecialDealService->IsShowingPopup)
        return;
    const auto reward = data->GetNextRewardDeal();
    if (!reward)
        return;
    if (bought % 4 == 0) {
        PlaySound("BlingBling");
        data->UnlockRewardDealContents(reward);
    }
    if (game->QueuePopupService)
        game->QueuePopupService->EnqueuePopupStateAtFirst(Korrin::Services::QueuePopupState::DealCollectorPanel);
}

void ChicChoiceService::RewardClaims(const DB::ChicChoiceContent& content)
{
    RewardClaims(content.RewardType(), content.ContentId, content.Amount);
}

void ChicChoiceService::RewardClaims(Reward type, int contentId, int amount)
{
    // Props and occasions are shown in a bundle but not granted.
    if (type == Reward::Prop || type == Reward::Occasion)
        return;
    SeasonPass::RewardClaims(type, contentId, amount, TransactionPlace::ChicChoice, SeasonPass::GrantScope::Full);
}

Vessa::Diagnostics::EventParameters
ChicChoiceService::GetLatestChicChoiceParams(int chicChoiceId, const Vessa::Diagnostics::EventParameters* merge) const
{
    Vessa::Diagnostics::EventParameters parameters;
    // An id of 0, or a bundle that is not active, gives empty parameters, and `merge` is then left
    // out as well.
    const int index = chicChoiceId == 0 ? -1 : GetActiveListIndex(chicChoiceId);
    if (index < 0)
        return parameters;
    const auto& row = *_active[index];
    parameters["chicChoiceName"] = row.Title;
    parameters["chicChoiceID"] = row.ChicChoiceId;
    parameters["chicChoicePriceUSD"] = row.Price;
    if (merge)
        for (const auto& [key, value] : *merge)
            if (!parameters.try_emplace(key, value).second)
                throw std::invalid_argument(fmt::format("The parameter \"{}\" is there twice", key));
    return parameters;
}
