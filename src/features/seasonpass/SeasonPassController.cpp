/*
 * Brings a season pass from remote config to play and then keeps its points, reward states, tasks
 * and premium flag in step. Start-up is a chain of callbacks: config names a folder, its files are
 * fetched, read on another thread, handed back to the main thread, pictures are loaded, and
 * TryUnlock opens the running season once the player's level is high enough. Opening sets
 * seasonPassData, and until then Record() gives null and grants have no record to go to.
 * Afterwards each change of points or premium goes through SeasonPassService first, and the reward
 * states are then worked out again from its record.
 */
#include "features/seasonpass/SeasonPassController.h"

#include "bundles/QoxaBundleUpdateService.h"
#include "bundles/ResourcesManager.h"
#include "controller/GameController.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/user/UserData.h"
#include "features/seasonpass/FeatureFiles.h"
#include "features/seasonpass/RewardData.h"
#include "features/seasonpass/SeasonPassService.h"
#include "features/seasonpass/SeasonTaskData.h"
#include "features/seasonpass/SeasonTasksController.h"
#include "features/seasonpass/TimedFeature.h"
#include "features/settings/CustomerService.h"
#include "features/store/QoxaIapService.h"
#include "foundation/threading/ThreadService.h"
#include "foundation/time/TimeManager.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/formats/Json.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Recurrence.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/platform/FirebaseRemoteConfigService.h"
#include "services/platform/FirebaseStorageService.h"

#include <cmath>
#include <fmt/format.h>

