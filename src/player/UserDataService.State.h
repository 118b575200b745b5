#pragma once

// Only for the files of UserDataService.

#include "foundation/diagnostics/VantorAutoProfiler.h"
#include "foundation/sqlite/TableQuery.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/Random.h"
#include "runtime/formats/Json.h"

#include <atomic>
#include <map>

class FakeConnection;
namespace Vessa::Data {
class IDataAccessObject;
}
class ThreadPool;
class WorkItem;

/// A list or map that is built once, by whichever thread asks first. See State::Once.
template <class T> struct Cached {
    std::atomic<bool> IsBuilt = false;
    T Value;
};

template <class Row> using CachedList = Cached<RowList<Row>>;
template <class Row> using CachedMap = Cached<RowMap<Row>>;
template <class Row> using RowsByText = OrderedMap<std::string, Ptr<Row>>;

/// The first row whose field has that value.
template <class Rows, class Row, class Field, class T>
Ptr<Row> FindRow(const Rows& rows, Field Row::* field, const T& value)
{
    for (const Ptr<Row>& row : rows) {
        if ((*row).*field == value)
            return row;
    }
    return nullptr;
}

template <class Rows, class Row, class Field, class T>
RowList<Row> FindRows(const Rows& rows, Field Row::* field, const T& value)
{
    return Filter(rows, [&](const Ptr<Row>& row) { return (*row).*field == value; });
}

/// Of several rows with one key, the first counts.
template <class Row, class Key> RowMap<Row> MapRows(const RowList<Row>& rows, Key Row::* key)
{
    RowMap<Row> map;
    for (const auto& row : rows)
        map.try_emplace((*row).*key, row);
    return map;
}

/// The row with that key, which is inserted first when it is missing.
template <class Row> Ptr<Row> FindOrCreate(RowMap<Row>& rows, int Row::* key, int id)
{
    if (auto row = rows.ValueOr(id))
        return row;
    auto row = New<Row>();
    (*row).*key = id;
    row->Create();
    return rows.Add(id, row);
}

/// The ids of a JSON list, 0 for one that is not a number; none when it is no list.
std::vector<int> IdListOf(const Json& list);
/// A list of ids in the preferences; what is no number reads as 0.
std::vector<int> ReadIdList(const std::string& key);

struct UserDataService::State {
    explicit State(UserDataService& service);
    ~State();

    /// Builders call each other, and are called inside transactions. So that no two locks can be taken in different
    /// orders, they all run under the one that they need anyway: the connection's. A failed build is tried again.
    template <class T, class Build> T& Once(Cached<T>& cache, Build build)
    {
        if (!cache.IsBuilt) {
            const auto connection = Service.Connection();
            const auto lock = connection->Lock();
            if (!cache.IsBuilt) {
                cache.Value = build();
                cache.IsBuilt = true;
            }
        }
        return cache.Value;
    }

    /// As Once, but a build that found nothing is not kept: the next read looks again.
    template <class T, class Build> const T& OnceFound(Cached<T>& cache, Build build)
    {
        if (!cache.IsBuilt) {
            const auto connection = Service.Connection();
            const auto lock = connection->Lock();
            if (!cache.IsBuilt) {
                T found = build();
                static const T None{};
                if (found.empty())
                    return None;
                cache.Value = std::move(found);
                cache.IsBuilt = true;
            }
        }
        return cache.Value;
    }

    template <class Row>
    RowList<Row>& All(CachedList<Row>& cache, std::source_location place = std::source_location::current())
    {
        return Once(cache, [&] { return Service.Table<Row>(place).ToList(); });
    }

    template <class Row>
    RowMap<Row>& All(CachedMap<Row>& cache, int Row::* key,
                     std::source_location place = std::source_location::current())
    {
        return Once(cache, [&] { return MapRows(Service.Table<Row>(place).ToList(), key); });
    }

