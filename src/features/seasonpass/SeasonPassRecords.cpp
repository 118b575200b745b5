/*
 * Gives the season records their behaviour: reading colours and dates from text, linking a reward
 * slot to the player's entry, working out names and pictures, and counting XP and time left.
 * Present time comes from one helper, so date answers agree on a single clock. A reward slot keeps
 * a weak link to its entry while the player's record owns it, and the overload without an argument
 * reaches that record through SeasonPassController. The DESCRIBE blocks at the end list the fields
 * that reflection sees, leaving out what is worked out at run time.
 */
#include "features/seasonpass/SeasonPassRecords.h"

#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/economy/Booster.h"
#include "features/seasonpass/SeasonPassController.h"
#include "features/seasonpass/SeasonPassService.h"
#include "features/store/QoxaBooster.h"
#include "foundation/time/TimeManager.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/time/Clock.h"

namespace SeasonPass {

namespace {

// TimeManager's time wins whenever its instance exists; the plain clock steps in so that dates can
// be asked for without it.
DateTime Now()
{
    const auto clock = TimeManager::Instance();
    return clock ? clock->CurrentTime() : Clock::Now();
}

// The flag decides only whether a failed parse is logged; the fallback is white either way.
Color ColorOf(const std::string& text, bool logFailure)
{
    if (const auto color = Color::TryParse(text))
        return *color;
    if (logFailure)
        Log::Info("No colour in \"{}\"", text);
    return Color::White;
}

}

// The strings are a snapshot: after a change of startTime or endTime they keep the old text until
// this is called again.
void SeasonsData::SyncTime()
{
    StartTimeString = startTime.ToString();
    EndTimeString = endTime.ToString();
}

Color SeasonsData::ThemeColorHSV() const
{
    return ColorOf(ThemeColorHSVHex, false);
}

Color SeasonsData::ThemeColorDark() const
{
    return ColorOf(ThemeColorDarkHex, true);
}

Color SeasonsData::TextColorDark() const
{
    return ColorOf(TextColorDarkHex, false);
}

DateTime UserData::SeasonPassOngoingTaskNextDate()
{
    // The first read fills the empty text, so later reads return that same moment instead of one
    // that moves with the clock. The change is made in the record only; storing it is left to the
    // caller.
    if (SeasonPassOngoingTaskNextDateStr.empty())
        SeasonPassOngoingTaskNextDateStr = Now().ToString();
    // Text that does not parse is left as it is, and each call then answers with the present time.
    return DateTime::TryParse(SeasonPassOngoingTaskNextDateStr).value_or(Now());
}

void UserData::SetSeasonPassOngoingTaskNextDate(DateTime date)
{
    SeasonPassOngoingTaskNextDateStr = date.ToString();
}

Ptr<SeasonPass::UserRewardData> SeasonRewardData::UserRewardData(UserData& record)
{
    // The kept link counts only if this very record holds the same entry under rewardID. After a
    // switch to another record the old entry may still be alive, and without the comparison its
    // state would be read and written in place of the new one's.
    if (auto entry = _entry.Lock(); entry && record.UserRewardDataDic.ValueOr(rewardID) == entry)
        return entry;
    auto entry = record.UserRewardDataDic.ValueOr(rewardID);
    if (!entry) {
        entry = New<SeasonPass::UserRewardData>();
        entry->RewardId = rewardID;
        // The record must take the entry in, because _entry is weak and would not keep it alive
        // once the caller lets go.
        record.UserRewardDataDic.insert_or_assign(rewardID, entry);
    }
    _entry = entry;
    return entry;
}

// The inline rewardState and SetRewardState come through here, so they too throw when no record is
// loaded.
Ptr<SeasonPass::UserRewardData> SeasonRewardData::UserRewardData()
{
    const auto record = SeasonPassController::Instance()->Record();
    if (!record)
        throw StateError("No season is running");
    return UserRewardData(*record);
}

const std::string& SeasonRewardData::DisplayName()
{
    // The optional tells "worked out and empty" from "not worked out yet", so an empty name is not
    // looked up again.
    if (_displayName)
        return *_displayName;
    std::string name;
    const auto player = UserDataService::Instance();
    const int id = productID;
    if (player) {
        switch (rewardType) {
        case RewardType::Booster:
            if (const auto booster = New<QoxaBooster>(id)->Booster())
                name = booster->Description;
            break;
        case RewardType::Ticket: name = "ticket"; break;
        case RewardType::Product:
            if (const auto product = player->GetProduct(id))
                name = product->Name;
            break;
        case RewardType::Furniture:
            if (const auto furniture = player->GetFurniture(id))
                name = furniture->DisplayName;
            break;
        case RewardType::Wallpaper:
            if (const auto wallpaper = player->GetWallpaper(id))
                name = wallpaper->DisplayName;
            break;
        case RewardType::FloorTile:
            if (const auto tile = player->GetFloorTile(id))
                name = tile->DisplayName;
            break;
        case RewardType::Look:
            if (const auto look = player->GetYouCustomization(id))
                name = look->Name;
            break;
        case RewardType::Pose:
            if (const auto pose = player->GetPose(id))
                name = pose->Name;
            break;
        // Types without a case, Cash and Gem among them, end with an empty name.
        default: break;
        }
    }
    // The assignment yields the optional itself, so the returned reference points at the stored
    // string, which lives as long as this slot.
    return *(_displayName = std::move(name));
}

const std::string& SeasonRewardData::Thumbnail()
{
    if (_thumbnail)
        return *_thumbnail;
    std::string picture;
    const auto player = UserDataService::Instance();
    const int id = productID;
    // The switch runs without a player too, since coins, gems, tickets and boosters need no player
    // data; the other cases test for it themselves.
    switch (rewardType) {
    case RewardType::Cash: picture = "coin"; break;
    case RewardType::Gem: picture = "gem"; break;
    case RewardType::Ticket: picture = "ticket"; break;
    case RewardType::Booster: picture = New<QoxaBooster>(id)->IconName(); break;
    case RewardType::Product:
        if (player)
            picture = player->GetProductThumbnail(id);
        break;
    case RewardType::Furniture:
        if (player)
            picture = player->GetFurnitureThumbnail(id);
        break;
    case RewardType::Wallpaper:
        if (player)
            picture = player->GetWallpaperThumbnail(id);
        break;
    case RewardType::Look:
        if (player)
            picture = player->GetYouCustomizationThumbnail(id);
        break;
    case RewardType::FloorTile:
        if (player)
            picture = player->GetFloorTileThumbnail(id);
        break;
    case RewardType::Pose:
        if (const auto pose = player ? player->GetPose(id) : nullptr)
            picture = pose->GetThumbnail();
        break;
    default: break;
    }
    return *(_thumbnail = std::move(picture));
}

// Built anew at each call, unlike the name and the picture; a slot that is no booster gives an
// empty text.
std::string SeasonRewardData::BonusText() const
{
    return rewardType == RewardType::Booster ? New<QoxaBooster>(productID)->GetBonusText() : std::string();
}

// Stores the whole record of the running season, not just this slot's entry.
void SeasonRewardData::Save() const
{
    SeasonPassController::Instance()->SeasonPassService->Save();
}

// Copies the eight data fields by hand, the same ones that DESCRIBE lists below; a new field has
// to be added in both places. The link and the cached texts start empty, so the copy finds its
// own.
Ptr<SeasonRewardData> SeasonRewardData::Clone(const SeasonRewardData& data)
{
    auto copy = New<SeasonRewardData>();
    copy->rewardID = data.rewardID;
    copy->levelID = data.levelID;
    copy->seasonID = data.seasonID;
    copy->productID = data.productID;
    copy->rewardAmount = data.rewardAmount;
    copy->skipLevelGems = data.skipLevelGems;
    copy->isPremium = data.isPremium;
    copy->rewardType = data.rewardType;
    return copy;
}

// The result shares the slots with mainData and keeps their order, which matters because a slot
// opens by its place in its list.
std::vector<Ptr<SeasonRewardData>>
SeasonPassDB::SplitRewardsAsPremium(const std::vector<Ptr<SeasonRewardData>>& mainData, bool isPremium)
{
    std::vector<Ptr<SeasonRewardData>> rewards;
    for (const auto& reward : mainData) {
        if (reward->isPremium == isPremium)
            rewards.push_back(reward);
    }
    return rewards;
}

// Levels that need 100, 150 and 200 XP give 450; no levels give 0.
int SeasonPassData::totalXPRequire() const
{
    int total = 0;
    for (const auto& level : seasonLevels)
        total += level->XPRequire;
    return total;
}

int SeasonPassData::daysLeft() const
{
    // The cast drops the fraction: 36 hours left give 1, while 12 hours left and 12 hours past
    // both give 0. Zero alone therefore does not tell whether the season has ended.
    return seasonData ? static_cast<int>((seasonData->endTime - Now()).TotalDays()) : 0;
}

// Negative once the end has passed, and zero when no season is set.
TimeSpan SeasonPassData::TimeLeft() const
{
    return seasonData ? seasonData->endTime - Now() : TimeSpan();
}

}

