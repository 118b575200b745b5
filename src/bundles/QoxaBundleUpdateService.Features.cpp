/*
 * Fetches the bundles of features outside the contests: boutiques, levels, deals, mystery sets,
 * items, outfits, and single files that are missing or damaged. `DownloadBundlePriority_new` and
 * `DownloadBundlePriority` set the order of requests for the newer and the older updater. The
 * newer path passes tags or file names along with a `NewBundleProgress` record that carries the
 * callbacks; the older one hooks handlers to the library's progress objects.
 * `NewBundleDownloadProgressDictLock` guards the bookkeeping of missing files and `DictLock` the
 * levels known as downloaded, while player statistics are posted to the main thread.
 */
#include "bundles/QoxaBundleUpdateService.State.h"

#include "bundles/MainThreadPost.h"
#include "bundles/NewBundleUpdateService.h"
#include "bundles/progress/BundleDownloadProgress.h"
#include "bundles/update/BundleUpdateServiceDebugLogger.h"
#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/catalogue/Item.h"
#include "data/economy/SpecialDeal.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/user/UserData.h"
#include "foundation/threading/ThreadService.h"
#include "foundation/time/GameTime.h"
#include "kits/binding/ServiceContainer.h"
#include "net/HttpRequest.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/io/Path.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/UserStatLogger.h"
#include "social/UserProfile.h"

