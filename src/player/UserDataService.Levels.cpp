/*
 * Turns the player's level and VIP level into the figures the game runs on: unlock levels, random
 * assist rewards, and prices, times and bonuses adjusted for VIP. Level rules read the player's
 * data or take the lowest unlock level among catalogue rows. The VIP adjustments fetch a config
 * row through GetVIPLevelConfig and hand one of its percentages to Lowered or Raised, or scale
 * directly where a fraction is kept. They read that row without a null check, so the table needs a
 * row for level 0 if players without VIP are to be priced.
 */
#include "player/UserDataService.State.h"

#include "controller/GameController.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/FurnitureType.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/economy/LevelConfig.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/user/UserData.h"
#include "foundation/config/ABTestService.h"
#include "player/GameServices.h"
#include "player/MenuServices.h"
#include "simulation/QoxaCharacter.h"

using Korrin::Services::QoxaCharacter;

namespace {

// The product comes before the division: with a whole percent it is exact, so a true half (30% off 45 is
// 31.5) is rounded as a half and not as the 31.4999… that a factor of 0.7 would give.
int Lowered(int value, double percent)
{
    return RoundAway((100 - percent) * value / 100);
}

int Raised(int value, double percent)
{
    // The percentage is added on top and the result rounded: 25 percent on 10 gives 12.5, which
    // becomes 13.
    return RoundAway((100 + percent) * value / 100);
}

int LowestLevel(const auto& elements)
{
    // An empty range has no minimum to take, so a group with nothing in it counts as unlocking at
    // the level cap.
    return elements.empty()
               ? UserDataService::LevelCap
               : std::ranges::min(Mapped(elements, [](const auto& element) { return element->UnlockLevel; }));
}

template <class Row> OrderedMap<int, int> LowestLevelByCategory(UserDataService& service, const RowMap<Row>& rows)
{
    OrderedMap<int, int> levels;
    for (const auto& [id, row] : rows) {
        if (const Ptr<DB::Item> item = service.GetItem(row->ItemId)) {
            // Inserts the row's level for a category seen for the first time and otherwise finds
            // the level already there; the next line lowers it if needed. Rows at 7 and then 3
            // leave 3. A category whose rows have no known item gets no entry at all.
            int& level = levels.try_emplace(item->CategoryId, row->UnlockLevel).first->second;
            level = std::min(level, row->UnlockLevel);
        }
    }
    return levels;
}

/// Up to `factor` times a bound that grows from `base` by `growth` over sixty levels, and at least 1.
int DrawAssistReward(float factor, int level, float growth, float base)
{
    // Coins pass a growth of 80 and a base of 10, so at level 30 with a factor of 1 the bound is
    // 30 * 80 / 60 + 10 = 50.
    const float bound = factor * (static_cast<float>(level) * growth / 60 + base);
    return std::max(1, RoundAway(Random::Shared().Range(0.0f, bound)));
}

float OccasionFactor(const QoxaCharacter& character)
{
    return character.RewardFactor() * static_cast<float>(character.OccasionRewardfactor());
}

}

const RowList<DB::LevelConfig>& UserDataService::LevelConfigList()
{
    return _state->All(_state->Levels);
}

// Matches the exact level only. There is no fallback to the highest row as there is for VIP
// levels, so a level without a row gives null.
Ptr<DB::LevelConfig> UserDataService::GetLevelConfig(int userLevel)
{
    return FindRow(LevelConfigList(), &DB::LevelConfig::UserLevel, userLevel);
}

Ptr<DB::LevelConfig> UserDataService::CurrentLevelConfig()
{
    return GetLevelConfig(UserData()->UserLevel);
}

bool UserDataService::IsContestUnlocked()
{
    return UserData()->UserLevel >= ContestUnlockLevel;
}

int UserDataService::HideAssetLevel()
{
    const auto game = GameController::Instance();
    // The controller's setting counts only if the controller exists and the value is at least 1;
    // otherwise the distance is 15 levels.
    return game && game->BundleDownloadLevel >= 1 ? game->BundleDownloadLevel : 15;
}

int UserDataService::GetFashionHideLevel()
{
    // The distance is added to the player's level, so with the fallback of 15 a player at level 10
    // gets 25.
    return UserData()->UserLevel + HideAssetLevel();
}

int UserDataService::GetFurnitureHideLevel()
{
    return UserData()->UserLevel + HideAssetLevel();
}

