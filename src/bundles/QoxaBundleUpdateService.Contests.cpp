/*
 * Picks the contest bundles to fetch and hands their tags to one of two download paths. Where
 * `UseNewBundleUpdateService()` is consulted and holds, tags go to `DownloadBundleByTag` with a
 * `NewBundleProgress` record; otherwise the walk is queued through `OnLowPool` and ends in
 * `StartWithHandlers`, which hooks handlers to the library's progress object. Contest lists are
 * gathered before work is queued, so a queued walk uses its own captured list. Progress objects
 * under watch sit in `_state->ProgressList`, which `ProgressMutex` guards.
 */
#include "bundles/QoxaBundleUpdateService.State.h"

#include "bundles/MainThreadPost.h"
#include "bundles/progress/BundleDownloadProgress.h"
#include "data/catalogue/Item.h"
#include "data/contests/Contest.h"
#include "features/contests/ContestService.h"
#include "foundation/threading/ThreadService.h"
#include "net/HttpRequest.h"
#include "player/GameServices.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "services/analytics/UserStatLogger.h"

namespace Korrin::Services {

using Vessa::WebService::IStateAndProgress;

namespace {

using Contests = std::vector<Ptr<DB::Contest>>;

// A run of a contest that comes back has the files of its row.
std::string BackgroundTag(int contestId)
{
    return fmt::format("contest-bg-{}", RowIdOf(contestId));
}

std::string ItemTag(int contestId)
{
    return fmt::format("contest-item-{}", RowIdOf(contestId));
}

std::string ThumbnailTag(int contestId)
{
    return fmt::format("contest-item-thumbnails-{}", RowIdOf(contestId));
}

// For a contest whose row id is 12 this gives contest-bg-12, contest-item-12 and
// contest-item-thumbnails-12. `StartMissingTags` starts them in this order.
std::vector<std::string> AllTags(int contestId)
{
    return {BackgroundTag(contestId), ItemTag(contestId), ThumbnailTag(contestId)};
}

// The caller names the list by a member pointer. A missing contest service reads as an empty list,
// so callers can loop without a null check.
Contests Listed(Contests (ContestService::*list)())
{
    const auto contests = GameServices::Contests();
    return contests ? ((*contests).*list)() : Contests{};
}

Ptr<DB::Item> RewardItem(const DB::Contest& contest)
{
    const auto player = ::UserDataService::Instance();
    return player ? player->GetItem(contest.RewardGreatValue) : nullptr;
}

}

// Walks the player's own contest dictionary and looks at item and thumbnail tags; backgrounds are
// left out. Without a contest service the result is empty, just as when nothing is missing. Two
// runs that share a row can put the same tag in twice.
QoxaBundleUpdateService::Names QoxaBundleUpdateService::MissingContestTags()
{
    const auto service = GameServices::Contests();
    if (!service) {
        Log::Info("No contest data!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
        return {};
    }
    const auto& known = AllBundleTags();
    Names tags;
    for (const auto& [contestId, entry] : service->UserContestDictionary())
        for (const auto& tag : {ItemTag(contestId), ThumbnailTag(contestId)})
            if (std::ranges::find(known, tag) != known.end() && !IsBundleExist(tag))
                tags.push_back(tag);
    return tags;
}

/// The finished contests come latest first; a recovery takes the reward items of the latest 21.
QoxaBundleUpdateService::Names QoxaBundleUpdateService::FinishedContestItemTags() const
{
    constexpr size_t Latest = 21;
    Names tags;
    // The size is tested before each contest is looked at, so the result never passes 21 tags. A
    // shared row does not use up a place: if two of the first 22 contests share one, it takes all
    // 22 to fill the list. Whether a tag is in the catalogue or on the device is not checked here.
    for (const auto& contest : Listed(&ContestService::AllFinishContestList)) {
        if (tags.size() >= Latest)
            break;
        // The runs of a contest that comes back share their row's files.
        if (const std::string tag = ItemTag(contest->ContestId); std::ranges::find(tags, tag) == tags.end())
            tags.push_back(tag);
    }
    return tags;
}

/// The older updater's work runs on the low pool, at the lowest priority.
void QoxaBundleUpdateService::OnLowPool(Action work)
{
    STP().Queue(std::move(work));
}

/// Tags that the catalogue knows and that are not on the device yet; gives how many were started.
int QoxaBundleUpdateService::StartMissingTags(const Names& tags, bool reportsCompletion)
{
    const auto& known = AllBundleTags();
    int started = 0;
    for (const auto& tag : tags) {
        // The catalogue is asked first, so `IsBundleExist` hears only of tags the catalogue knows.
        if (std::ranges::find(known, tag) == known.end() || IsBundleExist(tag))
            continue;
        StartWithHandlers(tag, reportsCompletion);
        // The count matters to `DownloadVotableContests`, which charges a contest against its
        // limit only when something was started for it.
        ++started;
    }
    return started;
}

/// Starts the tag, and has its failure reach the game's alert and the retry. The handlers are in place before the
/// download starts, so that a download that ends at once is heard too.
void QoxaBundleUpdateService::StartWithHandlers(const std::string& tag, bool reportsCompletion)
{
    // Without a library there is no progress object to hook, so the tag is started bare: no
    // handlers, no statistics entry and no watch.
    const auto library = _state->Library;
    if (!library)
        return StartDownloadBundle(tag);
    const auto progress = library->GetBundleDownloadProgress({tag});
    // The callback member is tested when the event fires and not when the handler is added, so a
    // callback set after the start is still heard.
    if (reportsCompletion)
        progress->OnComplete.Add(this, [this](IStateAndProgress& done) {
            if (OnDownloadBundleCompleteCallback)
                OnDownloadBundleCompleteCallback(done);
        });
    progress->OnError.Add(this, [this](IStateAndProgress& failed) {
        if (OnDownloadBundleErrorCallback)
            OnDownloadBundleErrorCallback(failed);
    });
    // The retry is a handler of its own, so it does not depend on an alert callback being set.
    progress->OnError.Add(this, &QoxaBundleUpdateService::RetryDownloadBundle);
    StartDownloadBundle(tag);
    RecordDownloadBundle(tag, progress);
}

// One counter serves all tags together. `fetch_add` gives the value before the increment, so the
// counts 0 to 19 pass and the call that reads 20 gives up. The state and the library are tested
// first, so a call that could not retry does not use up an attempt. The retry wakes the library's
// background download as a whole and does not name the tag that failed.
void QoxaBundleUpdateService::RetryDownloadBundle(IStateAndProgress& progress)
{
    if (progress.State() != Vessa::WebService::ProgressState::Error || !_state->Library)
        return;
    if (_state->RetryCount.fetch_add(1) >= 20)
        return;
    _state->Library->ActivateBackgroundDownload();
}

/// The tag joins the player's record of the bundles asked for, and its progress is watched from its start to its
/// completion.
void QoxaBundleUpdateService::RecordDownloadBundle(const std::string& tag,
                                                   const Ptr<Vessa::WebService::BundleDownloadProgress>& progress)
{
    Log::Info("Downloading bundle {}", tag);
    // The player's statistics belong to the main thread.
    MainThreadPost::Later([tag] {
        const auto player = ::UserDataService::Instance();
        const auto stats = player ? player->UserStatLogger() : nullptr;
        if (!stats)
            return;
        // `tags` is a copy, so the grown list has to be assigned back as a whole. A tag already
        // listed leaves the statistics untouched.
        auto tags = stats->DownloadingBundles.Get();
        if (std::ranges::find(tags, tag) != tags.end())
            return;
        tags.push_back(tag);
        stats->DownloadingBundles = tags;
    });
    WatchDownload(progress);
}

void QoxaBundleUpdateService::WatchDownload(const Ptr<Vessa::WebService::BundleDownloadProgress>& progress)
{
    // The handlers live in the progress object's own events. A strong pointer captured there would
    // make the object keep itself alive, hence the weak one.
    const WeakPtr<Vessa::WebService::BundleDownloadProgress> watched = progress;
    progress->OnStart.Add(this, [this, watched](IStateAndProgress& started) {
        const auto held = watched.lock();
        if (!held || started.State() == Vessa::WebService::ProgressState::Error)
            return;
        // Handlers may run on different threads, so the search and the insertion share one lock. A
        // download watched twice is listed once. From here on the list holds the object strongly,
        // until its completion takes it out.
        const std::lock_guard lock(_state->ProgressMutex);
        if (std::ranges::find(_state->ProgressList, held) == _state->ProgressList.end())
            _state->ProgressList.push_back(held);
    });
    progress->OnComplete.Add(this, [this, watched](IStateAndProgress&) {
        // An expired pointer gives null here, which matches no entry, because the start handler
        // adds only pointers it could lock.
        const auto held = watched.lock();
        const std::lock_guard lock(_state->ProgressMutex);
        std::erase(_state->ProgressList, held);
    });
}

std::vector<Ptr<Vessa::WebService::BundleDownloadProgress>> QoxaBundleUpdateService::ProgressList() const
{
    // The copy lets the caller walk the list without the lock while handlers go on changing it.
    const std::lock_guard lock(_state->ProgressMutex);
    return _state->ProgressList;
}

// Null is accepted, so `CheatDownloadContest` can pass on its lookup unchecked. The older path
// asks for all three tags; the newer one asks for the background and the item, and leaves the
// thumbnails out.
void QoxaBundleUpdateService::DownloadContest(const Ptr<DB::Contest>& contest)
{
    if (!contest)
        return;
    // The id is copied out so that the queued work needs only a number and does not touch the row.
    const int id = contest->ContestId;
    if (!UseNewBundleUpdateService())
        return OnLowPool(Weak(this, [this, id] { StartMissingTags(AllTags(id)); }));
    for (const auto& tag : {BackgroundTag(id), ItemTag(id)})
        if (!IsTagDownloaded(tag))
            DownloadBundleByTag(tag, New<NewBundleProgress>());
}

void QoxaBundleUpdateService::DownloadContestItem(int contestId)
{
    // Takes the low pool in both modes. The `true` makes each completion reach
    // `OnDownloadBundleCompleteCallback`, which `DownloadContest` does not ask for.
    OnLowPool(Weak(this, [this, contestId] { StartMissingTags(AllTags(contestId), true); }));
}

/// The contests with the fewest votes come first; on the back office it stops after ten.
void QoxaBundleUpdateService::DownloadVotableContests(int limit)
{
    // This replaces whatever limit the caller passed, even 0, which elsewhere means no limit.
    if (Vessa::Net::HttpRequest::CurrentLoadLocation == Vessa::Net::LoadLocation::VessaACP)
        limit = 10;
    Contests contests = Listed(&ContestService::GetVoteList);
    // The stable sort keeps the listed order among contests with equal counts.
    std::ranges::stable_sort(contests, {}, [](const auto& contest) { return contest->AverageVotedCount; });
    if (!UseNewBundleUpdateService())
        return OnLowPool(Weak(this, [this, contests, limit] {
            int count = 0;
            for (const auto& contest : contests) {
                // The two paths count differently. With a limit of 2 and contests A, B and C,
                // where A is already on the device, this path starts B and C, because A starts
                // nothing.
                if (StartMissingTags(AllTags(contest->ContestId)) > 0)
                    ++count;
                if (limit > 0 && count >= limit)
                    return;
            }
        }));
    int count = 0;
    for (const auto& contest : contests) {
        DownloadContest(contest);
        // Here a contest counts as soon as it has been handled: with A already on the device and a
        // limit of 2, the walk ends after A and B.
        if (limit > 0 && ++count >= limit)
            return;
    }
}

void QoxaBundleUpdateService::DownloadAllEnterableContests()
{
    const auto contests = GameServices::Contests();
    for (const auto& contest : contests ? contests->GetEnterList(-1) : Contests{})
        DownloadContest(contest);
}

/// Counts the contests that needed something; a limit of 0 handles one contest.
void QoxaBundleUpdateService::DownloadFinishedContestAssets(int limit)
{
    const Contests contests = Listed(&ContestService::AllFinishContestList);
    // One walk serves both modes. It holds the contests by value, so it can run on the pool after
    // this method has returned.
    const auto walk = [this, contests, limit](bool isNewer) {
        int count = 0;
        for (const auto& contest : contests) {
            const auto item = RewardItem(*contest);
            const bool itemExists = IsItemExist(item);
            const std::string itemTag = ItemTag(contest->ContestId);
            const std::string thumbnailTag = ThumbnailTag(contest->ContestId);
            bool requested = false;
            if (isNewer) {
                // A missing reward item forces both tags to be asked for again, even when they
                // count as downloaded.
                if (!itemExists || !IsTagDownloaded(itemTag)) {
                    DownloadBundleByTag(itemTag, New<NewBundleProgress>());
                    requested = true;
                }
                if (!itemExists || !IsTagDownloaded(thumbnailTag)) {
                    DownloadBundleByTag(thumbnailTag, New<NewBundleProgress>());
                    requested = true;
                }
            } else if (!itemExists) {
                // The older path goes by the reward item alone: if it is there, neither tag is
                // looked at; if not, both are started as far as the catalogue knows them.
                const auto& known = AllBundleTags();
                for (const auto& tag : {itemTag, thumbnailTag})
                    if (std::ranges::find(known, tag) != known.end()) {
                        StartWithHandlers(tag, false);
                        requested = true;
                    }
            }
            if (requested)
                ++count;
            // Tested after each contest, so contests that needed nothing are passed over for free:
            // with a limit of 1 the walk goes on until the first one that requests something.
            if (count >= limit)
                return;
        }
    };
    if (UseNewBundleUpdateService())
        return walk(true);
    OnLowPool(Weak(this, [walk] { walk(false); }));
}

/// The finished contests that the player entered, or whose reward the player owns.
void QoxaBundleUpdateService::DownloadJoinedFinishContestAssets()
{
    const auto service = GameServices::Contests();
    if (!service)
        return;
    const Contests joined = service->JoinedFinishContest();
    const auto player = ::UserDataService::Instance();
    Contests chosen;
    for (const auto& contest : service->AllFinishContestList()) {
        // Matched by contest id. The player's own row is preferred to the one from the full list,
        // and the `else` below keeps a contest that is both joined and rewarded from being chosen
        // twice.
        const auto entry =
            std::ranges::find(joined, contest->ContestId, [](const auto& row) { return row->ContestId; });
        if (entry != joined.end())
            chosen.push_back(*entry);
        else if (player && player->HasUserUnlockItem(UnlockTypeEnum::Item, contest->RewardGreatValue))
            chosen.push_back(contest);
    }
    if (UseNewBundleUpdateService()) {
        for (const auto& contest : chosen) {
            IsItemExist(RewardItem(*contest));
            DownloadBundleByTag(ItemTag(contest->ContestId), New<NewBundleProgress>());
            DownloadBundleByTag(ThumbnailTag(contest->ContestId), New<NewBundleProgress>());
        }
        return;
    }
    OnLowPool(Weak(this, [this, chosen] {
        const auto& known = AllBundleTags();
        for (const auto& contest : chosen) {
            // An item already there spares both of its tags here, while the newer path above asks
            // for them regardless.
            if (IsItemExist(RewardItem(*contest)))
                continue;
            for (const auto& tag : {ItemTag(contest->ContestId), ThumbnailTag(contest->ContestId)})
                if (std::ranges::find(known, tag) != known.end())
                    StartWithHandlers(tag, false);
        }
    }));
}

// Uses the low pool in both modes. The list is taken before queueing, so contests added later are
// not part of this walk.
void QoxaBundleUpdateService::DownloadAllFurtureContests()
{
    const Contests contests = Listed(&ContestService::GetAllFurtureContestsList);
    OnLowPool(Weak(this, [this, contests] {
        for (const auto& contest : contests)
            StartMissingTags(AllTags(contest->ContestId));
    }));
}

void QoxaBundleUpdateService::DownloadAllContestItems()
{
    for (const auto& contest : Listed(&ContestService::GetCheatAllContestList))
        DownloadContestItem(contest->ContestId);
}

void QoxaBundleUpdateService::DownloadPriorityContests()
{
    const auto fetch = [this](const Ptr<DB::Contest>& contest) {
        const int id = contest->ContestId;
        // The rows belong to the main thread; the records complete on the download workers.
        const auto background = New<NewBundleProgress>();
        background->OnComplete = [contest] {
            MainThreadPost::Later([contest] { contest->IsContestBGDownloaded = true; });
        };
        // The tag is asked for without testing `IsTagDownloaded` first; the row's flag is set by
        // the record's completion.
        DownloadBundleByTag(BackgroundTag(id), background);
        const auto item = New<NewBundleProgress>();
        item->OnComplete = [contest] { MainThreadPost::Later([contest] { contest->_IsContestDownloaded = true; }); };
        DownloadBundleByTag(ItemTag(id), item);
    };
    const size_t limit = Vessa::Net::HttpRequest::CurrentLoadLocation == Vessa::Net::LoadLocation::VessaACP ? 10 : 2;
    const auto service = GameServices::Contests();
    if (!service)
        return;
    for (const auto& contest : service->GetEnterList(-1))
        if (contest)
            fetch(contest);
    Contests votable = service->GetVoteList();
    // Nulls have to go before the sort, whose projection reads each row.
    std::erase(votable, nullptr);
    std::ranges::stable_sort(votable, {}, [](const auto& contest) { return contest->AverageVotedCount; });
    // The test matters: `resize` on a shorter list would grow it with null contests, which `fetch`
    // would then read. Five votable contests with a limit of 2 leave the two with the lowest
    // counts; a single one stays as it is.
    if (votable.size() > limit)
        votable.resize(limit);
    for (const auto& contest : votable)
        fetch(contest);
}

void QoxaBundleUpdateService::DownloadPriorityFinishedContests()
{
    constexpr int Limit = 20;
    const auto service = GameServices::Contests();
    if (!service)
        return;
    int requested = 0;
    for (const auto& contest : service->AllFinishContestList()) {
        if (!contest)
            continue;
        const int id = contest->ContestId;
        if (!IsTagDownloaded(ItemTag(id))) {
            const auto item = New<NewBundleProgress>();
            item->OnComplete = [contest] {
                MainThreadPost::Later([contest] { contest->_IsContestDownloaded = true; });
            };
            DownloadBundleByTag(ItemTag(id), item);
            // Only requests count towards the limit, so contests already on the device do not
            // shorten the walk.
            if (++requested >= Limit)
                return;
        } else if (const auto known = service->DownloadedContestId(); std::ranges::find(known, id) == known.end()) {
            // The files are there but the service does not list the contest yet, so it is entered
            // now instead of being fetched.
            service->AddDownloadedContestId(id);
        }
    }
}

void QoxaBundleUpdateService::CheatDownloadContest(int contestId)
{
    if (const auto contests = GameServices::Contests())
        DownloadContest(contests->GetContest(contestId));
}

}