namespace Korrin::Services {

using Vessa::WebService::IStateAndProgress;

namespace {

// Compared with the name as the caller gave it, before `DownloadMissingFile` turns ":" into "/",
// so an entry has to be spelled the way callers spell it.
const std::set<std::string> IgnoredFileNames = {"furniture_type_expand",
                                                "Images/2x/Brand/collection_wall_street_small.png"};

}

/// The callback runs on the main thread once every tag is there, and once for each failure of a file, so that a
/// caller cannot tell the two apart: it asks the tags again (`GetDownloadedBoutiqueProgress`).
void QoxaBundleUpdateService::ForceDownloadBoutiqueBundle(int level, Action callback)
{
    const auto player = ::UserDataService::Instance();
    Names tags;
    if (player)
        for (const auto& boutique : player->BoutiqueList()) {
            // A boutique is fetched from its unlock level on: with level 5, one that unlocks at 5
            // is taken and one that unlocks at 6 is not.
            if (boutique->UnlockLevel > level)
                continue;
            // An end time equal to `MinValue` means the boutique has no end. Any later time that
            // already lies in the past drops it.
            if (boutique->EndTime > DateTime::MinValue() && boutique->EndTime < Clock::Now())
                continue;
            tags.push_back(fmt::format("shop-{}", boutique->BoutiqueId));
        }
    // With nothing to fetch, no record would ever complete, so the callback is called right here,
    // on the caller's own thread and before this method returns.
    if (tags.empty()) {
        if (callback)
            callback();
        return;
    }
    const auto record = New<NewBundleProgress>();
    if (callback) {
        record->OnComplete = [callback] { MainThreadPost::Later(callback); };
        record->OnError = [callback] { MainThreadPost::Later(callback); };
    }
    // The tags and the record are captured by value, because the thread outlives this call.
    Vessa::Threading::ThreadService::StartThread(
        Weak(this, [this, tags, record] { DownloadBundleByTags(tags, record); }), WorkItemPriority::Lowest);
}

// Calls are made in order of urgency: shops, seasonal and daily bundles, contests, the levels from
// the current one upwards, then the lower levels, and finished contests last.
void QoxaBundleUpdateService::DownloadBundlePriority_new(int level)
{
    ForceDownloadBoutiqueBundle(level, {});
    DownloadBundleByTag("seasonal");
    // The daily specials of the day the game started on and of the three days after it.
    const DateTime start = Vessa::GameTime::StartGameServerTime();
    for (int day = 0; day < 4; ++day)
        DownloadBundleByTag("daily_item_" + start.AddDays(day).ToString("yyyyMMdd"));
    DownloadPriorityContests();
    // The reach is read again for each level: the player may level up meanwhile.
    for (int next = level; next <= LevelReach(); ++next)
        DownloadBundleByTag(fmt::format("level-{}", next));
    // With level 5 and a reach of 7, the loop above asks for 5, 6 and 7, and this one for 5, 4, 3,
    // 2 and 1, so the levels nearest to the player come first.
    for (int below = level; below >= 1; --below)
        DownloadLevelBundle(below);
    DownloadPriorityFinishedContests();
}

void QoxaBundleUpdateService::DownloadBundlePriority_Threaded(int level)
{
    // The whole sequence is posted, since it reads player and contest data that belong to the main
    // thread.
    MainThreadPost::Later(Weak(this, [this, level] { DownloadBundlePriority_new(level); }));
}

// The older updater's counterpart of `DownloadBundlePriority_new`; it does nothing in the newer
// mode. At level 5, level 6 is queued ahead of the enterable contests, and level 7 up to the reach
// after them.
void QoxaBundleUpdateService::DownloadBundlePriority(int level)
{
    if (UseNewBundleUpdateService())
        return;
    // Here 0 means no limit, unlike in `DownloadFinishedContestAssets`, where it would stop after
    // one contest.
    DownloadVotableContests(0);
    DownloadLevelBundle(level + 1);
    DownloadAllEnterableContests();
    DownloadLevelBundleLevelUp(level + 2);
    DownloadJoinedFinishContestAssets();
    DownloadFinishedContestAssets(20);
}

// The highest level worth fetching ahead. Without player data it is 0, so the upward loops, which
// start at the level they are given, do nothing for level 1 and above.
int QoxaBundleUpdateService::LevelReach()
{
    const auto player = ::UserDataService::Instance();
    return player ? player->UserData()->UserLevel + GameController::BundleDownloadLevel : 0;
}

void QoxaBundleUpdateService::DownloadLevelBundle(int level)
{
    if (!UseNewBundleUpdateService())
        return OnLowPool(Weak(this, [this, level] { DownloadLevelTag(level); }));
    // A level that shipped is asked for too: what a newer version changed of it is fetched. The level is known as
    // downloaded when it is next asked after, which counts it among the player's statistics then.
    const auto record = New<NewBundleProgress>();
    OnBundlePool(Weak(this, [this, level, record] { DownloadBundleByTag(fmt::format("level-{}", level), record); }));
}

// The older updater's way for one level. It leaves early when the level is remembered, when the
// catalogue does not know its tag, or when the bundle is already on the device.
void QoxaBundleUpdateService::DownloadLevelTag(int level)
{
    {
        // The lock covers only this lookup; the catalogue and download work below runs without it.
        const std::lock_guard lock(_state->DictLock);
        if (_state->IsLevelBundleDownloadedDict.contains(level))
            return;
    }
    const std::string tag = fmt::format("level-{}", level);
    const auto& known = AllBundleTags();
    if (std::ranges::find(known, tag) == known.end())
        return;
    // On the device but not remembered yet: recording it lets the next call stop at the first
    // test.
    if (IsBundleExist(tag))
        return RememberLevel(level);
    const auto library = _state->Library;
    if (!library)
        return;
    StartDownloadBundle(tag);
    const auto progress = library->GetBundleDownloadProgress({tag});
    progress->OnError.Add(this, &QoxaBundleUpdateService::OnBundleError);
    progress->OnError.Add(this, [this](IStateAndProgress& failed) {
        if (OnDownloadBundleErrorCallback)
            OnDownloadBundleErrorCallback(failed);
    });
    progress->OnError.Add(this, &QoxaBundleUpdateService::RetryDownloadBundle);
    progress->OnComplete.Add(this, [this, level](IStateAndProgress& done) {
        // Only a progress that really reached `Complete` marks the level as downloaded.
        if (done.State() != Vessa::WebService::ProgressState::Complete)
            return;
        RememberLevel(level);
        // The player's statistics belong to the main thread.
        MainThreadPost::Later([level] {
            const auto player = ::UserDataService::Instance();
            const auto stats = player ? player->UserStatLogger() : nullptr;
            // The statistic only rises here. Levels can finish out of order: if 7 completes before
            // 5, it stays at 7.
            if (stats && stats->CurrentBundleLevel.Get() < level)
                stats->CurrentBundleLevel = level;
        });
    });
    RecordDownloadBundle(tag, progress);
}

void QoxaBundleUpdateService::OnBundleError(IStateAndProgress& progress)
{
    Log::Error("{}{}{}{}", fmt::format("Error Type: {0}\n", EnumName(progress.ErrorType())),
               fmt::format("Error Msge: {0}]n", progress.GetErrorMessage()),
               fmt::format("Progress : {0}]n", progress.Progress()),
               fmt::format("State : {0}]n", EnumName(progress.State())));
}

void QoxaBundleUpdateService::DownloadComplete(IStateAndProgress& /*progress*/)
{
    Log::Info("download complete");
}

// Goes downwards, so the level passed in is asked for before the older ones. A level of 0 or less
// asks for nothing.
void QoxaBundleUpdateService::DownloadLevelBundleStartGame(int level)
{
    for (; level >= 1; --level)
        DownloadLevelBundle(level);
}

// `exchange` gives back the old value, so just the first caller sees false and posts the report,
// even when two threads arrive together.
void QoxaBundleUpdateService::DownloadLevelBundleLevelUp(int level)
{
    // How far ahead the levels are fetched is reported once a run.
    if (!sentStats.exchange(true))
        MainThreadPost::Later([] { Korrin::Services::StatisticsService::Instance()->LogBundleDownloadLevel(); });
    for (int next = level; next <= LevelReach(); ++next)
        DownloadLevelBundle(next);
}

void QoxaBundleUpdateService::DownloadVipItem(int vipLevel)
{
    const auto player = ::UserDataService::Instance();
    // A VIP level has no bundle of its own here; its config names the level bundle that holds its
    // items. Without a player or a config nothing is fetched.
    if (const auto config = player ? player->GetVIPLevelConfig(vipLevel) : nullptr)
        DownloadLevelBundle(config->BundleLevel);
}

void QoxaBundleUpdateService::DownloadMysterySet(int mysterySetId, Action callback)
{
    const auto record = New<NewBundleProgress>();
    // The callback is stored as it is, not posted to the main thread as in
    // `ForceDownloadBoutiqueBundle`, so it has to cope with the thread on which the record
    // completes. No `OnError` is set, so a failure does not reach it.
    record->OnComplete = callback;
    Vessa::Threading::ThreadService::StartThread(
        Weak(this, [this, mysterySetId,
                    record] { DownloadBundleByTag(fmt::format("mystery_set_{}", mysterySetId), record); }),
        WorkItemPriority::Lowest);
}

void QoxaBundleUpdateService::DownloadSpecialDeal(int specialDealId, Action callback)
{
    const auto record = New<NewBundleProgress>();
    // As with `DownloadMysterySet`, the callback hears of completion only and is not moved to the
    // main thread. The work goes to the bundle pool instead of a thread of its own.
    record->OnComplete = callback;
    OnBundlePool(Weak(this, [this, specialDealId, record] {
        DownloadBundleByTag(fmt::format("special_deal_{}", specialDealId), record);
    }));
}

/// A name is asked for once in a run; before the game is entered it waits.
void QoxaBundleUpdateService::DownloadMissingFile(const std::string& fileName)
{
    if (!UseNewBundleUpdateService())
        return;
    // The game controller belongs to the main thread.
    if (!MainThread::IsCurrent())
        return MainThreadPost::Later(Weak(this, [this, fileName] { DownloadMissingFile(fileName); }));
    const auto game = GameController::Instance();
    const std::string name = Strings::Replace(fileName, ":", "/");
    {
        const std::lock_guard lock(_state->NewBundleDownloadProgressDictLock);
        // No game controller counts as not entered. The name is kept as it was given, because
        // `CheckForDownloadMissingFile` passes it through this whole method again.
        if (!game || !game->IsEnteredGame) {
            if (std::ranges::find(_state->WaitingMissing, fileName) == _state->WaitingMissing.end())
                _state->WaitingMissing.push_back(fileName);
            return;
        }
        // The ignored names are looked up as given, the asked ones with slashes, so "a:b" and
        // "a/b" count as one request. A name turned away because the download path is empty is not
        // marked, and can be asked for again later.
        if (NewBundleUpdateService::FurnitureDownloadPath().empty() || fileName == "none" ||
            IgnoredFileNames.contains(fileName) || _state->IgnoredMissing.contains(fileName) ||
            _state->AskedMissing.contains(name))
            return;
    }
    Log::Info("Download missing file : {0} and need to download : {0}", name);
    {
        const std::lock_guard lock(_state->NewBundleDownloadProgressDictLock);
        // An empty name is told once, and then left alone.
        if (fileName.empty()) {
            Log::Error("bundle info is null {}", name);
            _state->IgnoredMissing.insert(fileName);
            return;
        }
        // The insertion tests and marks in one step, so a name goes on to the pool only if this
        // call was the one to add it.
        if (!_state->AskedMissing.insert(name).second)
            return;
    }
    // The pool gets the name with slashes, by value, since the caller's string may be gone by the
    // time it runs.
    OnBundlePool(Weak(this, [this, name] {
        Vessa::WebService::BundleUpdateServiceDebugLogger::LogBreadCrumbs(
            "Download missing file , call DownloadBundle , tag:" + name);
        DownloadBundleByBundleFileInfo(name);
    }));
}

void QoxaBundleUpdateService::CheckForDownloadMissingFile()
{
    Names waiting;
    {
        // `DownloadMissingFile` takes this same lock and may append to the list, so the loop works
        // on a copy and outside the lock. The names stay in the list; on a second call
        // `AskedMissing` stops those already requested.
        const std::lock_guard lock(_state->NewBundleDownloadProgressDictLock);
        waiting = _state->WaitingMissing;
    }
    for (const auto& name : waiting)
        DownloadMissingFile(name);
}

bool QoxaBundleUpdateService::RestoreShippedFile(const std::string& fileName)
{
    const auto library = _state->Library;
    return library && library->RestoreShippedFile(fileName);
}

// For callers that do not hold the service: it is resolved from the container, and false is given
// when none is there.
bool QoxaBundleUpdateService::PutBackShipped(const std::string& fileName)
{
    const auto service = ServiceContainer::TryResolve<QoxaBundleUpdateService>();
    return service && service->RestoreShippedFile(fileName);
}

// True means that the shipped copy was put back at once, and `arrived` is not called. False means
// that the file has to come by download, and `arrived` is called when its last unit completes. If
// the rules name no unit, nothing is fetched and `arrived` is not called.
bool QoxaBundleUpdateService::MendDamagedFile(const std::string& fileName, const Action& arrived)
{
    if (RestoreShippedFile(fileName))
        return true;
    // Its record is gone, so the catalogue's rules name what to fetch: the file, or its bundle. What was fetched
    // before in this run is damaged now, so an earlier fetch of it does not answer for this one.
    const auto units = NewBundleUpdateService::GetOutdatedBundleZipName({}, fileName);
    {
        const std::lock_guard lock(_state->NewBundleDownloadProgressDictLock);
        for (const std::string& unit : units) {
            _state->CurrentNames.erase(unit);
            // Only completed fetches are forgotten. One that is still under way keeps its entry.
            if (const auto fetch = _state->NewBundleDownloadProgressDict.find(unit);
                fetch != _state->NewBundleDownloadProgressDict.end() &&
                fetch->second->Progress.DownloadState == NewBundleDownloadProgress::BundleDownloadState::Complete)
                _state->NewBundleDownloadProgressDict.erase(fetch);
        }
        _state->CurrentNames.erase(fileName);
    }
    // Each unit's record hears its own fetch's end once; the file is back when all of them have come.
    const auto left = std::make_shared<std::size_t>(units.size());
    for (const std::string& unit : units) {
        Log::Info("The damaged {} is fetched again with {}", fileName, unit);
        const auto record = New<NewBundleProgress>();
        if (arrived)
            record->OnComplete = [left, arrived] {
                if (*left > 0 && --*left == 0)
                    arrived();
            };
        DownloadBundleByBundleFileInfo(unit, record);
    }
    return false;
}

// Appends the items that are not null to `equipable` without clearing it first, and gives true
// whatever the list held; nulls are only logged.
bool QoxaBundleUpdateService::ItemsDownloaded(const Items& items, Items& equipable)
{
    for (const auto& item : items) {
        if (item)
            equipable.push_back(item);
        else
            Log::Error("Why item null?");
    }
    return true;
}

/// The older updater's lookup, in both modes: the items whose package the library lacks are fetched by the tags of
/// their files, and the callback hears which they were once they are there.
Ptr<Vessa::WebService::BundleDownloadProgress>
QoxaBundleUpdateService::DownloadItems(const Items& items, std::function<void(const Items&)> callback)
{
    Items fetched;
    Names tags;
    const auto library = _state->Library;
    for (const auto& item : items) {
        // Only figure items of type "vorn" have a package to look up. Without a library all items
        // are skipped, so the tags stay empty and the method leaves before it would use the
        // library.
        if (!item || item->AssetType != "vorn" || !library)
            continue;
        const std::string file = Path::FileName(item->MaterialColorHdPvretc1PackageFileName());
        if (library->HaveFile(file))
            continue;
        fetched.push_back(item);
        for (auto& tag : library->GetTags(file))
            if (std::ranges::find(tags, tag) == tags.end())
                tags.push_back(std::move(tag));
    }
    // No tags does not mean that nothing was lacking: an item whose file has no tag is still in
    // `fetched` and is handed to the callback. The null result tells the caller that there is no
    // download to follow.
    if (tags.empty()) {
        if (callback && Vessa::Threading::ThreadService::IsMainThread())
            callback(fetched);
        return nullptr;
    }
    library->DownloadBundle(tags);
    const auto progress = library->GetBundleDownloadProgress(tags);
    progress->OnComplete.Add(this, [callback, fetched](Vessa::WebService::IStateAndProgress&) {
        Log::Info("All items downloaded!!! Woohoo");
        if (!callback)
            return;
        // The completion may come on another thread, so the callback is posted unless this already
        // is the main one.
        if (Vessa::Threading::ThreadService::IsMainThread())
            callback(fetched);
        else
            MainThreadPost::Later([callback, fetched] { callback(fetched); });
    });
    return progress;
}

}