OrderedMap<int, int> UserDataService::GetFurnitureTypeMinLevelRequirementDict()
{
    OrderedMap<int, int> levels;
    for (const auto& type : FurnitureTypeList())
        levels[type->FurnitureTypeId] = type->MinUnlockLevel;
    const int boutiqueId = GameServices::CurrentBoutiqueId();
    // Wallpaper and floor tiles are set after the loop so that they replace the level from the
    // type table. Their levels come from what the current boutique offers, so the result changes
    // with the boutique.
    levels[DB::FurnitureType::WallpaperId] = LowestLevel(GetWallpaperTableByBoutiqueId(boutiqueId));
    levels[DB::FurnitureType::FloorTileId] = LowestLevel(GetFloorTileListByBoutiqueId(boutiqueId));
    return levels;
}

OrderedMap<int, int> UserDataService::GetProductCategoryMinLevelRequirementDict()
{
    auto levels = LowestLevelByCategory(*this, ProductList());
    // A look category replaces the product level for the same category even when it is higher:
    // product level 3 and look level 8 give 8.
    for (const auto& [categoryId, level] : GetLookCategoryMinLevelRequirementDict())
        levels[categoryId] = level;
    levels[DB::Category::PoseId] = LowestLevel(PoseDict().Values());
    return levels;
}

OrderedMap<int, int> UserDataService::GetLookCategoryMinLevelRequirementDict()
{
    return LowestLevelByCategory(*this, YouCustomizationDict());
}

float UserDataService::LevelCleanupChance()
{
    // Falls in a straight line from 1 at level 0 to 0.85 at level 30 and 0.7 at level 60. The
    // clamp takes effect only for negative levels or those above 200.
    return std::clamp(static_cast<float>(UserData()->UserLevel) / -60 * 0.3f + 1, 0.0f, 1.0f);
}

int UserDataService::LevelDirtyMax()
{
    const int level = UserData()->UserLevel;
    // From level 4 on the value is rounded up: level 4 gives 1.53 and so 2, level 30 gives 5 and
    // level 60 gives 9.
    return level < 4 ? 1 : RoundUp(static_cast<float>(level) / 60 * 8 + 1);
}

int UserDataService::assistCoinsBonus(const QoxaCharacter& character)
{
    // Drawn all the same, so that an assist under way takes its turn of the random sequence as any other.
    const int drawn = DrawAssistReward(OccasionFactor(character), UserData()->UserLevel, 80, 10);
    return character.AssistTask() ? 1 : drawn;
}

int UserDataService::assistGemBonus(const QoxaCharacter& character)
{
    return DrawAssistReward(OccasionFactor(character), UserData()->UserLevel, 1.2f, 0.3f);
}

int UserDataService::assistXPBonus(const QoxaCharacter& character)
{
    return DrawAssistReward(OccasionFactor(character), UserData()->UserLevel, 10, 2);
}

// Leaves the occasion factor out, unlike the other assist rewards. At level 60 the bound is half
// the reward factor, so a factor of 1 can never yield more than one ticket.
int UserDataService::assistTicketBonus(const QoxaCharacter& character)
{
    return DrawAssistReward(character.RewardFactor(), UserData()->UserLevel, 0.3f, 0.2f);
}

const RowList<DB::VIPLevelConfig>& UserDataService::VIPLevelConfigList()
{
    return _state->All(_state->VipLevels);
}

Ptr<DB::VIPLevelConfig> UserDataService::GetVIPLevelConfig(int vipLevel)
{
    auto config = FindRow(VIPLevelConfigList(), &DB::VIPLevelConfig::VipLevel, vipLevel);
    // A level of 1 or more without a row takes the highest row there is, so level 12 in a table
    // that ends at 10 is treated as 10. Below 1 there is no fallback and the result is null.
    if (config || vipLevel < 1)
        return config;
    return FirstOrDefault(SortedBy(VIPLevelConfigList(), Descending(&DB::VIPLevelConfig::VipLevel)));
}

Ptr<DB::VIPLevelConfig> UserDataService::CurrentVIPLevelConfig()
{
    return GetVIPLevelConfig(UserData()->UserVIP_Level);
}

int UserDataService::CurrentVipLevel()
{
    // Gives the level of the row found and not the stored one, so a stored level beyond the table
    // comes back as the table's top level.
    return CurrentVIPLevelConfig()->VipLevel;
}