DESCRIBE(SeasonPass::SeasonsData)
{
    FIELDS(seasonID, seasonName, ThemeColorHSVHex, ThemeColorDarkHex, TextColorDarkHex, startTime, endTime, price, SKU,
           BoutiqueId, RepeatDays);
}

DESCRIBE(SeasonPass::SeasonLevelData)
{
    FIELDS(levelID, XPRequire);
}

DESCRIBE(SeasonPass::SeasonRewardData)
{
    FIELDS(rewardID, levelID, seasonID, productID, rewardAmount, skipLevelGems, isPremium, rewardType);
}

DESCRIBE(SeasonPass::SeasonPassConfig)
{
    FIELDS(currentSeasonID, dailyTaskPerDay, dailyTaskDuration, maxOnGoingTaskCount, ongoingTaskMinimumCount,
           ongoingTaskRefilCount, taskAutoRefillMinute);
}

DESCRIBE(SeasonPass::UserRewardData)
{
    FIELDS(RewardId, RewardState);
}

DESCRIBE(SeasonPass::UserTaskData)
{
    FIELDS(TaskId, IsClaimed, Current, ProductId, StockList);
}

// SeasonPassService turns this record into JSON text. The next refill goes in as its string, which
// the getter parses on reading.
DESCRIBE(SeasonPass::UserData)
{
    FIELDS(seasonPoints, isSeasonPremium, isSeasonWelcomed, SeasonPassDailyTaskStartDate, UserRewardDataDic,
           UserTaskDataDic, SeasonPassOngoingTaskNextDateStr);
}