    /// The same, timed as a start-up sample of that name.
    template <class Row>
    RowMap<Row>& All(const char* sampleName, CachedMap<Row>& cache, int Row::* key,
                     std::source_location place = std::source_location::current())
    {
        return Once(cache, [&] {
            const VantorAutoProfiler sample(sampleName, true);
            return MapRows(Service.Table<Row>(place).ToList(), key);
        });
    }

    /// For builders that mend what they read. The rows' own Save would write to the player's database even when this
    /// service is reading someone else's.
    template <class Row> Ptr<SQLite::ISQLiteConnection> SourceOf()
    {
        return Service.ConnectionForTable(Row::Schema(), {});
    }

    /// Makes several writes all or none. Unlike RunInTransaction on the placeholder, it always runs at once.
    void Atomically(const std::function<void()>& change);
    /// Takes rows that a failed commit inserted out of the player's lists, as the rollback took them out of the file.
    void Forget(const std::vector<Ptr<Vessa::Data::IDataAccessObject>>& rows);
    /// After a failed commit's rows were read back: each slot takes the state of its columns again, and `TakenBack`
    /// is raised. A listener's error is logged and the rest goes on.
    void TakeBackInPlay();

    const RowMap<DB::ColorTag>& ColorTagMap();
    const RowMap<DB::FeatureTag>& FeatureTagMap();
    RowMap<DB::UserSpecialDeal>& UserDealMap();
    void SpawnCustomerWhenDue();
    /// From 1 to `maxTickets` when the date has passed, which then moves on by some hours; else 0.
    int DrawTickets(DistinctProperty<DateTime>& dueDate, int minHours, int maxHours, int maxTickets);

    UserDataService& Service;

    std::mutex ConnectionMutex;
    Ptr<SQLite::ISQLiteConnection> Connection;
    const Ptr<FakeConnection> Placeholder;

    std::unique_ptr<ThreadPool> PreloadPool;
    std::unique_ptr<ThreadPool> QuestWaitPool;
    std::vector<Ptr<WorkItem>> ThreadWork;
    std::vector<Ptr<WorkItem>> ThreadWork2;
    std::vector<Ptr<WorkItem>> ThreadWork3;

    // The game data.
    CachedList<DB::GeneralConfig> GeneralConfigs;
    CachedList<DB::BundleDownloadInfo> BundleDownloadInfos;
    CachedMap<DB::Item> Items;
    CachedMap<DB::Product> Products;
    CachedMap<DB::Product> ProductsByItem;
    CachedMap<DB::Product> VipProducts;
    CachedMap<DB::ProductBehaviour> ProductBehaviours;
    CachedMap<DB::Props> Props;
    CachedMap<DB::YouCustomization> Looks;
    CachedMap<DB::YouCustomization> LooksByItem;
    CachedMap<DB::YouCustomization> VipLooks;
    CachedMap<DB::Pose> Poses;
    CachedMap<DB::Expression> Expressions;
    CachedList<DB::Animation> Animations;
    CachedList<DB::AppLibrary3DLayerConflict> LayerConflicts;
    CachedMap<DB::Category> Categories;
    CachedMap<DB::MetaCategory> MetaCategories;
    CachedList<DB::Brand> Brands;
    CachedList<DB::Manufacturer> Manufacturers;
    CachedMap<DB::ColorTag> ColorTags;
    CachedMap<DB::FeatureTag> FeatureTags;
    CachedList<DB::Character> Characters;
    Cached<OrderedMap<int, RowList<DB::Item>>> CharacterItems;
    CachedList<DB::CustomerName> CustomerNames;
    CachedMap<DB::Occasions> Occasions;
    CachedList<DB::OutfitSlot> OutfitSlots;
    CachedList<DB::Furniture> Furniture;
    CachedMap<DB::Furniture> FurnitureById;
    CachedList<DB::FurnitureColor> FurnitureColors;
    CachedList<DB::FurnitureType> FurnitureTypes;
    CachedList<DB::FurnitureLevelLimit> FurnitureLevelLimits;
    CachedList<DB::Wallpaper> Wallpapers;
    CachedList<DB::FloorTile> FloorTiles;
    CachedList<DB::Boutique> Boutiques;
    CachedMap<DB::ExpandBoutique> Expansions;
    CachedList<DB::Slot> Slots;
    CachedList<DB::RushSlot> RushTiers;
    CachedList<DB::QuickSell> QuickSellTiers;
    CachedList<DB::LevelConfig> Levels;
    CachedList<DB::VIPLevelConfig> VipLevels;
    CachedList<DB::Booster> Boosters;
    CachedMap<DB::AdsOfferType> AdOfferTypes;
    CachedMap<DB::AdsOfferContent> AdOfferContents;
    Cached<OrderedMap<int, int>> AdOfferTypeRates;
    CachedList<DB::SpecialDeal> SpecialDeals;
    CachedList<DB::SpecialDealContent> SpecialDealContents;
    Cached<OrderedMap<Ptr<DB::RewardDealSet>, RowList<DB::RewardDealSetContent>>> RewardDeals;
    CachedMap<DB::Quest> Quests;
    CachedMap<DB::Task> Tasks;
    CachedMap<DB::QuestEvent> QuestEvents;
    CachedMap<DB::SlideBG> SlideBackgrounds;