Ptr<DB::VIPLevelConfig> UserDataService::GetVIP_LevelConfigByPoint(int points)
{
    const auto ladder =
        SortedBy(Filter(VIPLevelConfigList(), &DB::VIPLevelConfig::Unlocked), &DB::VIPLevelConfig::RequirePoints);
    // The points on a row are what it takes to leave it for the next one, hence the comparison
    // with i - 1. With rows for levels 0, 1 and 2 asking 10, 50 and 200, 30 points reach level 1
    // and 60 points reach level 2. The last row's own points are not compared.
    auto reached = GetVIPLevelConfig(0);
    for (size_t i = 1; i < ladder.size() && points >= ladder.at(i - 1)->RequirePoints; ++i)
        reached = ladder.at(i);
    return reached;
}

bool UserDataService::IsVIPLevelReached(const Ptr<DB::VIPLevelConfig>& config)
{
    return config->VipLevel > CurrentVipLevel();
}

int UserDataService::getVipOrderTime(int vipLevel, int originTime)
{
    // Early in a first launch, players in the test group get a fixed time of 5, whatever the
    // original time or VIP level. The group is asked for last, so only when the other two
    // conditions hold.
    if (MenuServices::Get().IsFirstLaunch() && GameTime() <= 120 &&
        GameServices::IsInTestGroupB(ABTestGroup::NUXFirstOrderTime))
        return 5;
    return Lowered(originTime, GetVIPLevelConfig(vipLevel)->FasterOrderTime);
}

int UserDataService::getVipIapBonus(int vipLevel, int originGem)
{
    return Raised(originGem, GetVIPLevelConfig(vipLevel)->IAPCurrencyBought);
}

int UserDataService::getDesignCost(int vipLevel, int originCost, double discountVideo)
{
    const int cost = Lowered(originCost, GetVIPLevelConfig(vipLevel)->DesignPrice);
    // The VIP discount comes first and the video factor works on its result: 100 less 10 percent
    // is 90, and a factor of 0.5 then makes 45. A factor of 0 or less means no video discount.
    return discountVideo > 0 ? VideoCutPrice(cost, static_cast<float>(discountVideo)) : cost;
}

int UserDataService::VideoCutPrice(int cost, float factor)
{
    // Rounded up, unless that would undo the discount.
    const float cut = factor * static_cast<float>(cost);
    // The factor is the share still to be paid. A cost of 3 at 0.5 gives 1.5 and so 2, but a cost
    // of 1 would round up to 1 again and is taken down to 0.
    const int up = RoundUp(cut);
    return up != cost ? up : RoundDown(cut);
}

int UserDataService::getLookItemCost(int vipLevel, int originCost)
{
    return Lowered(originCost, GetVIPLevelConfig(vipLevel)->LookItemPrices);
}

int UserDataService::cleaupCoinsBonus(int vipLevel, int originBonus)
{
    return Raised(originBonus, GetVIPLevelConfig(vipLevel)->CleanupBonus);
}

float UserDataService::getVipAssistTime(int vipLevel, float originTime)
{
    // Kept as a fraction, whereas the integer prices and bonuses are rounded.
    return static_cast<float>((100 - GetVIPLevelConfig(vipLevel)->FasterAssist) / 100 * originTime);
}

int UserDataService::getVipAssistCap(int vipLevel, int originCap)
{
    return Raised(originCap, GetVIPLevelConfig(vipLevel)->MoreAssist);
}

int UserDataService::soldBonus(int vipLevel, int originBonus)
{
    return Raised(originBonus, GetVIPLevelConfig(vipLevel)->SoldBonus);
}

int UserDataService::getTileWallPrice(int vipLevel, int originCost)
{
    return Lowered(originCost, GetVIPLevelConfig(vipLevel)->TileWallPrices);
}

int UserDataService::getVipFurniturePrice(int vipLevel, int originCost)
{
    return Lowered(originCost, GetVIPLevelConfig(vipLevel)->FurniturePrices);
}

int UserDataService::getVipQuestXP(int vipLevel, int originQuestXP)
{
    return Raised(originQuestXP, GetVIPLevelConfig(vipLevel)->QuestReward_XP);
}

int UserDataService::getVipUpgradeCapacityCost(int vipLevel, int originCost)
{
    return Lowered(originCost, GetVIPLevelConfig(vipLevel)->RackTableCapacityPrices);
}
