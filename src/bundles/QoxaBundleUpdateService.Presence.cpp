#include "bundles/QoxaBundleUpdateService.State.h"

#include "bundles/MainThreadPost.h"
#include "bundles/NewBundleUpdateService.h"
#include "data/catalogue/Item.h"
#include "data/contests/Contest.h"
#include "data/economy/GeneralConfig.h"
#include "data/economy/MysterySet.h"
#include "data/economy/SpecialDeal.h"
#include "data/user/UserData.h"
#include "foundation/io/FileRequestManager.h"
#include "foundation/io/StoragePath.h"
#include "net/NetworkThreads.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"
#include "services/analytics/UserStatLogger.h"

#include <algorithm>
#include <iterator>

namespace Korrin::Services {

namespace {

constexpr int FallbackInitialBundleLevel = 3;

}

/// Read from the game data once it is there; `FallbackInitialBundleLevel` until then, and for a value that is no level.
int QoxaBundleUpdateService::InitialBundleLevel()
{
    if (const int cached = _state->InitialBundleLevel; cached > 0)
        return cached;
    const auto player = ::UserDataService::Instance();
    if (!player)
        return FallbackInitialBundleLevel;
    try {
        const auto parsed = TryParseInt(player->GetGeneralConfigValue(DB::GeneralConfigType::InitialBundleLevel));
        if (!parsed) {
            _state->InitialBundleLevel = FallbackInitialBundleLevel;
            return FallbackInitialBundleLevel;
        }
        _state->InitialBundleLevel = *parsed;
        return *parsed < 1 ? FallbackInitialBundleLevel : *parsed;
    } catch (const std::exception& error) {
        Log::Warning("No initial bundle level: {}", error.what());
        return FallbackInitialBundleLevel;
    }
}

int QoxaBundleUpdateService::CurrentBundleLevel()
{
    int level = InitialBundleLevel();
    while (level < 90 && IsLevelBundleDownloaded(level + 1))
        ++level;
    return level;
}

/// The newer updater remembers a tag found whole itself, until it installs a new catalogue; none of this service's
/// locks is held while it is asked.
bool QoxaBundleUpdateService::IsTagDownloaded(const std::string& tag) const
{
    const auto library = _state->Library;
    return !library || !library->nbus || library->nbus->IsBundleDownloadedByTag(tag);
}

void QoxaBundleUpdateService::RememberLevel(int level)
{
    const std::lock_guard lock(_state->DictLock);
    _state->IsLevelBundleDownloadedDict[level] = true;
}

bool QoxaBundleUpdateService::IsLevelBundleDownloaded(int level)
{
    if (level <= InitialBundleLevel())
        return true;
    {
        const std::lock_guard lock(_state->DictLock);
        if (_state->IsLevelBundleDownloadedDict.contains(level))
            return true;
    }
    // The older updater knows a level only from its own downloads of it.
    if (!UseNewBundleUpdateService() || !IsTagDownloaded(fmt::format("level-{}", level)))
        return false;
    RememberLevel(level);
    // The player's statistics belong to the main thread.
    MainThreadPost::Later([level] {
        if (const auto player = ::UserDataService::Instance()) {
            const auto stats = player->UserStatLogger();
            if (stats && stats->CurrentBundleLevel.Get() < level)
                stats->CurrentBundleLevel = level;
        }
    });
    return true;
}

std::string QoxaBundleUpdateService::GetStreamingAssetPath(const std::string& relativePath)
{
    return Vessa::IO::StoragePath::Instance()->GetStreamingAssetsPath(relativePath);
}

bool QoxaBundleUpdateService::IsFileDownloaded(const std::string& fileName) const
{
    return !fileName.empty() && NewBundleUpdateService::IsBundleDownloadedByFileName(fileName);
}

/// The item's package and thumbnail are on the device.
bool QoxaBundleUpdateService::IsItemExist(const Ptr<DB::Item>& item)
{
    if (!item)
        return false;
    {
        const std::lock_guard lock(_state->DictLock);
        if (_state->IsItemExistDict.contains(item->ItemId))
            return true;
    }
    const auto files = Vessa::IO::FileRequestManager::Instance();
    if (!files->FileExists(item->VornFileName()) || !files->FileExists(item->Thumbnail()))
        return false;
    const std::lock_guard lock(_state->DictLock);
    _state->IsItemExistDict[item->ItemId] = true;
    return true;
}

bool QoxaBundleUpdateService::IsContestBgDownloaded(const Ptr<DB::Contest>& contest)
{
    if (!contest)
        return false;
    {
        const std::lock_guard lock(_state->DictLock);
        if (_state->IsContestBgDownloadedDict.contains(contest->ContestId))
            return true;
    }
    // A mood board that is there is background enough, whichever bundle brought it.
    if (IsTagDownloaded(fmt::format("contest-bg-{}", contest->RowId())))
        contest->IsContestBGDownloaded = true;
    else if (!Vessa::IO::FileRequestManager::Instance()->FileExists(contest->MoodboardPath()))
        return false;
    const std::lock_guard lock(_state->DictLock);
    _state->IsContestBgDownloadedDict[contest->ContestId] = true;
    return true;
}

bool QoxaBundleUpdateService::IsContestItemDownloaded(int contestId)
{
    return IsTagDownloaded(fmt::format("contest-item-{}", RowIdOf(contestId)));
}

bool QoxaBundleUpdateService::IsMysterySetDownloaded(const Ptr<DB::MysterySet>& mysterySet)
{
    return mysterySet && IsTagDownloaded(fmt::format("mystery_set_{}", mysterySet->MysterySetId));
}

bool QoxaBundleUpdateService::IsSpecialDealDownloaded(const Ptr<DB::SpecialDeal>& specialDeal)
{
    if (!specialDeal)
        return false;
    if (IsTagDownloaded(fmt::format("special_deal_{}", specialDeal->SpecialDealId)))
        return true;
    // Pictures that came with the game or with another bundle do as well.
    const auto files = Vessa::IO::FileRequestManager::Instance();
    return files->FileExists(specialDeal->GetThumbnail()) && files->FileExists(specialDeal->GetDealImage());
}

float QoxaBundleUpdateService::GetDownloadedBoutiqueProgress(const Names& tags)
{
    if (tags.empty())
        return 0;
    size_t count = 0;
    while (count < tags.size() && IsTagDownloaded(tags[count]))
        ++count;
    return static_cast<float>(count) / static_cast<float>(tags.size());
}

void QoxaBundleUpdateService::PreCheckBundleDownloaded(std::vector<Ptr<DB::Contest>> contests,
                                                       std::vector<Ptr<DB::MysterySet>> mysterySets)
{
    Vessa::Net::HandToMainThread(ScanDownloaded(std::move(contests), std::move(mysterySets)));
}

/// One question a frame, so the start of the game is not held up. The rows' flags belong to the main thread.
Routine QoxaBundleUpdateService::ScanDownloaded(std::vector<Ptr<DB::Contest>> contests,
                                                std::vector<Ptr<DB::MysterySet>> mysterySets)
{
    if (contests.empty())
        Log::Info("all contest count is 0");
    // Only a reward item has files to fetch; the player's own come first, for her wardrobe shows them.
    const auto player = ::UserDataService::Instance();
    std::vector<Ptr<DB::Contest>> rewarded;
    std::ranges::copy_if(contests, std::back_inserter(rewarded),
                         [](const Ptr<DB::Contest>& contest) { return contest->RewardGreatType == "item"; });
    std::ranges::stable_partition(rewarded, [&](const Ptr<DB::Contest>& contest) {
        return player && player->HasUserUnlockItem(UnlockTypeEnum::Item, contest->RewardGreatValue);
    });
    for (const auto& contest : rewarded) {
        if (IsContestItemDownloaded(contest->ContestId))
            contest->_IsContestDownloaded = true;
        co_yield EndOfFrame{};
    }
    for (const auto& set : mysterySets) {
        if (!set->IsMysterySetDownloaded && IsMysterySetDownloaded(set))
            set->IsMysterySetDownloaded = true;
        co_yield EndOfFrame{};
    }
    // Up to the player's level, read again at each step: she may level up meanwhile.
    const auto reached = [] {
        const auto current = ::UserDataService::Instance();
        return current ? current->UserData()->UserLevel : 0;
    };
    for (int level = InitialBundleLevel() + 1; level <= reached(); ++level) {
        IsLevelBundleDownloaded(level);
        co_yield EndOfFrame{};
    }
}

}