    // Filled key by key, under the connection's lock.
    std::map<int, RowList<DB::Product>> ProductsByBrand;
    std::map<int, RowList<DB::YouCustomization>> LooksByCategory;

    // The player's rows.
    Cached<Ptr<DB::UserData>> UserData;
    Cached<Ptr<ObservableList<Ptr<DB::UserCharacter>>>> UserCharacters;
    Cached<Ptr<ObservableList<Ptr<DB::UserSlot>>>> UserSlots;
    CachedMap<DB::UserProduct> UserProducts;
    CachedList<DB::UserFurniture> UserFurniture;
    CachedMap<DB::UserFurnitureInventory> FurnitureInventory;
    CachedList<DB::UserFloorTileInventory> FloorTileInventory;
    CachedList<DB::UserBoutique> UserBoutiques;
    Cached<RowsByText<DB::UserUnlockItem>> Unlocks;
    CachedMap<DB::UserUnlockCharacter> CharacterUnlocks;
    Cached<RowsByText<DB::UserVIPRewardItem>> VipRewards;
    CachedMap<DB::UserSpecialDeal> UserDeals;
    CachedMap<DB::UserTask> UserTasks;
    CachedMap<DB::UserOutfitSlot> UserOutfitSlots;
    CachedMap<DB::UserBoutiqueSlot> UserBoutiqueSlots;

    /// The preload reads it for the states of the slots.
    std::atomic<float> GameTime = 0;

    // Main thread only.
    Ptr<Korrin::Services::UserStatLogger> StatLogger;
    RowMap<DB::SpecialDeal> BoughtDeals;
    std::optional<std::vector<int>> CollectedRewardDeals;
    std::map<int, RowList<DB::Slide>> Slides;
    std::optional<OrderedMap<int, Ptr<IDressupObject>>> DailySpecials;
    std::optional<Random> TicketRandom;
    /// The mystery picks of a period and the weekend's extra ones, read from the game data once.
    std::optional<int> MysteryBoxPickBase;
    std::optional<int> MysteryBoxExtraForWeek;
    std::optional<float> LastCustomerSpawnTime;
    std::optional<float> LastOnlineSellTime;
    std::optional<float> LastNUXStatSendTime;
    bool IsSpawningCustomer = false;
    /// While a failed commit is being taken back in memory.
    bool IsTakingBack = false;
    /// Time away counted since the sign-out time was last saved; the save takes it with the next sign-out time.
    float PendingOfflineSeconds = 0;
    std::deque<std::string> BubbleMessages;

    // Kept in the save; read once, because the tick asks ten times a second.
    std::optional<float> TipsBoosterTime;
    std::optional<float> SoldOutBoosterTime;
    std::optional<float> UnuseSoldOutBoosterTime;
};