namespace Korrin::Services {

/// What another player's outfit needs: the package of each figure item, the two animations, and the background.
int QoxaBundleUpdateService::CheckUserProfileAssetDownload(const Ptr<DialogCharacter>& character,
                                                           const UserProfile& profile,
                                                           const std::string& backgroundPath, Action callback)
{
    Names files;
    // Drops empty paths, "none" and repeats. Two items that share one package, a background of
    // "none" and two different animations give three files.
    const auto add = [&](const std::string& path) {
        if (!path.empty() && path != "none" && std::ranges::find(files, path) == files.end())
            files.push_back(path);
    };
    if (const auto player = ::UserDataService::Instance())
        for (const auto& text : profile.wearing_list) {
            // The profile carries item ids as text; one that does not parse or that the player
            // data does not know is left out.
            const auto id = TryParseInt(text);
            const auto item = id ? player->GetItem(*id) : nullptr;
            if (item && item->AssetType == "vorn")
                add(item->MaterialColorHdPvretc1PackageFileName());
        }
    add(profile.face_animation_asset_path);
    add(profile.body_animation_asset_path);
    add(backgroundPath);
    // The older path goes by the tags of the files and gives that method's own count; the callback
    // is passed on only by the newer path.
    if (!UseNewBundleUpdateService())
        return DownloadTagsOfFiles(files, character);
    DownloadMssingFileByNameList(files, character, std::move(callback));
    // Counts the distinct files the outfit needs, with no test here of which are already on the
    // device.
    return static_cast<int>(files.size());
}

}

namespace Korrin::Services {

// Works only with the newer updater and an existing game controller, which holds the ids. No
// record is passed, so neither completion nor failure is reported back.
void QoxaBundleUpdateService::DownloadwUnlockEarlyDealBundle()
{
    const auto game = GameController::Instance();
    if (!game || !UseNewBundleUpdateService())
        return;
    for (const int id : game->UnlockEarlyDealIds) {
        const std::string tag = fmt::format("special_deal_{}", id);
        Log::Info("download early special deal : {}", tag);
        DownloadBundleByTag(tag);
    }
}

void QoxaBundleUpdateService::DownloadwAllDealBundle()
{
    const auto player = ::UserDataService::Instance();
    if (!player)
        return;
    for (const auto& deal : player->GetSpecialDeals()) {
        // The newer updater has a bundle for each deal. The older one fetches the level bundle
        // named by the deal's `MinBundleLevel`, so several deals may lead to the same level.
        if (UseNewBundleUpdateService())
            DownloadBundleByTag(fmt::format("special_deal_{}", deal->SpecialDealId));
        else
            DownloadLevelBundle(deal->MinBundleLevel);
    }
}

}
