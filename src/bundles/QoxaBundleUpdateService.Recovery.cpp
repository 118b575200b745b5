/*
 * Works out which bundles the player's level, finished contests and belongings need, and starts
 * fetching them. StartRecovery hands one of two routines to the main thread: RecoverFiles for the
 * newer updater, which goes from tags to files to bundle or file names, and RecoverTags for the
 * older one, which deals in whole tags; CheckAndDownloadBundlesNBUS is a further route with its
 * own choice between bundles and files. The newer routes share a step counter, the two calculation
 * flags and a locked dictionary of fetches, and the progress methods read these while a routine is
 * between frames. Names must therefore stand in the dictionary before their downloads start. The
 * callback that ends a recovery is the caller's way onward.
 */
#include "bundles/QoxaBundleUpdateService.State.h"

#include "bundles/BundleInfoDB.h"
#include "bundles/MainThreadPost.h"
#include "bundles/NewBundleUpdateService.h"
#include "bundles/UserBundleDownloadInfoController.h"
#include "bundles/progress/BundleDownloadProgress.h"
#include "bundles/update/BundleUpdateServiceDebugLogger.h"
#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/Props.h"
#include "data/user/UserUnlockItem.h"
#include "features/settings/AlertView.h"
#include "features/store/SpecialDealService.h"
#include "foundation/time/GameTime.h"
#include "net/NetworkThreads.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Stopwatch.h"
#include "services/analytics/StatisticsService.h"
#include "ui/framework/interaction/AlertFactory.h"

