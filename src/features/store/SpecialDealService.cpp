/*
 * Decides which special deals are offered, starts them with a countdown and retires them. The
 * constructor wraps each deal row and restores the running ones from the user's records into
 * ActiveDeals. Session start, a completed quest and a new level rebuild _eligibleDealPool, and
 * CreateActiveDeal moves a chosen deal to the front of ActiveDeals. CheckDealStatus compares the
 * clock with _nextTimeup, the earliest stop among the active deals, and has UpdateActiveDeals
 * remove what is over. The ids already shown are kept in preferences and read on first use.
 */
#include "features/store/SpecialDealService.h"

#include "bundles/QoxaBundleUpdateService.h"
#include "bundles/ResourcesManager.h"
#include "controller/GameController.h"
#include "data/economy/SpecialDeal.h"
#include "data/quests/Quest.h"
#include "data/user/UserData.h"
#include "data/user/UserSpecialDeal.h"
#include "features/contests/ContestService.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "foundation/io/StoragePath.h"
#include "foundation/preferences/Preferences.h"
#include "player/GameServices.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/io/File.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "ui/mainmenu/QueuePopupService.h"

namespace Korrin::Services {
namespace {
/// A minimum level from which a deal is never offered.
constexpr int NeverLevel = 999;

bool IsSet(DateTime time)
{
    // MinValue stands for "no date" throughout the service.
    return time != DateTime::MinValue();
}

std::vector<int> ReadIds(const char* key)
{
    // A missing store, a value that is not a list or an entry that is not a number gives fewer
    // ids, not an error.
    std::vector<int> ids;
    if (const auto prefs = Vessa::IO::Preferences::Instance()) {
        const Json stored = prefs->GetArrayList(key);
        if (stored.IsList())
            for (const Json& id : stored.Items())
                if (id.IsNumber())
                    ids.push_back(id.AsInt());
    }
    return ids;
}

void WriteIds(const char* key, const std::vector<int>& ids)
{
    if (const auto prefs = Vessa::IO::Preferences::Instance()) {
        prefs->SetArrayList(key, Json::ListOf(ids));
        prefs->Save();
    }
}
}

// Deals

QoxaSpecialDeal::QoxaSpecialDeal(const Ptr<UserDataService>& userDataService, Ptr<DB::SpecialDeal> info)
    : SpecialDealInfo(std::move(info)), _userDataService(userDataService)
{
    const auto dates = SpecialDealInfo->SeasonalDates();
    // A start that reads stays when the end does not: the window then closes on every date, as its season is unknown.
    SeasonalStartTime = dates ? dates->first : SpecialDealInfo->SeasonalStartDate().value_or(DateTime::MinValue());
    // When neither date reads, both are MinValue, which IsEligible takes as no window at all.
    SeasonalEndTime = dates ? dates->second : DateTime::MinValue();
    if (!dates)
        Log::Info("special deal info : {}::{}", SpecialDealInfo->SpecialDealId, SpecialDealInfo->SeasonalStartTimeStr);
    // A seasonal deal that comes back has the dates of its run of the day; waiting, those of its own run, long over.
    if (dates && SpecialDealInfo->RepeatDays > 0 && userDataService)
        if (const auto run = SpecialDealInfo->SeasonalRunAt(userDataService->GetSpecialDeals(),
                                                            SpecialDealService::GetCurrentTime())) {
            SeasonalStartTime = run->Start;
            SeasonalEndTime = run->End;
            Occurrence = run->Number;
        }
}

int QoxaSpecialDeal::RecordId() const
{
    // Needs the user data service alive: the deal holds it weakly and uses the locked pointer
    // unchecked.
    return _userDataService.Lock()->DealRecordId(SpecialDealId());
}

int QoxaSpecialDeal::SpecialDealId() const
{
    return SpecialDealInfo->SpecialDealId;
}

int QoxaSpecialDeal::TriggerQuestId() const
{
    return SpecialDealInfo->TriggerQuestId;
}

int QoxaSpecialDeal::TotalCountdownSeconds() const
{
    return SpecialDealInfo->VariableT;
}

bool QoxaSpecialDeal::IsSeasonalDeal() const
{
    return SpecialDealInfo->DealType == "seasonal_deal";
}

Ptr<DB::UserSpecialDeal> QoxaSpecialDeal::UserSpecialDeal() const
{
    return _userDataService.Lock()->GetUserSpecialDeal(SpecialDealId());
}

// The service

SpecialDealService::SpecialDealService(Ptr<UserDataService> userDataService, Ptr<QuestService> questService)
    : _userDataService(std::move(userDataService)), _questService(std::move(questService))
{
    for (const auto& row : _userDataService->GetSpecialDeals())
        _qoxaSpecialDealList.push_back(New<QoxaSpecialDeal>(_userDataService, row));
    // Must precede InitActiveDeals, which compares the stop dates with the clock: a deal that had
    // run out counts as running again once its stop is moved ahead.
    ExtendSpecialDeal();
    InitActiveDeals();
}

namespace {
Routine EndAtOnce()
{
    co_return;
}
}

// An empty path still returns a valid routine, which ends without calling the callback. Otherwise
// the contest loader's leading number, passed as 0, is dropped before the callback is called.
Routine SpecialDealService::LoadImageAsyncEnumerator(std::string path, std::function<void(bool, Bytes)> callback)
{
    if (path.empty())
        return EndAtOnce();
    // The contests' pictures come the same way: a budget of attempts on the worker pool, a whole picture or none.
    return Korrin::Services::ContestService::LoadImageAsyncEnumerator(
        0, std::move(path), [callback](int, bool success, Bytes data) { callback(success, std::move(data)); });
}

void SpecialDealService::SaveToGallery(int dealId, int version, const Bytes& rawData,
                                       const std::function<void(std::string)>& callback)
{
    // The version is part of the name, so deal 12 in version 3 is written to specialdeal_12_3.jpg
    // and version 4 gets its own file.
    const std::string path =
        Vessa::IO::StoragePath::Instance()->GetTemporaryPath(fmt::format("specialdeal_{}_{}.jpg", dealId, version));
    // Outside the try block: an exception from the write reaches the caller, while one from the
    // callback is only logged.
    File::WriteAllBytes(path, rawData);
    if (!callback)
        return;
    try {
        callback(path);
    } catch (const std::exception& error) {
        // The picture is kept whatever its user makes of it.
        Log::Error("special deal picture {}: {}", path, error.what());
    }
}

DateTime SpecialDealService::GetCurrentTime()
{
    return Clock::UtcNow();
}

void SpecialDealService::ExtendSpecialDeal()
{
    const auto game = GameController::Instance();
    if (!game)
        return;
    for (const int id : game->ExtendSpecialDealIds) {
        const auto deal = std::ranges::find(_qoxaSpecialDealList, id, &QoxaSpecialDeal::SpecialDealId);
        if (deal == _qoxaSpecialDealList.end())
            continue;
        const auto record = (*deal)->UserSpecialDeal();
        // Only a deal that has been started gets the new stop. Giving one to a deal never started
        // would make InitActiveDeals take it for running. The season's end below moves in either
        // case.
        if (record->StopDateTime.Get() > DateTime::MinValue())
            record->StopDateTime = game->ExtendSpecialDealDate;
        record->Save();
        (*deal)->SeasonalEndTime = game->ExtendSpecialDealDate;
    }
}

void SpecialDealService::InitActiveDeals()
{
    const DateTime now = GetCurrentTime();
    std::vector<Ptr<QoxaSpecialDeal>> running;
    for (const auto& deal : _qoxaSpecialDealList) {
        // Asked first because UserSpecialDeal creates the record on a first look; a deal without
        // one cannot be running.
        if (!_userDataService->IsUserSpecialDeal(deal->SpecialDealId()))
            continue;
        const auto record = deal->UserSpecialDeal();
        if (IsSet(record->StopDateTime) && record->StopDateTime.Get() > now && record->BoughtQty == 0)
            running.push_back(deal);
    }
    while (!running.empty()) {
        // Draws without putting back, so the restored deals land in random order and the front one
        // can differ from start to start. With three deals the index is drawn from 3, then 2, then
        // 1.
        const int index = Random::Shared().Next(static_cast<int>(running.size()));
        const auto deal = running.at(index);
        ActiveDeals.push_back(deal);
        // Keeps the earliest stop, with an unset time giving way to the first one: stops of 14:00,
        // 12:00 and 16:00 leave 12:00.
        if (const DateTime stop = deal->UserSpecialDeal()->StopDateTime; !IsSet(_nextTimeup) || _nextTimeup > stop)
            _nextTimeup = stop;
        running.erase(running.begin() + index);
    }
    RaisePropertyChanged("ActiveDealCount");
}

bool SpecialDealService::IsActive(const Ptr<QoxaSpecialDeal>& deal) const
{
    // Compares pointers, not ids. This works because ActiveDeals shares its objects with
    // _qoxaSpecialDealList.
    return std::ranges::find(ActiveDeals, deal) != ActiveDeals.end();
}

// Not a pure question: on several paths it also requests the deal's download, even when the answer
// is no, so that the pictures can be there before the deal opens.
bool SpecialDealService::IsEligible(const QoxaSpecialDeal& deal, int level)
{
    const auto& row = *deal.SpecialDealInfo;
    const auto record = deal.UserSpecialDeal();
    const DateTime now = GetCurrentTime();
    if (record->BoughtQty > 0)
        return false;
    // With VariableM set, a deal that ran out today waits for the next UTC date. A stop at 09:00
    // bars it at 15:00 the same day, but no longer after midnight.
    if (row.VariableM > 0 && IsSet(record->StopDateTime) && record->StopDateTime.Get() <= now &&
        record->StopDateTime.Get().Date() == now.Date())
        return false;
    // Caps how often the deal is started: with VariableN at 3 it is refused once TotalSeen is 3.
    // Zero or less means no cap.
    if (row.VariableN > 0 && record->TotalSeen >= row.VariableN)
        return false;
    if (row.MinBundleLevel >= NeverLevel)
        return false;
    if (deal.IsSeasonalDeal()) {
        // Passes one level early: with SeasonalMinLevel 10, level 9 gets through and level 8 does
        // not. The quest and bundle level rules below still apply.
        if (level + 1 < row.SeasonalMinLevel)
            return false;
        // The window counts both its ends as inside. If only the end is unset, it compares as
        // MinValue and every later time is refused.
        const bool bothUnset = !IsSet(deal.SeasonalStartTime) && !IsSet(deal.SeasonalEndTime);
        if (!bothUnset && (now < deal.SeasonalStartTime || now > deal.SeasonalEndTime))
            return false;
    }
    // A deal whose trigger quest is found is settled inside this block. If there is no such quest,
    // the plain level rules below decide.
    if (const auto quest = _questService ? _questService->GetQuestRaw(row.TriggerQuestId) : nullptr) {
        if (quest->IsTimeLimitQuest() && quest->EndTime < Clock::Now())
            return false;
        // One level short is enough to pass here, which lets the download start ahead; the offer
        // itself still waits for the quest's reward.
        if (quest->RequiredLevel >= NeverLevel || level + 1 < quest->RequiredLevel || level + 1 < row.MinBundleLevel)
            return false;
        const auto played = _questService->GetQuest(row.TriggerQuestId);
        DownloadSpecialDeal(row.SpecialDealId);
        return played && played->IsRewarded();
    }
    // Exactly one level short only fetches. With MinBundleLevel 12, level 10 is refused without a
    // download, level 11 downloads and is refused, and level 12 is eligible.
    if (row.MinBundleLevel == level + 1) {
        DownloadSpecialDeal(row.SpecialDealId);
        return false;
    }
    if (level < row.MinBundleLevel)
        return false;
    DownloadSpecialDeal(row.SpecialDealId);
    return true;
}

void SpecialDealService::UpdateEligibleDeals()
{
    // Rebuilt from nothing each time, so deals that lost their eligibility since the last call
    // drop out.
    _eligibleDealPool.clear();
    const int level = _userDataService->UserData()->UserLevel;
    // The deals' rows that a first look creates are written in one commit.
    _userDataService->Atomically([&] {
        for (const auto& deal : _qoxaSpecialDealList)
            if (!IsActive(deal) && IsEligible(*deal, level))
                _eligibleDealPool.push_back(deal);
    });
}

void SpecialDealService::CreateActiveDeal(const Ptr<QoxaSpecialDeal>& deal)
{
    const DateTime now = GetCurrentTime();
    const auto record = deal->UserSpecialDeal();
    DateTime stop = now.AddSeconds(deal->TotalCountdownSeconds());
    // A seasonal deal does not outlast its season: started at 10:00 with 7200 seconds it would
    // stop at 12:00, but a season ending at 11:00 makes that 11:00.
    if (deal->IsSeasonalDeal() && IsSet(deal->SeasonalEndTime) && stop >= deal->SeasonalEndTime)
        stop = deal->SeasonalEndTime;
    // Through a take-back: saved alone, a write that failed left the record shown and running in memory, where its
    // next save or the next service's start found the deal running that the player had never seen.
    _userDataService->Atomically([&] {
        record->LastSeenDate = now;
        record->TotalSeen += 1;
        record->StopDateTime = stop;
        record->Save();
    });
    // Done after the record is written, so an exception from the write leaves ActiveDeals and
    // _nextTimeup unchanged. The front place makes this the deal the menu button shows.
    ActiveDeals.insert(ActiveDeals.begin(), deal);
    if (!IsSet(_nextTimeup) || _nextTimeup > stop)
        _nextTimeup = stop;
    // Raised once the list and _nextTimeup agree, because watchers read the front deal in
    // response.
    RaisePropertyChanged("ActiveDealCount");
    DownloadSpecialDeal(deal->SpecialDealId());
    QoxaGoogleAnalyticsService::Instance()->LogSpecialDealWithLevel("ShowDeal", deal->SpecialDealId(),
                                                                    _userDataService->UserData()->UserLevel);
}

bool SpecialDealService::IsDownloaded(const QoxaSpecialDeal& deal) const
{
    const auto bundles = GameServices::Bundles();
    if (bundles && bundles->IsSpecialDealDownloaded(deal.SpecialDealInfo))
        return true;
    // Without the bundle service's word, both pictures must exist; the thumbnail alone is not
    // enough.
    return ResourcesManager::Exists(deal.SpecialDealInfo->GetThumbnail()) &&
           ResourcesManager::Exists(deal.SpecialDealInfo->GetDealImage());
}

void SpecialDealService::DownloadSpecialDeal(int specialDealId)
{
    if (const auto bundles = GameServices::Bundles())
        bundles->DownloadSpecialDeal(specialDealId, {});
}

void SpecialDealService::OnStartSession()
{
    // Fills the pool that the lines below pick from, and requests downloads on the way, so a deal
    // whose pictures are missing now may be ready at a later session.
    UpdateEligibleDeals();
    std::vector<Ptr<QoxaSpecialDeal>> ready;
    std::ranges::copy_if(_eligibleDealPool, std::back_inserter(ready),
                         [this](const auto& deal) { return IsDownloaded(*deal); });
    // At most one deal is started here, drawn at random from those with their pictures present.
    if (!ready.empty())
        CreateActiveDeal(Random::Shared().Pick(ready));
    // Runs after the new deal is added, so its stop is matched to the season as well.
    UpdateSessionDealsEndtime();
    const auto game = GameController::Instance();
    const auto bundles = GameServices::Bundles();
    if (game && game->ShowAllDealEarlyForReview &&
        ((bundles && bundles->UseNewBundleUpdateService()) || _userDataService->UserData()->UserLevel > 3))
        CheatUnlockAllDeal(false, game->UnlockEarlyDealIds);
}

void SpecialDealService::UpdateSessionDealsEndtime()
{
    try {
        for (const auto& deal : ActiveDeals) {
            const auto record = deal->UserSpecialDeal();
            if (deal->IsSeasonalDeal() && IsSet(deal->SeasonalEndTime) &&
                deal->SeasonalEndTime != record->StopDateTime.Get()) {
                // The season's end replaces the stop in either direction, so a seasonal deal that
                // began with a shorter countdown then runs to the end of its season.
                record->StopDateTime = deal->SeasonalEndTime;
                record->Save();
            }
        }
    } catch (const std::exception& error) {
        // A failure ends the loop, and the deals after it keep their stops; _nextTimeup is still
        // recomputed from whatever the records now hold.
        Log::Exception(error);
    }
    ReleaseNextTimeup();
}

void SpecialDealService::StartTriggeredDeals(const std::vector<Ptr<QoxaSpecialDeal>>& deals)
{
    if (deals.empty())
        return;
    // Needed first, because the quest or level that led here may just have changed which deals are
    // eligible.
    UpdateEligibleDeals();
    bool started = false;
    for (const auto& deal : deals)
        if (std::ranges::find(_eligibleDealPool, deal) != _eligibleDealPool.end() && !IsActive(deal)) {
            // Starts without asking IsDownloaded, unlike the session start. The IsActive test
            // above also stops a deal listed twice from starting twice.
            CreateActiveDeal(deal);
            started = true;
        }
    const auto game = GameController::Instance();
    // Queued once after the loop, however many deals have started.
    if (started && game && game->QueuePopupService)
        game->QueuePopupService->EnqueuePopupState(QueuePopupState::SpecialDeal);
}

void SpecialDealService::OnQuestComplete(int questId)
{
    // The quest must already count as rewarded, since IsEligible refuses its deals until then.
    StartTriggeredDeals(GetSpecialDealsByQuestId(questId));
}

// Only deals whose MinBundleLevel equals the new level are tried. The user's stored level must be
// raised before this call: IsEligible reads it from the user data, and at 11 it would still refuse
// a deal for level 12.
void SpecialDealService::OnLevelUp(int level)
{
    std::vector<Ptr<QoxaSpecialDeal>> deals;
    std::ranges::copy_if(_qoxaSpecialDealList, std::back_inserter(deals),
                         [level](const auto& deal) { return deal->SpecialDealInfo->MinBundleLevel == level; });
    StartTriggeredDeals(deals);
}

void SpecialDealService::UpdateActiveDeals()
{
    const DateTime now = GetCurrentTime();
    // A deal goes at the very moment of its stop, which agrees with InitActiveDeals, where a
    // running deal's stop must lie after now.
    const auto removed = std::erase_if(ActiveDeals, [now](const auto& deal) {
        const auto record = deal->UserSpecialDeal();
        return record->BoughtQty >= 1 || now >= record->StopDateTime.Get();
    });
    if (removed > 0)
        RaisePropertyChanged("ActiveDealCount");
    // Otherwise _nextTimeup could stay in the past, and each CheckDealStatus would scan the list
    // again.
    ReleaseNextTimeup();
}

void SpecialDealService::ReleaseNextTimeup()
{
    // Cleared first because the old minimum may belong to a deal that has left. With no active
    // deals it stays unset, and CheckDealStatus does nothing.
    _nextTimeup = DateTime::MinValue();
    for (const auto& deal : ActiveDeals)
        if (const DateTime stop = deal->UserSpecialDeal()->StopDateTime; !IsSet(_nextTimeup) || stop < _nextTimeup)
            _nextTimeup = stop;
}

void SpecialDealService::CheckDealStatus()
{
    if (IsSet(_nextTimeup) && _nextTimeup <= GetCurrentTime())
        UpdateActiveDeals();
}

bool SpecialDealService::IsActiveDeal(int dealId) const
{
    return std::ranges::any_of(ActiveDeals, [dealId](const auto& deal) { return deal->SpecialDealId() == dealId; });
}

bool SpecialDealService::MoveActiveDealToTop(const Ptr<DB::SpecialDeal>& specialDeal)
{
    if (!specialDeal)
        return false;
    const auto found = std::ranges::find(ActiveDeals, specialDeal->SpecialDealId, &QoxaSpecialDeal::SpecialDealId);
    if (found == ActiveDeals.end())
        return false;
    // Copied out before the erase, which invalidates the iterator. ActiveDealCount is not raised,
    // so its watchers do not hear of the new order.
    const auto deal = *found;
    ActiveDeals.erase(found);
    ActiveDeals.insert(ActiveDeals.begin(), deal);
    return true;
}

Ptr<QoxaSpecialDeal> SpecialDealService::GetNextDeal(const Ptr<QoxaSpecialDeal>& currentDeal, bool isNextDeal) const
{
    if (!isNextDeal)
        return GetPreviousDeal(currentDeal);
    if (ActiveDeals.empty())
        return nullptr;
    // Wraps at the end: of three deals, position 2 leads to 3 % 3 = 0. A deal no longer in the
    // list has position -1 and so leads to the first.
    return ActiveDeals.at((PositionOf(currentDeal) + 1) % ActiveDealCount());
}

Ptr<QoxaSpecialDeal> SpecialDealService::GetPreviousDeal(const Ptr<QoxaSpecialDeal>& currentDeal) const
{
    if (ActiveDeals.empty())
        return nullptr;
    // Wrapped into the list, so that the step back from the first deal reaches the last rather than stay put.
    const int count = ActiveDealCount();
    // The count is added because % keeps the sign in C++: from position 0 of three, -1 % 3 is -1,
    // and adding 3 gives 2.
    return ActiveDeals.at(((PositionOf(currentDeal) - 1) % count + count) % count);
}

int SpecialDealService::PositionOf(const Ptr<QoxaSpecialDeal>& deal) const
{
    const auto found = std::ranges::find(ActiveDeals, deal);
    return found == ActiveDeals.end() ? -1 : static_cast<int>(found - ActiveDeals.begin());
}

Ptr<QoxaSpecialDeal> SpecialDealService::GetSpecialDealByQuestId(int questId) const
{
    // Returns the first match in list order; several deals may share a quest, and
    // GetSpecialDealsByQuestId returns them all.
    const auto found = std::ranges::find(_qoxaSpecialDealList, questId, &QoxaSpecialDeal::TriggerQuestId);
    return found == _qoxaSpecialDealList.end() ? nullptr : *found;
}

std::vector<Ptr<QoxaSpecialDeal>> SpecialDealService::GetSpecialDealsByQuestId(int questId) const
{
    std::vector<Ptr<QoxaSpecialDeal>> deals;
    std::ranges::copy_if(_qoxaSpecialDealList, std::back_inserter(deals),
                         [questId](const auto& deal) { return deal->TriggerQuestId() == questId; });
    return deals;
}

std::vector<int> SpecialDealService::GetBoughtOrSeenSepcialDeals() const
{
    std::vector<int> ids;
    const DateTime now = Clock::Now();
    for (const auto& deal : _qoxaSpecialDealList) {
        // Tested before the record is fetched, so that listing does not create one. Without a
        // record, only a seasonal deal whose end is still ahead is listed.
        if (!_userDataService->IsUserSpecialDeal(deal->SpecialDealId())) {
            if (deal->IsSeasonalDeal() && deal->SeasonalEndTime > now)
                ids.push_back(deal->SpecialDealId());
            continue;
        }
        const auto record = deal->UserSpecialDeal();
        // Only the season's end is compared, so a season that has not begun yet counts too.
        if (record->BoughtQty > 0 || (deal->IsSeasonalDeal() && deal->SeasonalEndTime > now) || record->TotalSeen > 0)
            ids.push_back(deal->SpecialDealId());
    }
    return ids;
}

// What has been shown

const std::vector<int>& SpecialDealService::ShowDealIdList()
{
    // Read once and then served from memory; an empty stored list also counts as read.
    if (!_showDealIdList)
        _showDealIdList = ReadIds(ShowDealListKey);
    return *_showDealIdList;
}

void SpecialDealService::AddShowDealId(int dealId)
{
    // Called for its loading: the optional must hold a list before it is dereferenced below.
    ShowDealIdList();
    if (std::ranges::find(*_showDealIdList, dealId) == _showDealIdList->end())
        _showDealIdList->push_back(dealId);
}

// Adding an id changes only the list in memory, so this must follow for the id to last beyond the
// session.
void SpecialDealService::SaveShowDealIdList()
{
    WriteIds(ShowDealListKey, ShowDealIdList());
}

const std::vector<int>& SpecialDealService::ShowDealIconIdList()
{
    if (!_showDealIconIdList)
        _showDealIconIdList = ReadIds(ShowDealIconListKey);
    return *_showDealIconIdList;
}

void SpecialDealService::AddShowDealIconId(int dealId)
{
    // Loads the list first, as in AddShowDealId; an id already present is not added again.
    ShowDealIconIdList();
    if (std::ranges::find(*_showDealIconIdList, dealId) == _showDealIconIdList->end())
        _showDealIconIdList->push_back(dealId);
}

void SpecialDealService::SaveShowDealIconIdList()
{
    WriteIds(ShowDealIconListKey, ShowDealIconIdList());
}

// Early unlock

void SpecialDealService::Unlock(bool showInactive, const std::vector<int>& ids, bool onlyFirst, int onlyId)
{
    // With onlyFirst, the deals before onlyId are skipped, and the loop ends after that deal
    // whether or not it was unlocked.
    for (const auto& deal : _qoxaSpecialDealList) {
        if (onlyFirst && deal->SpecialDealId() != onlyId)
            continue;
        const bool isBought = deal->UserSpecialDeal()->BoughtQty > 0;
        // An empty list of ids puts no limit on the deals.
        const bool isListed = ids.empty() || std::ranges::find(ids, deal->SpecialDealId()) != ids.end();
        const bool isEligible = std::ranges::find(_eligibleDealPool, deal) != _eligibleDealPool.end();
        // Bought deals pass only with showInactive. The level, season and quest rules are not
        // asked, but a deal already in the pool is passed over.
        if (!(isBought && !showInactive) && isListed && !isEligible) {
            _eligibleDealPool.push_back(deal);
            if (!IsActive(deal))
                CreateActiveDeal(deal);
        }
        if (onlyFirst)
            return;
    }
}

void SpecialDealService::CheatUnlockAllDeal(bool showInactive, const std::vector<int>& onlyUnlockEarlyDealIds)
{
    // The last argument has no effect here, as onlyId is read only when onlyFirst is true.
    Unlock(showInactive, onlyUnlockEarlyDealIds, false, 0);
}

void SpecialDealService::CheatUnlockDeal(bool showInactive, const std::vector<int>& onlyUnlockEarlyDealIds)
{
    const auto game = GameController::Instance();
    Unlock(showInactive, onlyUnlockEarlyDealIds, true, game ? game->CheatUnlockDealId : 0);
}

}