namespace SeasonPass {

namespace {

using Tag = FirebaseRemoteConfigService::Tag;

/// What grants owe the season until it runs: {"points": N, "premium": true or false}.
constexpr auto OwedKey = "season_pass_owed";

// The download list in OnRemoteConfig is built from these names, and ReadFiles reads by the same
// names. A file that ReadFiles is taught to read must be added here too, or it is not fetched with
// the others.
constexpr std::array SeasonFiles{SeasonPassConfig::JsonName, SeasonsData::JsonName, SeasonLevelData::JsonName,
                                 SeasonTaskData::JsonName, SeasonRewardData::JsonName};

DateTime Now()
{
    const auto clock = TimeManager::Instance();
    return clock ? clock->CurrentTime() : Clock::Now();
}

RemoteValue Remote(Tag tag)
{
    // A missing game or service gives a default value instead of a null access, so callers chain
    // AsLong() or AsBool() without checks.
    const auto game = GameController::Instance();
    return game && game->FirebaseRemoteConfigService ? game->FirebaseRemoteConfigService->GetConfigValueByTag(tag)
                                                     : RemoteValue{};
}

/// One season file, read whole.
template <class T> T ReadFile(const std::string& folder, const char* name)
{
    // The folder and name are joined with nothing between them, so the folder must end in a slash,
    // as FolderOf's result does.
    return ReadFeatureFile<T>(LocalFeaturePath(folder + name), "season");
}

}

Ptr<SeasonPassController> SeasonPassController::Instance()
{
    return MadeForTheRun<SeasonPassController>();
}

void SeasonPassController::BecomeInstance()
{
    OfTheRun<SeasonPassController>() = Self(this);
}

// The service exists from here on, which is why later code uses it without a null check. It is
// given a season only when FinalInit calls Init.
SeasonPassController::SeasonPassController() : SeasonPassService(New<SeasonPass::SeasonPassService>()) {}

std::string SeasonPassController::FolderOf(int version)
{
    return fmt::format("SeasonPass/{}/", version);
}

std::string SeasonPassController::ImageRelativePath() const
{
    // The id is -1 when no season is open, running or upcoming, and the path then ends in "/-1/".
    return fmt::format("SeasonPass/Images/{}/", GetCloestStartDateSeasonPassId());
}

// Start-up

void SeasonPassController::Initialize()
{
    // Cleared before the new config is asked for, so a repeated start does not go on showing the
    // previous files' season while the new ones are on their way. Enabled is set again only in
    // OnImagesThere.
    Enabled = false;
    SeasonPassDB = {};
    seasonPassConfig = nullptr;
    seasonPassData = nullptr;
    const auto game = GameController::Instance();
    if (!game || !game->FirebaseRemoteConfigService)
        return;
    // The status is ignored: OnRemoteConfig goes on with whatever values the config service has.
    game->FirebaseRemoteConfigService->Init(
        Weak(this, [this](FirebaseRemoteConfigService::Status) { OnRemoteConfig(); }));
}

void SeasonPassController::OnRemoteConfig()
{
    // Version 7 gives "SeasonPass/7/". The folder is worked out once and carried through the
    // callbacks, so the files read later are the ones asked for here, even if the config value
    // changes in between.
    const std::string folder = FolderOf(static_cast<int>(Remote(Tag::SEASONPASS_VERSION).AsLong()));
    std::vector<std::string> paths;
    for (const char* name : SeasonFiles)
        paths.push_back(folder + name);
    const auto game = GameController::Instance();
    FetchFeatureFiles(this, game ? game->FirebaseStorageService.get() : nullptr, paths, "season",
                      [this, folder] { OnFilesThere(folder); });
}

// Builds a local result and touches no member, which is what lets OnFilesThere run it off the main
// thread. An Error from a file is not caught here but ends the whole read.
SeasonPass::SeasonPassDB SeasonPassController::ReadFiles(const std::string& folder)
{
    SeasonPass::SeasonPassDB db;
    db.config = ReadFile<Ptr<SeasonPassConfig>>(folder, SeasonPassConfig::JsonName);
    db.seasonPassSeasonsData = ReadFile<std::vector<Ptr<SeasonsData>>>(folder, SeasonsData::JsonName);
    for (const auto& season : db.seasonPassSeasonsData)
        season->SyncTime();
    db.seasonLevels = ReadFile<std::vector<Ptr<SeasonLevelData>>>(folder, SeasonLevelData::JsonName);
    // Tasks pass through Usable before they are stored, so the tasks controller is given only what
    // that filter lets through.
    db.seasonTasks =
        SeasonTaskData::Usable(ReadFile<std::vector<Ptr<SeasonTaskData>>>(folder, SeasonTaskData::JsonName));
    db.seasonRewards = ReadFile<std::vector<Ptr<SeasonRewardData>>>(folder, SeasonRewardData::JsonName);
    // The full list stays for the asset download, while these two halves are narrowed to one
    // season in FinalInit.
    db.freeSeasonRewards = SeasonPassDB::SplitRewardsAsPremium(db.seasonRewards, false);
    db.premiumSeasonRewards = SeasonPassDB::SplitRewardsAsPremium(db.seasonRewards, true);
    return db;
}

void SeasonPassController::OnFilesThere(std::string folder)
{
    // Only the reading leaves the main thread: what follows touches the player's data and the bundles.
    Vessa::Threading::ThreadService::StartThread(Keep(this, [this, folder] {
        SeasonPass::SeasonPassDB db;
        try {
            // An Error leaves before the post below, so OnParsed never sees a half-read set and
            // Enabled stays false, as Initialize left it.
            db = ReadFiles(folder);
        } catch (const Error& error) {
            Log::Info("The season pass stays off in this run: {}", error.what());
            return;
        }
        MainThread::Post(Keep(this, [this, folder, db] { OnParsed(folder, db); }));
    }));
}

void SeasonPassController::OnParsed(std::string, SeasonPass::SeasonPassDB db)
{
    // Back on the main thread. The member is replaced in one go here, so no other main-thread code
    // meets it partly filled.
    SeasonPassDB = std::move(db);
    seasonPassConfig = SeasonPassDB.config;
    // The slots' pictures and files are asked for in the file's order.
    DownloadRewardAssets(SeasonPassDB.seasonRewards);
    // A negative id means no season runs or is coming, so there are no pictures to wait for. The
    // chain still goes on, as OnImagesThere is where Enabled is set.
    if (GetCloestStartDateSeasonPassId() < 0 || !ResourcesManager::HasInstance())
        return OnImagesThere();
    // Shared by the callbacks, which can outlive this call. It must equal the number of pictures
    // listed below: too high and OnImagesThere is never reached, too low and it runs before the
    // last picture. It starts at the full count so that a load answering at once cannot reach zero
    // early.
    const auto waiting = New<int>(4);
    for (const std::string& image : {SeasonIcon(), SeasonBG(), LeftAva(), RightAva()}) {
        ResourcesManager::Instance()->Load(image, ResourcesManager::SimpleCallback(Weak(this, [this, waiting](bool) {
                                               // The load's result is not looked at, so a picture
                                               // that fails counts as done and does not hold the
                                               // season back.
                                               if (--*waiting == 0)
                                                   OnImagesThere();
                                           })));
    }
}

void SeasonPassController::OnImagesThere()
{
    Enabled = Remote(Tag::ENABLE_SEASONPASS).AsBool();
    // A false from TryUnlock means the player or level is not there yet, so the flag marks that
    // another try is due. TryUnlock clears it once the level is reached.
    if (Enabled && !TryUnlock())
        IsWaitingToUnlock = true;
}

// Returns whether the level gate was passed, not whether a season opened: with no running season,
// or a record that does not read, it still returns true. With an unlock level of 5, a player at 4
// gets false and one at 5 goes on.
bool SeasonPassController::TryUnlock()
{
    const auto player = UserDataService::Instance();
    if (!player || !seasonPassConfig || player->UserData()->UserLevel < Remote(Tag::UNLOCK_SEASONPASS_LEVEL).AsLong())
        return false;
    // Once open, the season stays as it is for the run: a second opening would read the stored record back over
    // the one in use.
    IsWaitingToUnlock = false;
    bool opened = false;
    try {
        opened = FinalInit();
    } catch (const Error& error) {
        // A stored record that does not read keeps the season pass off in this run.
        Log::Error("The season pass stays off in this run: {}", error.what());
    }
    if (opened) {
        // The queue is emptied and IsInitialzed set before the actions run. An action that calls
        // OnInitialzed again is then run at once instead of being added to the list being walked.
        std::vector<std::function<void()>> waiting;
        waiting.swap(_onInitialzedAction);
        IsInitialzed = true;
        for (const auto& action : waiting)
            action();
        // Comes after FinalInit because owed points and premium need the record that opening
        // provides.
        PayOwed();
    }
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogFirstStats("SeasonPass_Unlock");
    return true;
}

bool SeasonPassController::FinalInit()
{
    const auto season = RunningSeason();
    if (!season || !seasonPassConfig)
        return false;
    const auto data = New<SeasonPass::SeasonPassData>();
    data->seasonData = season;
    data->seasonId = season->seasonID;
    // Rewards are picked by season id, in file order, which matters because their position later
    // decides the level they open at. Tasks and levels below are taken whole.
    for (const auto& reward : SeasonPassDB.freeSeasonRewards) {
        if (reward->seasonID == season->seasonID)
            data->freeRewards.push_back(reward);
    }
    for (const auto& reward : SeasonPassDB.premiumSeasonRewards) {
        if (reward->seasonID == season->seasonID)
            data->premiumRewards.push_back(reward);
    }
    data->seasonTasks = SeasonPassDB.seasonTasks;
    data->seasonLevels = SeasonPassDB.seasonLevels;
    // The occurrence goes along with the id because a repeating season keeps one id over its runs.
    // Init comes before seasonPassData is set, so Record() stays null if it throws.
    SeasonPassService->Init(season->seasonID, season->Occurrence);
    seasonPassData = data;
    // Needs seasonPassData, as the level is 0 without it.
    LastLevel = GetSeasonPassLevel();
    TaskController = New<SeasonTasksController>(seasonPassConfig, data->seasonTasks, SeasonPassService);
    // These hooks let the tasks controller read the level and pay points through this object. They
    // are set before UpdatePlayerSeasonData, which loads the first tasks.
    TaskController->CurrentLevel = Weak(this, [this] { return GetSeasonPassLevel(); });
    TaskController->ProgressSeasonPoints = Weak(this, [this](int points) { ProgressSeasonPoints(points); });
    _taskDone = TaskController->OnTaskDone.Subscribe(this, [this] { OnTaskDone.Raise(); });
    UpdatePlayerSeasonData();
    HasSeasonPointsUpdated = false;
    // The season's pass is known now: one paid in a run that ended before it was given is given here.
    Korrin::Services::QoxaIapService::SetOwner("season pass", Weak(this, &SeasonPassController::GrantKeptPurchase));
    return true;
}

bool SeasonPassController::GrantKeptPurchase(const StoreProduct& product)
{
    // The empty id is refused first, since it would otherwise match a season whose SKU is empty. A
    // purchase for another season's SKU is also answered with false and changes nothing.
    if (product.Id.empty() || !seasonPassData || !seasonPassData->seasonData ||
        seasonPassData->seasonData->SKU != product.Id || !Record())
        return false;
    Vessa::CustomerService::CustomerService::SetHasUserPay();
    SetSeasonAsPremium(true);
    Log::Info("Season {} is premium from the purchase {}", seasonPassData->seasonId, product.TransactionId);
    return true;
}

void SeasonPassController::OnInitialzed(std::function<void()> action)
{
    // Runs the action now if the season is open. Otherwise it waits its turn in the queue, and
    // stays there if no season opens in this run.
    if (IsInitialzed)
        action();
    else
        _onInitialzedAction.push_back(std::move(action));
}

Ptr<SeasonsData> SeasonPassController::RunningSeason() const
{
    return SeasonOn(SeasonPassDB.seasonPassSeasonsData, Now());
}

// Seasons with fixed dates win over repeating ones, whatever their order in the file, and within
// each kind the first match wins. Both end points count as inside for a fixed season. Gives null
// when nothing runs.
Ptr<SeasonsData> SeasonPassController::SeasonOn(const std::vector<Ptr<SeasonsData>>& seasons, DateTime now)
{
    for (const auto& season : seasons) {
        if (season->RepeatDays <= 0 && season->startTime <= now && now <= season->endTime)
            return season;
    }
    for (const auto& season : seasons)
        if (season->RepeatDays > 0)
            if (const auto run = OccurrenceAt(season->startTime, season->endTime, season->RepeatDays, now)) {
                if (run->Number == 0)
                    return season;
                // A later run gets its own copy with that run's dates, so run number 2 carries
                // Occurrence 2. Changing the listed season instead would shift the base dates from
                // which the next call works out its run.
                auto copy = New<SeasonsData>(*season);
                copy->startTime = run->Start;
                copy->endTime = run->End;
                copy->Occurrence = run->Number;
                copy->SyncTime();
                return copy;
            }
    return nullptr;
}

// An opened season keeps its id for the whole run, even past its end. Otherwise the running season
// is taken, then the nearest one still to start, and -1 if there is none.
int SeasonPassController::GetCloestStartDateSeasonPassId() const
{
    if (seasonPassData && seasonPassData->seasonId >= 0)
        return seasonPassData->seasonId;
    if (const auto running = RunningSeason())
        return running->seasonID;
    const DateTime now = Now();
    Ptr<SeasonsData> nearest;
    for (const auto& season : SeasonPassDB.seasonPassSeasonsData) {
        // With starts 9 and 3 days ahead, the one at 3 wins. Equal starts keep the one listed
        // first.
        if (season->startTime >= now && (!nearest || season->startTime < nearest->startTime))
            nearest = season;
    }
    return nearest ? nearest->seasonID : -1;
}

void SeasonPassController::DownloadRewardAssets(const std::vector<Ptr<SeasonRewardData>>& rewards)
{
    const auto game = GameController::Instance();
    const auto player = UserDataService::Instance();
    if (!game || !game->QoxaBundleUpdateService || !player)
        return;
    auto& bundles = *game->QoxaBundleUpdateService;
    // Drops empty names and files already downloaded, so the cases below can pass an empty string
    // where a reward has no bundle.
    const auto fetch = [&bundles](const std::vector<std::string>& files) {
        for (const std::string& file : files)
            if (!file.empty() && !bundles.IsFileDownloaded(file))
                bundles.DownloadMissingFile(file);
    };
    const auto itemFiles = [](const Ptr<DB::Item>& item) {
        return item ? std::vector<std::string>{item->VornFileName()} : std::vector<std::string>();
    };
    for (const auto& reward : rewards) {
        const int id = reward->productID;
        // The type decides which catalogue the productID is looked up in. An id that is not found
        // is passed over, and the walk goes on with the next reward.
        switch (reward->rewardType) {
        case RewardType::Product:
            if (const auto product = player->GetProduct(id); product && !product->IsObjectDownloaded()) {
                fetch({product->GetThumbnail()});
                fetch(itemFiles(product->Item()));
            }
            break;
        case RewardType::Look:
            if (const auto look = player->GetYouCustomization(id); look && !look->IsObjectDownloaded()) {
                fetch({look->GetThumbnail()});
                fetch(itemFiles(look->Item()));
            }
            break;
        case RewardType::Pose:
            // Poses, wallpapers and floor tiles have no check of the whole object here and rely on
            // the check per file in fetch.
            if (const auto pose = player->GetPose(id))
                fetch({pose->StreamingAssetPath(), pose->GetThumbnail()});
            break;
        case RewardType::Furniture:
            if (const auto furniture = player->GetFurniture(id); furniture && !furniture->IsObjectDownloaded())
                fetch({furniture->GetThumbnail(),
                       furniture->StreamingBundleFilename.empty() ? std::string() : furniture->StreamingBundleGgl()});
            break;
        case RewardType::Wallpaper:
            if (const auto wallpaper = player->GetWallpaper(id))
                fetch({wallpaper->WallpaperThumbnail(),
                       wallpaper->StreamingBundleFilename.empty() ? std::string() : wallpaper->StreamingBundleGgl()});
            break;
        case RewardType::FloorTile:
            if (const auto tile = player->GetFloorTile(id))
                fetch({tile->FloorTileThumbnail()});
            break;
        default: break;
        }
    }
}

// Points, levels, rewards and premium

Ptr<SeasonPass::UserData> SeasonPassController::Record() const
{
    // The service exists before any season does, so seasonPassData is the gate: a non-null result
    // means a season has been opened.
    return seasonPassData ? SeasonPassService->UserData : nullptr;
}

int SeasonPassController::progress() const
{
    const auto record = Record();
    return record ? record->seasonPoints : 0;
}

// A negative sampleProgress stands for the player's own points. Levels are even shares of the
// season's total, not steps of each level's own requirement: with 4 levels and 400 points in all,
// 250 points give 2.5, floored to level 2. The clamp keeps extra points at 4, which is one past
// the last index of seasonLevels.
int SeasonPassController::GetSeasonPassLevel(int sampleProgress) const
{
    if (!seasonPassData)
        return 0;
    if (sampleProgress < 0)
        sampleProgress = progress();
    const int levels = static_cast<int>(seasonPassData->seasonLevels.size());
    const int total = seasonPassData->totalXPRequire();
    // No points to earn: the season is complete from the start, at level 0.
    if (total <= 0)
        return 0;
    const float share = static_cast<float>(sampleProgress) / static_cast<float>(total) * static_cast<float>(levels);
    return std::clamp(static_cast<int>(std::floor(share)), 0, levels);
}

int SeasonPassController::GetCurrentSeasonPointsInLevel(int sampleProgress) const
{
    if (!seasonPassData || seasonPassData->seasonLevels.empty())
        return 0;
    if (sampleProgress < 0)
        sampleProgress = progress();
    const auto& levels = seasonPassData->seasonLevels;
    const int level = GetSeasonPassLevel();
    if (level < static_cast<int>(levels.size())) {
        // With four levels of 100, a player at 250 points is at level 2 and has 250 % 100 = 50 in
        // it. A requirement of zero is answered first, as the remainder would divide by zero.
        const int require = levels.at(level)->XPRequire;
        return require == 0 ? 0 : sampleProgress % require;
    }
    // Past the last level the full requirement is returned, so the level shows as filled.
    return levels.back()->XPRequire;
}

// Sums the first levels' requirements: with 100, 150 and 200, level 2 gives 250 and level 0 gives
// 0. The level may equal the number of levels but not exceed it. Call it only once a season is
// open, as it reads seasonPassData directly.
int SeasonPassController::GetTotalXPByLevel(int level) const
{
    const auto& levels = seasonPassData->seasonLevels;
    if (level > static_cast<int>(levels.size()))
        throw ArgumentError("The season has {} levels, not {}", levels.size(), level);
    int total = 0;
    for (int index = 0; index < level; ++index)
        total += levels[index]->XPRequire;
    return total;
}

bool SeasonPassController::IsSeasonComplete() const
{
    return seasonPassData && progress() >= seasonPassData->totalXPRequire();
}

bool SeasonPassController::IsSeasonOver() const
{
    // Zero days left still counts as running. With no season open the answer is false, so callers
    // that need one check for it separately.
    return seasonPassData && seasonPassData->daysLeft() < 0;
}

bool SeasonPassController::IsPlayerHasPremium() const
{
    const auto record = Record();
    // Turns false when the season ends, although the record keeps its flag.
    // ParseSeasonRewardFromData reads the flag itself, so premium rewards already reached do not
    // lock at the end.
    return record && record->isSeasonPremium && !IsSeasonOver();
}

// Sets each reward's state from the record and hands back the same reward objects. The position in
// the list is the level a reward opens at, so free and premium rewards must come in separate
// lists, in order. At level 2, positions 0 to 2 become Claim and position 3 Locked.
std::vector<Ptr<SeasonRewardData>>
SeasonPassController::ParseSeasonRewardFromData(const std::vector<Ptr<SeasonRewardData>>& rewards)
{
    const auto record = Record();
    if (!record)
        return rewards;
    const int level = GetSeasonPassLevel();
    for (int index = 0; index < static_cast<int>(rewards.size()); ++index) {
        const auto entry = rewards[index]->UserRewardData(*record);
        // Claimed is final here: a later change of points or premium does not offer the reward
        // again.
        if (entry->RewardState == RewardState::Claimed)
            continue;
        entry->RewardState = level >= index ? RewardState::Claim : RewardState::Locked;
        if (rewards[index]->isPremium && !record->isSeasonPremium)
            entry->RewardState = RewardState::Locked;
    }
    return rewards;
}

void SeasonPassController::ProgressSeasonPoints(int points)
{
    if (!Record())
        return;
    // Points go in first, because the states below follow from the level they lead to. Without a
    // record the points are dropped, which is why grants made before the season opens go through
    // Owe.
    SeasonPassService->AddSeasonPoints(points);
    seasonPassData->freeRewards = ParseSeasonRewardFromData(seasonPassData->freeRewards);
    seasonPassData->premiumRewards = ParseSeasonRewardFromData(seasonPassData->premiumRewards);
    HasSeasonPointsUpdated = true;
}

void SeasonPassController::AddSeasonPoints(int points)
{
    ProgressSeasonPoints(points);
}

bool SeasonPassController::ClaimReward(const Ptr<SeasonRewardData>& reward)
{
    // Only a reward that is open for claiming passes, so a second claim of the same one finds it
    // Claimed and pays nothing.
    if (!Record() || reward->rewardState() != RewardState::Claim)
        return false;
    // The first function marks and pays the reward, and the second is the way back, returning it
    // to Claim.
    return StoreClaim(
        [&] {
            reward->SetRewardState(RewardState::Claimed);
            SeasonPassService->AddSeasonRewardClaimed(reward->rewardID);
            RewardClaims(reward->rewardType, reward->productID, reward->rewardAmount, TransactionPlace::SEASON_PASS);
        },
        [&] { reward->SetRewardState(RewardState::Claim); });
}

// Adds to what is already owed instead of replacing it: 50 points with premium followed by 30
// without leaves 80 points and premium. A missing or unreadable entry counts as nothing owed. It
// needs no open season, just the player's settings.
void SeasonPassController::Owe(UserDataService& player, int points, bool premium)
{
    const auto owed = Json::TryParse(player.GetSavedSetting(OwedKey, OwedKey));
    const bool table = owed && owed->IsTable();
    const int before = table && (*owed)["points"].IsNumber() ? (*owed)["points"].AsInt() : 0;
    const bool premiumBefore = table && (*owed)["premium"].IsBoolean() && (*owed)["premium"].AsBool();
    player.SetSavedSetting(
        OwedKey, OwedKey,
        Json::Table({{"points", before + points}, {"premium", premiumBefore || premium}}).Serialize());
}

// Returns true when there is nothing to pay or no record to pay into. Otherwise the result is that
// of StoreClaim.
bool SeasonPassController::PayOwed()
{
    const auto record = Record();
    const auto player = UserDataService::Instance();
    if (!record || !player)
        return true;
    const auto owed = Json::TryParse(player->GetSavedSetting(OwedKey, OwedKey));
    if (!owed || !owed->IsTable())
        return true;
    const int points = (*owed)["points"].IsNumber() ? (*owed)["points"].AsInt() : 0;
    const bool premium = (*owed)["premium"].IsBoolean() && (*owed)["premium"].AsBool();
    // Taken before the grant changes the record, so the second function below can put these values
    // back.
    const int pointsBefore = record->seasonPoints;
    const bool premiumBefore = record->isSeasonPremium;
    return StoreClaim(
        [&] {
            // Skipped at zero so that a debt of premium alone does not set HasSeasonPointsUpdated.
            if (points != 0)
                ProgressSeasonPoints(points);
            if (premium)
                SetSeasonAsPremium(true);
            // The saved debt is overwritten in the same step that pays it, so that it is not paid
            // again at the next opening.
            player->SetSavedSetting(OwedKey, OwedKey, "");
        },
        [&] {
            // The record is put back before the reward states, which are worked out from it.
            record->seasonPoints = pointsBefore;
            record->isSeasonPremium = premiumBefore;
            seasonPassData->freeRewards = ParseSeasonRewardFromData(seasonPassData->freeRewards);
            seasonPassData->premiumRewards = ParseSeasonRewardFromData(seasonPassData->premiumRewards);
        });
}

void SeasonPassController::SetSeasonAsPremium(bool premium)
{
    if (!Record())
        return;
    SeasonPassService->SetSeasonAsPremium(premium);
    // Only the premium list is redone, as free rewards do not depend on the flag. At level 2,
    // turning premium on moves unclaimed positions 0 to 2 from Locked to Claim.
    seasonPassData->premiumRewards = ParseSeasonRewardFromData(seasonPassData->premiumRewards);
    SeasonPassService->Save();
}

void SeasonPassController::UpdatePlayerSeasonData()
{
    // After the end the tasks and reward states stay as they last were.
    if (!seasonPassData || IsSeasonOver() || !TaskController)
        return;
    seasonPassData->activeTasks = TaskController->LoadActiveTasks(false);
    seasonPassData->freeRewards = ParseSeasonRewardFromData(seasonPassData->freeRewards);
    seasonPassData->premiumRewards = ParseSeasonRewardFromData(seasonPassData->premiumRewards);
}

void SeasonPassController::RefreshTasks(bool forceRefresh)
{
    if (seasonPassData && TaskController && !IsSeasonOver())
        seasonPassData->activeTasks = TaskController->LoadActiveTasks(forceRefresh);
}

void SeasonPassController::CheatActiveAllTasks()
{
    if (seasonPassData && TaskController && !IsSeasonOver())
        seasonPassData->activeTasks = TaskController->LoadALLTasks();
}

std::vector<Ptr<SeasonTaskData>> SeasonPassController::GetAllActiveTasks() const
{
    // The list is returned by value, so callers can walk it while the tasks controller changes its
    // own.
    return TaskController ? TaskController->activeAllTasks : std::vector<Ptr<SeasonTaskData>>{};
}

bool SeasonPassController::ProgressTasks(const Ptr<SeasonTaskData>& task,
                                         const std::function<void(const Ptr<SeasonTaskData>&)>& onProgressTask)
{
    return ProgressTasks(task, 1, onProgressTask);
}

bool SeasonPassController::ProgressTasks(const Ptr<SeasonTaskData>& task, int toAdd,
                                         const std::function<void(const Ptr<SeasonTaskData>&)>& onProgressTask)
{
    if (!TaskController) {
        Log::Warning("TaskController is null");
        return false;
    }
    if (IsSeasonOver()) {
        Log::Warning("season is over");
        return false;
    }
    // Points earned by the task come back through ProgressSeasonPoints, so the reward states are
    // brought up to date in the same call.
    return TaskController->ProgressTasks(task, toAdd, onProgressTask,
                                         Weak(this, [this](int points) { ProgressSeasonPoints(points); }));
}

void SeasonPassController::SetTaskAsClaimed(int id, bool isClaimed)
{
    if (!TaskController)
        return;
    // Each task is marked before the tasks' own walk, which then finds it claimed and only saves: the claim pays no
    // points, as they were paid when the task was done. A claim that finds no such task saves nothing.
    for (const auto& task : GetAllActiveTasks()) {
        if (task->SeasonPassTaskId != id || task->isClaimed())
            continue;
        task->SetIsClaimed(isClaimed);
        TaskController->SetTaskClaimed(id, isClaimed);
    }
}

}