namespace Korrin::Services {

using Vessa::WebService::IStateAndProgress;
using DownloadState = NewBundleDownloadProgress::BundleDownloadState;

namespace {

/// The steps of working out what to fetch. The count starts again with each recovery, so that a second one in a run
/// does not read as more steps done than there are.
constexpr int TotalCheckForBundleTask = 9;

/// The files of what the player has unlocked, and of the props under her products.
std::vector<std::string> OwnedFiles(::UserDataService& player)
{
    // The list may hold a name more than once, for instance when two products stand on the same
    // props; callers remove the repeats. An unlock whose row is not found adds nothing.
    std::vector<std::string> files;
    for (const auto& [key, unlock] : player.UserUnlockItemDict()) {
        const int id = unlock->UnlockId;
        switch (UnlockTypeOf(unlock->UnlockType.Get())) {
        case UnlockTypeEnum::Item:
            // Only an item of asset type "vorn" has its package and thumbnail listed; an item of
            // another type is passed over entirely.
            if (const auto item = player.GetItem(id); item && item->AssetType == "vorn") {
                files.push_back(item->VornFileName());
                files.push_back(item->Thumbnail());
            }
            break;
        case UnlockTypeEnum::Furniture:
            if (const auto furniture = player.GetFurniture(id)) {
                files.push_back(furniture->StreamingBundlePath());
                files.push_back(furniture->GetThumbnail());
            }
            break;
        case UnlockTypeEnum::Wallpaper:
            if (const auto wallpaper = player.GetWallpaper(id)) {
                files.push_back(wallpaper->StreamingBundlePath());
                files.push_back(wallpaper->WallpaperThumbnail());
            }
            break;
        case UnlockTypeEnum::Pose:
            if (const auto pose = player.GetPose(id)) {
                files.push_back(pose->StreamingAssetPath());
                files.push_back(pose->Thumbnail());
            }
            break;
        case UnlockTypeEnum::Expression:
            if (const auto expression = player.GetExpression(id)) {
                files.push_back(expression->StreamingAssetPath());
                files.push_back(expression->Thumbnail());
            }
            break;
        // The path is built from the id alone, with no row looked up: occasion 12 gives
        // "Occasions/icon/12.png".
        case UnlockTypeEnum::Occasion: files.push_back(fmt::format("Occasions/icon/{}.png", id)); break;
        default: break;
        }
    }
    // The props that the player's products stand on.
    for (const auto& [productId, owned] : player.UserAssetDict()) {
        const auto product = player.GetProduct(productId);
        // A PropsId below 1 stands for no props, so it is not looked up. A missing product and
        // missing props both end up as null here and are skipped together.
        const auto props = product && product->PropsId >= 1 ? player.GetProps(product->PropsId) : nullptr;
        if (!props)
            continue;
        files.push_back(props->Thumbnail());
        for (const auto& bundle : props->BundleNames())
            if (!bundle.empty())
                files.push_back(fmt::format("{}.ggl.assetbundle", bundle));
    }
    return files;
}

/// Each name once, where it first comes.
std::vector<std::string> Distinct(std::vector<std::string> names)
{
    // The set is captured by reference because the algorithm may copy its predicate, and the
    // copies must share one memory of what was seen. With a, b, a, c the second a fails to insert
    // and is erased, which leaves a, b, c in their old order.
    std::set<std::string> seen;
    std::erase_if(names, [&](const std::string& name) { return !seen.insert(name).second; });
    return names;
}

void Report(const std::string& event)
{
    // Everything is logged under one event name, with the stage in the "Event" parameter, so a new
    // stage needs only a new text.
    StatisticsService::Instance()->LogEvent("QOXABUS", {{"Event", event}});
}

}

// Runs the same recovery as CheckAndDownloadBundles. The difference is the failure policy, which
// here offers the player a retry, and one extra report.
void QoxaBundleUpdateService::CheckAndDownloadBundles_Threaded(int targetLevel, Action callback)
{
    Report("CheckAndDownloadBundles Call");
    StartRecovery(targetLevel, std::move(callback), OnFailure::OfferRetry);
}

void QoxaBundleUpdateService::CheckAndDownloadBundles(int targetLevel, Action callback)
{
    StartRecovery(targetLevel, std::move(callback), OnFailure::StaySilent);
}

/// The player's state is read on the main thread; only the transfers run on workers.
void QoxaBundleUpdateService::StartRecovery(int targetLevel, Action callback, OnFailure onFailure)
{
    Report(fmt::format("CheckAndDownloadBundles Start:{}", targetLevel));
    // The older route takes no failure policy, so onFailure has no effect there; its errors go to
    // OnRecoveryDownloadBundleErrorCallback instead.
    if (!UseNewBundleUpdateService())
        return Vessa::Net::HandToMainThread(RecoverTags(targetLevel, std::move(callback)));
    // Set before the routine is handed over, so that a reader asking straight after this call sees
    // a calculation at 0 steps and not the finished state of an earlier run. RecoverFiles sets the
    // same values again because it can also be entered through CheckAndDownloadBundlesNBUSNew.
    IsCalculatingOutdatedBundle = true;
    IsCalculatingOutdatedBundleComplate = false;
    _state->CurrentCompletedCheckForBundleTask = 0;
    Vessa::Net::HandToMainThread(RecoverFiles(targetLevel, std::move(callback), onFailure));
}

Routine QoxaBundleUpdateService::CheckAndDownloadBundlesNBUSNew(int targetLevel, Action callback)
{
    // The routine is returned and not handed to the main thread, so running it is up to the
    // caller. The choice of updater made in StartRecovery is skipped as well.
    return RecoverFiles(targetLevel, std::move(callback), OnFailure::StaySilent);
}

/// Works out, a step a frame, the bundles that the player's level and belongings need and fetches them. The boot
/// screen shows the steps done as it goes.
Routine QoxaBundleUpdateService::RecoverFiles(int targetLevel, Action callback, OnFailure onFailure)
{
    IsCalculatingOutdatedBundle = true;
    IsCalculatingOutdatedBundleComplate = false;
    // A reference into the shared state, so each increment shows at once in
    // GetCalculatingProgress. A run that reaches the download passes nine increments, which must
    // stay equal to TotalCheckForBundleTask: adding or removing a step means changing both.
    auto& step = _state->CurrentCompletedCheckForBundleTask;
    step = 0;
    const auto player = ::UserDataService::Instance();
    Names tags;
    // Starts at level 1 and not above the initial level, so the bundles of the first levels are
    // checked too. A target of 3 gives level-1, level-2 and level-3; a target below 1 gives none.
    for (int level = 1; level <= targetLevel; ++level)
        tags.push_back(fmt::format("level-{}", level));
    ++step;
    co_yield EndOfFrame{};

    // What the player owns, wherever its level is: a restored save may hold more than its level brings.
    const Names queries = player ? OwnedFiles(*player) : Names{};
    ++step;
    co_yield EndOfFrame{};

    // Started after the belongings were read, so the time logged at the end leaves that step out
    // but includes the frames given back in between.
    const auto watch = Stopwatch::StartNew();
    for (auto& tag : FinishedContestItemTags())
        tags.push_back(std::move(tag));
    ++step;
    co_yield EndOfFrame{};

    CheckAndDownloadSpecialDeal();
    ++step;
    co_yield EndOfFrame{};

    const auto catalogue = BundleInfoDB::Instance();
    Names files;
    Names names;
    bool hasFailed = false;
    try {
        files = catalogue->GetFileNamesByTags(tags);
    } catch (const std::exception& error) {
        Log::Exception(error);
        // The failure is kept in a flag and dealt with further down, since a coroutine cannot
        // yield inside a catch handler. The steps go on counting meanwhile, and the bundle lookup
        // is skipped.
        hasFailed = true;
    }
    ++step;
    co_yield EndOfFrame{};

    // Added without looking for repeats; the names worked out from this list go through Distinct
    // later.
    files.insert(files.end(), queries.begin(), queries.end());
    ++step;
    co_yield EndOfFrame{};

    ++step;
    if (const auto game = GameController::Instance(); game && !files.empty())
        game->ShowUpdateMessage = true;
    co_yield EndOfFrame{};

    // The bundles that hold the files, those with the fewest rows first, each as whole or as the files it lacks.
    if (!hasFailed)
        try {
            for (const auto& bundle : catalogue->GetBundleNamesByFileNames(files))
                for (auto& name : NewBundleUpdateService::GetOutdatedBundleZipName(bundle, ""))
                    names.push_back(std::move(name));
            // Two bundles may yield the same name. Distinct keeps the first place of each, so the
            // order of the bundles survives.
            names = Distinct(std::move(names));
        } catch (const std::exception& error) {
            Log::Exception(error);
            hasFailed = true;
        }
    files.clear();
    ++step;
    co_yield EndOfFrame{};

    // What could not be worked out is offered again, so that the boot screen never waits for ever.
    if (hasFailed) {
        // The retry goes through StartRecovery with the same target, callback and policy, so it
        // resets the steps and can be offered again if it fails too. With StaySilent no alert is
        // shown and the run ends without posting the callback.
        if (onFailure == OnFailure::OfferRetry)
            AlertView::Show(AlertFactory::CreateUnknownFailedAlert("5003"),
                            Weak(this, [this, targetLevel, callback, onFailure](const auto&) {
                                StartRecovery(targetLevel, callback, onFailure);
                            }));
        co_return;
    }
    {
        // A name this service has on its way already, or has fetched, is not asked for again by this run; one whose
        // fetch failed is, so that the run does not end with it missing.
        const std::lock_guard lock(_state->NewBundleDownloadProgressDictLock);
        // Filtering and marking happen under one hold of the lock, so no other user of the
        // dictionary can slip an entry in between. If a is complete, b ended in an error and c has
        // no entry, then b and c remain to be fetched.
        auto& fetches = _state->NewBundleDownloadProgressDict;
        std::erase_if(names, [&](const std::string& name) {
            const auto found = fetches.find(name);
            return found != fetches.end() && found->second &&
                   found->second->Progress.DownloadState != DownloadState::DownloadError;
        });
        for (const auto& name : names) {
            auto& fetch = fetches[name];
            if (!fetch)
                fetch = New<Fetch>();
            // Marked before the download begins so that CompletedDownloads counts these names from
            // the start: 10 finished earlier and 5 new ones read as 10/15. A failed entry is used
            // again and loses its error state here.
            fetch->Progress.DownloadState = DownloadState::Outdated;
        }
    }
    ++step;
    co_yield EndOfFrame{};

    // With nothing to fetch the boot screen goes on reading the steps until the callback enters the game.
    if (names.empty()) {
        MainThreadPost::Later(std::move(callback));
        co_return;
    }
    // Flipped only when there is something to fetch, and after the names were entered above, so
    // whoever turns from the steps to the download progress on seeing the flags finds the new
    // names counted.
    IsCalculatingOutdatedBundle = false;
    IsCalculatingOutdatedBundleComplate = true;
    Log::Info("Recovery fetches {} names", names.size());
    // The boot screen reads how far it has come from the fetches themselves.
    const std::function<void(float)> onShare;
    // A recovery that fails for good is offered again, and stays in recovery mode until it has succeeded.
    Log::Info("call download start");
    // The callback goes both to the download and into the failure handler, so that a retry offered
    // after a failure can still finish with it. With StaySilent the missing names are ignored by
    // this handler.
    DownloadAll(names,
                Weak(this,
                     [this, onFailure, onShare, callback](const Names& missing) {
                         if (onFailure == OnFailure::OfferRetry)
                             OfferRetry(missing, onShare, callback);
                     }),
                onShare, callback);
    Log::Info("call download complete : {}", watch.ElapsedMilliseconds());
    Report("CheckAndDownloadBundles Done(New)");
}

std::string QoxaBundleUpdateService::GetCalculatingProgress() const
{
    // After the third step this reads "3/9".
    return fmt::format("{}/{}", _state->CurrentCompletedCheckForBundleTask.load(), TotalCheckForBundleTask);
}

std::pair<int, int> QoxaBundleUpdateService::CompletedDownloads() const
{
    // Both numbers are taken under one lock so that they belong to the same moment. A fetch in any
    // state other than Complete, a failed one included, counts in the total only.
    const std::lock_guard lock(_state->NewBundleDownloadProgressDictLock);
    const auto& fetches = _state->NewBundleDownloadProgressDict;
    const auto complete = std::ranges::count_if(fetches, [](const auto& entry) {
        return entry.second->Progress.DownloadState == NewBundleDownloadProgress::BundleDownloadState::Complete;
    });
    return {static_cast<int>(complete), static_cast<int>(fetches.size())};
}

std::string QoxaBundleUpdateService::GetDownloadFilesStatus() const
{
    const auto [complete, total] = CompletedDownloads();
    return fmt::format("{}/{}", complete, total);
}

float QoxaBundleUpdateService::GetDownloadProgress(bool showProgressLog)
{
    if (UseNewBundleUpdateService()) {
        // Every name this run has fetched or is fetching counts; with none yet there is nothing to wait for.
        const auto [complete, total] = CompletedDownloads();
        const float fraction = total > 0 ? static_cast<float>(complete) / static_cast<float>(total) : 1;
        if (showProgressLog)
            Log::Info("complete count:{} , progress:{}", complete, fraction);
        return fraction;
    }
    const auto watched = ProgressList();
    // With no download watched the result stays 1, which also keeps the division by the size below
    // away from zero.
    float result = 1;
    if (!watched.empty()) {
        float sum = 0;
        for (const auto& progress : watched) {
            const int files = progress->TotalBundleFiles();
            // A download whose files are not counted yet goes by its bytes alone.
            const float byFiles = files > 0
                                      ? static_cast<float>(progress->CompletedBundleFiles()) / static_cast<float>(files)
                                      : progress->Progress();
            // Each download is the mean of its share of files and its own progress. With 3 of 4
            // files and a progress of 0.5 it gives 0.625; one with no files counted and a progress
            // of 0.25 gives 0.25; together they make 0.4375.
            sum += (byFiles + progress->Progress()) / 2;
        }
        result = sum / static_cast<float>(watched.size());
    }
    Log::Info("Bundle download Progress : {}::{}", result, watched.size());
    // A result of zero is answered with the last positive one, so the display does not fall back
    // to nothing when a new download has yet to move. A smaller positive result does replace it:
    // after 0.6, a 0 still reads 0.6, but a 0.2 reads 0.2.
    if (result > 0) {
        _state->PreviousProgress = result;
        return result;
    }
    return _state->PreviousProgress;
}

void QoxaBundleUpdateService::MultiTagCompleteCallback(Action callback, IStateAndProgress& /*theProgress*/)
{
    // Each finished tag lowers DLCount by one, and only the call that brings it below 1 posts the
    // callback. DLCount must therefore hold the number of tags before the first of them can
    // finish.
    const int left = --DLCount;
    Log::Info("Download done:Left:{}", left);
    if (left >= 1)
        return;
    Log::Info("Tag downloaded Done");
    MainThreadPost::Later(std::move(callback));
}

// Returns the tags that are lacking, possibly with repeats. Only level and contest tags set
// needsDownload; tags found through an unlocked file join the list without setting it. The flag is
// never cleared here, so the caller starts it as false.
QoxaBundleUpdateService::Names QoxaBundleUpdateService::GatherRecoveryTags(int targetLevel, bool& needsDownload,
                                                                           bool reportMissingPose)
{
    Names tags;
    const auto& known = AllBundleTags();
    // A level counts only if its tag is among the known ones and its bundle is not there yet. With
    // a target of 3, where level-1 exists and level-3 is not known, only a lacking level-2 is
    // added.
    for (int level = 1; level <= targetLevel; ++level)
        if (const std::string tag = fmt::format("level-{}", level);
            std::ranges::find(known, tag) != known.end() && !IsBundleExist(tag)) {
            tags.push_back(tag);
            needsDownload = true;
        }
    for (auto& tag : MissingContestTags()) {
        tags.push_back(std::move(tag));
        needsDownload = true;
    }
    const auto player = ::UserDataService::Instance();
    const auto library = _state->Library;
    // Without player data or the library the unlocked files cannot be checked, so the level and
    // contest tags gathered so far are the whole answer.
    if (!player || !library)
        return tags;
    for (const auto& [key, unlock] : player->UserUnlockItemDict()) {
        const int id = unlock->UnlockId;
        // The try stands inside the loop so that one unlock that throws is logged and the rest are
        // still checked.
        try {
            std::string file;
            switch (UnlockTypeOf(unlock->UnlockType.Get())) {
            case UnlockTypeEnum::Item:
                if (const auto item = player->GetItem(id); item && item->AssetType == "vorn")
                    file = Path::FileName(item->MaterialColorHdPvretc1PackageFileName());
                break;
            case UnlockTypeEnum::Furniture:
                if (const auto furniture = player->GetFurniture(id))
                    file = furniture->StreamingBundleGgl();
                break;
            case UnlockTypeEnum::Wallpaper:
                if (const auto wallpaper = player->GetWallpaper(id))
                    file = wallpaper->StreamingBundleGgl();
                break;
            case UnlockTypeEnum::Pose:
                if (const auto pose = player->GetPose(id))
                    file = fmt::format("animation.{}.vorn", pose->BodyAnimationAssetId);
                else if (reportMissingPose)
                    Log::Error("pose is null , pose id {}", id);
                break;
            // Other unlock types leave the file name empty, and an empty name is passed over
            // below, as is one whose row was not found.
            default: break;
            }
            if (!file.empty() && !library->HaveFile(file))
                for (auto& tag : library->GetTags(file))
                    tags.push_back(std::move(tag));
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
    return tags;
}

QoxaBundleUpdateService::Names QoxaBundleUpdateService::CheckTags(int targetLevel)
{
    const auto watch = Stopwatch::StartNew();
    bool needsDownload = false;
    // Only the tags are wanted, so needsDownload is dropped and missing poses are not logged.
    // Nothing is fetched from here.
    Names tags = Distinct(GatherRecoveryTags(targetLevel, needsDownload, false));
    Log::Info("Check took:{}:{}", watch.ElapsedMilliseconds(), targetLevel);
    return tags;
}

/// The older updater fetches whole tags; the player's state is read on the main thread.
Routine QoxaBundleUpdateService::RecoverTags(int targetLevel, Action callback)
{
    co_yield EndOfFrame{};
    bool needsDownload = false;
    Names tags = GatherRecoveryTags(targetLevel, needsDownload, true);
    const auto library = _state->Library;
    // Nothing is fetched unless a level or contest tag is lacking; the callback is then posted
    // straight away.
    if (!needsDownload || !library) {
        MainThreadPost::Later(std::move(callback));
        Report("CheckAndDownloadBundles Done(Old)");
        co_return;
    }
    Log::Info("Not calling!!! TagsToDownload:{}", tags.size());
    // The same shortened list goes to the progress object and to the download, so the two cover
    // the same tags.
    tags = Distinct(std::move(tags));
    Log::Info("Filtered:{}", tags.size());
    if (tags.empty())
        Vessa::WebService::BundleUpdateServiceDebugLogger::LogBreadCrumbs("why need download but tag list count is 0");
    const auto progress = library->GetBundleDownloadProgress(tags);
    WatchDownload(progress);
    // Shared by pointer because the handler may be copied, and each copy must see the same flag.
    // The exchange lets only the first completion post the callback, however often OnComplete is
    // raised.
    const auto called = std::make_shared<std::atomic<bool>>(false);
    progress->OnComplete.Add(this, [callback, called](IStateAndProgress&) {
        if (!called->exchange(true))
            MainThreadPost::Later(callback);
    });
    progress->OnError.Add(this, [this](IStateAndProgress& failed) {
        if (OnRecoveryDownloadBundleErrorCallback)
            OnRecoveryDownloadBundleErrorCallback(failed);
    });
    // Started only after both handlers are attached, since a download that ended sooner would have
    // nobody listening.
    StartDownloadBundle(tags);
    StartBackgroundDownload();
    DownloadLevelBundleLevelUp(targetLevel);
    Log::Info("check and download bundles threaded complete");
    Report("CheckAndDownloadBundles Done(Old)");
}

namespace {

/// Whether the name of a recovery is on the device: each file of a bundle, or the single file.
bool IsRecoveredNameThere(const std::string& name)
{
    // A recovery list mixes the two kinds, and the ending tells them apart: "a.bun" is looked up
    // as a bundle, "a.png" as a single file.
    return name.ends_with(".bun") ? NewBundleUpdateService::IsBundleDownloadedByBundleName(name)
                                  : NewBundleUpdateService::IsBundleDownloadedByFileName(name);
}

}

// Differs from RecoverFiles in that it adds the tags of open boutiques, takes off the files
// already downloaded, and decides itself between a whole bundle and single files. It takes no
// failure policy: a failed download is only logged.
Routine QoxaBundleUpdateService::CheckAndDownloadBundlesNBUS(int targetLevel, Action callback)
{
    Log::Info("CheckAndDownloadBundlesNBUS Start:{}", targetLevel);
    auto& step = _state->CurrentCompletedCheckForBundleTask;
    step = 0;
    IsCalculatingOutdatedBundle = true;
    const auto player = ::UserDataService::Instance();
    Names tags;
    if (player) {
        // Read once, so that all boutiques are judged against the same moment. An EndTime of
        // DateTime::MinValue means no end. The unlock level must lie below the target: a target of
        // 10 takes a boutique of level 9 but not one of level 10.
        const DateTime now = Vessa::GameTime::ServerNow();
        for (const auto& boutique : player->BoutiqueList())
            if (boutique->UnlockLevel < targetLevel &&
                (boutique->EndTime == DateTime::MinValue() || boutique->EndTime > now))
                tags.push_back(fmt::format("shop-{}", boutique->BoutiqueId));
    }
    for (int level = 1; level <= targetLevel; ++level)
        tags.push_back(fmt::format("level-{}", level));
    ++step;
    co_yield EndOfFrame{};

    const Names queries = player ? OwnedFiles(*player) : Names{};
    ++step;
    co_yield EndOfFrame{};
    const auto watch = Stopwatch::StartNew();
    for (auto& tag : FinishedContestItemTags())
        tags.push_back(std::move(tag));
    CheckAndDownloadSpecialDeal();
    ++step;
    co_yield EndOfFrame{};

    const auto catalogue = BundleInfoDB::Instance();
    Names names = catalogue->GetFileNamesByTags(tags);
    // Holds what the tags brought, so an owned file is added only if it is not listed yet; the
    // insert fails for one that is.
    std::set<std::string> listed(names.begin(), names.end());
    for (const auto& query : queries)
        if (listed.insert(query).second)
            names.push_back(query);
    ++step;
    co_yield EndOfFrame{};

    const auto downloaded = UserBundleDownloadInfoController::Instance()->GetDownloadedFileNameByFileNames();
    // Fetched once and kept as a set, so that each name costs a lookup here and not a question of
    // its own.
    const std::set<std::string> there(downloaded.begin(), downloaded.end());
    std::erase_if(names, [&](const std::string& name) { return there.contains(name); });
    ++step;
    // With nothing to fetch the calculation never ends for the boot screen; the callback enters the game.
    if (names.empty()) {
        MainThreadPost::Later(std::move(callback));
        co_return;
    }
    co_yield EndOfFrame{};

    // A bundle more than half of whose files are needed comes whole; of the others, only the files needed.
    const std::set<std::string> needed(names.begin(), names.end());
    // Asks for all rows of each bundle concerned, not just those of the needed files, because the
    // half test below has to know how many files the bundle holds.
    const auto rows = catalogue->GetBundleInfoListByBundleNames(catalogue->GetBundleNamesByFileNames(names));
    struct Count {
        int Rows = 0;
        Names Needed;
    };
    // The map sorts by name, so the order in which the catalogue gave the bundles is kept
    // separately.
    std::vector<std::string> order;
    std::map<std::string, Count> counts;
    for (const auto& row : rows) {
        auto [entry, isNew] = counts.try_emplace(row.BundleName);
        if (isNew)
            order.push_back(row.BundleName);
        ++entry->second.Rows;
        if (needed.contains(row.FileName))
            entry->second.Needed.push_back(row.FileName);
    }
    Names result;
    for (const auto& bundle : order) {
        const auto& count = counts.at(bundle);
        // Doubling the count avoids a division that would round. Of 5 files 3 needed gives 6 > 5,
        // so the bundle comes whole; of 4 files 2 needed gives 4 > 4, which is false, so the two
        // files come singly.
        if (static_cast<int>(count.Needed.size()) * 2 > count.Rows)
            result.push_back(bundle);
        else
            result.insert(result.end(), count.Needed.begin(), count.Needed.end());
    }
    // A file that lies in several bundles may have been added once for each of them.
    result = Distinct(std::move(result));
    if (const auto game = GameController::Instance(); game && result.size() >= 201)
        game->ShowUpdateMessage = true;
    ++step;
    co_yield EndOfFrame{};

    {
        // What this service fetches already is not asked for again.
        const std::lock_guard lock(_state->NewBundleDownloadProgressDictLock);
        auto& fetches = _state->NewBundleDownloadProgressDict;
        // An entry in any state takes the name off the list here, whereas RecoverFiles lets a
        // failed one through. What remains has no entry, so the new Fetch below replaces nothing.
        std::erase_if(result, [&](const std::string& name) { return fetches.contains(name); });
        for (const auto& name : result) {
            auto& fetch = fetches[name];
            fetch = New<Fetch>();
            fetch->Progress.DownloadState = DownloadState::Outdated;
        }
    }
    // Contest names move to the back so that the rest is asked for first. The partition is stable,
    // so both groups keep their order: contest-a, x, contest-b, y becomes x, y, contest-a,
    // contest-b.
    std::ranges::stable_partition(result,
                                  [](const std::string& name) { return name.find("contest") == std::string::npos; });
    ++step;
    if (result.empty()) {
        MainThreadPost::Later(std::move(callback));
        co_return;
    }
    IsCalculatingOutdatedBundle = false;
    IsCalculatingOutdatedBundleComplate = true;
    const auto record = New<NewBundleProgress>();
    // One record serves all the downloads. Its own handler holds it weakly, since a strong pointer
    // there would make the record keep itself alive.
    const WeakPtr<NewBundleProgress> weakRecord = record;
    record->OnComplete = Weak(this, [this, result, callback, weakRecord] {
        const std::lock_guard lock(_state->NeedToDownloadBundleNameLock);
        const auto self = weakRecord.lock();
        // Each completion tests the whole list again, so the callback waits until the last name is
        // there. The exchange must stay last in the condition: placed earlier, the first
        // completion would use up the flag while names were still lacking, and the callback would
        // never be posted.
        if (self && std::ranges::all_of(result, IsRecoveredNameThere) && !self->ExcutedCallback.exchange(true))
            MainThreadPost::Later(callback);
    });
    record->OnError = [] { Log::Warning("OnBundleDownloadError"); };
    // The handlers are set on the record before this loop, because a download may finish while
    // later ones are still being asked for.
    for (const auto& name : result)
        DownloadBundleByBundleFileInfo(name, record);
    Log::Info("CheckAndDownloadBundlesNBUS fetches {} names after {} ms", result.size(), watch.ElapsedMilliseconds());
}

}

namespace Korrin::Services {

/// On the main thread, which owns the deal service and the player's deals.
void QoxaBundleUpdateService::CheckAndDownloadSpecialDeal()
{
    const auto game = GameController::Instance();
    const auto deals = game ? game->SpecialDealService : nullptr;
    if (!deals)
        return;
    // Each deal is requested with an empty second argument, so no recovery callback hangs on it.
    // The list is read before OnStartSession is called, and without a deal service neither
    // happens.
    for (const int id : deals->GetBoughtOrSeenSepcialDeals())
        DownloadSpecialDeal(id, {});
    deals->OnStartSession();
}

}
