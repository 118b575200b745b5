#pragma once

#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "player/UserDataService.h"
#include "runtime/Handle.h"
#include "runtime/ObservableList.h"
#include "runtime/Random.h"
#include "world/FurnitureMessages.h"
#include "world/QoxaFurniture.h"
#include "world/grid/ClearanceCheck.h"

#include <functional>
#include <map>
#include <optional>

class Camera;
class FurnitureChangeEvent;
class FurnitureView;

namespace WorldOverlay {
struct Room;
}

namespace Korrin::Services {

class QoxaDisplayFurniture;

/// Owns the furniture of the boutique on show, and sells the stock of every boutique. The scene follows
/// `FurnitureList`. Main thread only. Each group below is implemented in the file FurnitureService.<Group>.cpp.
class FurnitureService : public Object, public Observable {
public:
    using Piece = Ptr<QoxaFurniture>;
    using Reward = ::UserDataService::Reward;
    /// Coins by boutique id.
    using BoutiqueCoins = std::map<int, int>;

    explicit FurnitureService(Ptr<::UserDataService> userDataService);

    const Ptr<::UserDataService> UserDataService;
    const Ptr<::FurnitureChangeEvent> FurnitureChangeEvent;
    /// Owned pieces and placeholders; a podium comes before what stands on it. Change it one piece at a time.
    ObservableList<Piece> FurnitureList;
    std::vector<Handle<FurnitureView>> FurnitureViewList;

    /// Whether the main state is Normal.
    Property<bool> CanDoNormalAction{this, "CanDoNormalAction", true};
    /// False while a snapshot is being taken.
    bool CanSelectFurniture = true;
    Property<::FurnitureCollectionViewMode> FurnitureCollectionViewMode{this, "FurnitureCollectionViewMode"};

    /// Adds to the list: unload the previous boutique first.
    void AddFurnituresByBoutiqueId(int boutiqueId);
    /// Takes every piece out of the scene; the rows stay.
    void UnloadFurniture();
    /// Inserts the rows of a saved layout, for the next load to show.
    void AddUserFurnitureFromBoutiqueSlot(const std::string& userFurnitureMetaStr);
    /// Puts back what holds no product and, unless forced, shows no popover. A podium stays under what stays.
    void RemoveAllFurniture(bool forceAllFurniture);
    /// Empty for an unknown id.
    Piece AddPlaceHolderFurniture(int furnitureId, float positionX, float positionZ, int rotationY);
    void RemovePlaceHolder(Piece furniture);
    void RemoveAllPlaceHolder();
    void Destroy();

    void RegisterFurnitureView(Handle<FurnitureView> view);
    void UnregisterFurnitureView(Handle<FurnitureView> view);
    Handle<FurnitureView> GetFurnitureView(int userFurnitureId) const;
    Handle<FurnitureView> GetFurnitureView(const Ptr<DB::UserFurniture>& row) const;
    Handle<FurnitureView> GetFurnitureView(const Piece& furniture) const;
    void SetAllFurnituresTransparent(bool value);
    /// All but those on which the selected piece can stand or hang.
    void SetOtherFurnituresTransparent(Handle<FurnitureView> selected, bool value);

    void ResetCurrentFurnitureTypeCountDict();
    const std::map<int, int>& CurrentFurnitureTypeCountDict();
    bool HasPlacedFurnitureType(int typeId);
    /// By boutique, the furniture types of the player's pieces that hold no stock and need no clean-up, each once in
    /// the order first met; a boutique with such a piece has its entry even when that piece's definition is unknown.
    std::map<int, std::vector<int>> _getFurnitureTypeInBoutiqueDict() const;
    Piece GetQoxaFurnitureByFurnitureId(int furnitureId) const;
    int GetFurnitureTypeInId(std::string_view typeName) const;
    std::string GetFurnitureTypeNameById(int typeId) const;
    Ptr<QoxaDisplayFurniture> GetOrCreateDisplayFurnitureInfoDictionary(const Ptr<DB::Furniture>& furniture);
    std::vector<Piece> GetFurnituresByType(int furnitureTypeId, int furnitureTypeId2 = 0) const;
    /// Those that are clean and free to be stocked.
    std::vector<Piece> GetEmptyFurnituresByType(int furnitureTypeId, int furnitureTypeId2 = 0) const;
    /// In all boutiques.
    int GetFurnitureOnMapCount(int furnitureId) const { return UserDataService->GetFurnitureCountOnMap(furnitureId); }
    // Counts for quests and contests. The first family reads every boutique, or the one given, and its filters match
    // exactly; the ones with a tag read one boutique (0: the one on show), where a filter of 0 matches all. With
    // `unique` above 0 each furniture counts once. Main thread only.

    int GetFurnitureCountByType(int furnitureTypeId, int unique, int boutiqueId = 0) const;
    int GetFurnitureCountByManuId(int manuId, int unique, int boutiqueId = 0) const;
    int GetFurnitureCountByDealId(int dealId, int unique, int boutiqueId = 0) const;
    int GetFurnitureCountByManuAndDeal(int manuId, int dealId, int unique, int boutiqueId = 0) const;
    int GetFurnitureCountByTypeAndManu(int furnitureTypeId, int manuId, int unique, int boutiqueId = 0) const;
    int GetFurnitureCountByTypeAndDeal(int furnitureTypeId, int dealId, int unique, int boutiqueId = 0) const;
    int GetFurnitureCountByTypeAndManuAndDeal(int furnitureTypeId, int manuId, int dealId, int unique,
                                              int boutiqueId = 0) const;
    int GetFurnitureCountByFurnitureId(int fid, int boutiqueId = 0) const;
    int GetFurnitureCountByTag(const std::string& tag, int unique, int boutiqueId = 0) const;
    int GetFurnitureCountByTypeAndTag(int furnitureTypeId, const std::string& tag, int unique,
                                      int boutiqueId = 0) const;
    int GetFurnitureCountByManuAndTag(int manuId, const std::string& tag, int unique, int boutiqueId = 0) const;
    int GetFurnitureCountByDealAndTag(int dealId, const std::string& tag, int unique, int boutiqueId = 0) const;
    int GetFurnitureCountByTypeAndManuAndTag(int furnitureTypeId, int manuId, const std::string& tag, int unique,
                                             int boutiqueId = 0) const;
    int GetFurnitureCountByTypeAndDealAndTag(int furnitureTypeId, int dealId, const std::string& tag, int unique,
                                             int boutiqueId = 0) const;
    int GetFurnitureCountByManuAndDealAndTag(int manuId, int dealId, const std::string& tag, int unique,
                                             int boutiqueId = 0) const;
    int GetFurnitureCountByTypeAndManuAndDealAndTag(int furnitureTypeId, int manuId, int dealId, const std::string& tag,
                                                    int unique, int boutiqueId = 0) const;
    /// The count of the family that the filters name: a filter of 0 (a tag of "0") is off, a tag picks the family
    /// with a tag, and the others the first; nothing when no filter is on.
    std::optional<int> GetFurnitureCountByFilters(int furnitureTypeId, int manuId, int dealId, const std::string& tag,
                                                  int unique, int boutiqueId = 0) const;

    /// How many pieces show no popover and hold no product.
    int getIdleFurnitureNumber() const;

    // Editing. A placeholder keeps what is saved in its row until it is bought or placed.

    /// The callback may come after a question to the player, and never comes for a piece without a price.
    void BuyFurniture(Piece furniture, std::function<void(bool, const Reward&)> callback);
    void PlaceFurniture(Piece furniture);
    void RemoveFurniture(Piece furniture);
    void SavePositionAndRotation(const Piece& furniture, Vector3 position, int rotation);
    void SaveAttachedTo(const Piece& furniture, int attachedTo);
    void SaveIsWallAttachedTo(const Piece& furniture, bool isWallAttachedTo);
    void SaveTextureTilingAndOffset(const Piece& furniture, Vector4 tilingAndOffset);
    /// Empty when there is no such colour.
    Ptr<DB::FurnitureColor> ChangeColor(const Piece& furniture, int colorIndex);

    struct Location {
        /// On the grid, even when nothing near is free.
        Vector3 GridPosition;
        /// By a quarter turn.
        bool Rotated = false;
        bool IsFree = false;
    };
    /// Whether a piece of that footprint standing at that place shows to the player.
    using Sight = std::function<bool(Vector3 position, Vector3 footprint)>;
    /// What the camera shows whole of what stands on the floor, in the room that the screens leave.
    static Sight SightOf(const Handle<Camera>& camera, const WorldOverlay::Room& room);
    /// What the boutique's camera shows now, clear of the screen's edges and of the panels, bars and buttons in front
    /// of it; empty without a camera.
    static Sight SightOfTheScreen();

    /// The first free place of a spiral round `position`, unturned before turned. With a check, the first that it
    /// accepts, clear of the counters and apart from the displays that it names while one is; only when none is
    /// does it fall back to the first free place, and says so in the log. With a sight, a place that shows comes
    /// first while the floor has one that keeps clear of the counters, and again among the places that do not.
    static Location SearchForEmptyLocations(Vector3 position, const Ptr<DB::Furniture>& furniture,
                                            const ClearanceCheck* check = nullptr, const Sight& inSight = {});
    /// What a new piece of this kind must keep clear in the boutique on show: the spots where people stand to use
    /// the placed pieces, and its own; where the floor has room, the registers with the place in front where their
    /// queues stand, and for a display the other displays. None for what does not stand on the floor, or without a
    /// grid.
    std::optional<ClearanceCheck> ClearanceFor(const Ptr<DB::Furniture>& furniture) const;

    // Capacity. Only racks and tables have a limit.

    static constexpr int NoLimit = std::numeric_limits<int>::max();

    /// In the boutique on show.
    int GetOccupiedCapacity(int furnitureTypeId) const;
    int CurrentRacksOnBoutique() const;
    int CurrentTablesOnBoutique() const;
    int GetCurrentMaxCapacity(int boutiqueId, int furnitureTypeId) const;
    int GetNextMaxCapacity(int boutiqueId, int furnitureTypeId) const;
    bool HaveAvailableCapacity(int furnitureTypeId) const;
    /// Before the VIP discount.
    int GetUpgradeCapacityCost(int boutiqueId, int furnitureTypeId) const;
    void BuyFurnitureCapacity(int boutiqueId, int furnitureTypeId);

    // Mannequins. The first two give what is worn afterwards.

    RowList<DB::Item> EquipMannequinItem(const Piece& furniture, const Ptr<DB::Item>& item);
    RowList<DB::Item> UnequipMannequinItem(const Piece& furniture, const Ptr<DB::Item>& item);
    void SyncMannequin(const Piece& furniture, const RowList<DB::Item>& items);
    RowList<DB::Item> GetAllMannequinEquippedItems(int userFurnitureId) const;

    // CleanUp

    static constexpr float GenerateCleanupInterval = 60;

    /// For the game tick: now and then a piece turns dirty.
    void UpdateFurnitureViewModelState();
    void SetFurnitureCleanUpNow(const Piece& furniture);
    /// Takes its coins, its sold-out product or its dirt. The caller grants the reward.
    Reward ClearFurniture(const Piece& furniture);

    // Sales

    struct OfflineSales {
        int TotalCoinsGained = 0;
        int TotalOfflineSeconds = 0;
    };

    /// Sells for the time that the game was away. The coins wait, across runs, until they are collected.
    OfflineSales OfflineRemoveAsset();
    BoutiqueCoins OfflineSellBoutiqueCoins() const;
    void CollectAllOfflineSellBoutiqueCoins();
    void OnlineRemoveAsset(float intervalSeconds);
    /// Sells a fraction of the stock, rounded up.
    void QuickSellRemoveAsset(const Piece& furniture, float fraction);
    void ReduceProduct(const Piece& furniture, int quantity);
    void ReduceProduct(const Ptr<DB::UserFurniture>& row, int quantity);
    void AddProduct(const Piece& furniture, const Ptr<DB::Product>& product);
    /// After a failed commit read its row back: the piece holds again what the save holds.
    void TakeBackProduct(const Piece& furniture);
    /// The same for every owned piece loaded, and their buttons.
    void TakeBackAll();
    /// Divides coins over the registers of the boutique on show; without one they wait for the first.
    void AddSellCoinToRegister(int amount);
    /// Credits takings by boutique to the registers on show, today's gain and each boutique's income.
    void BookSales(const BoutiqueCoins& sales);
    int CoinsTobeAddedToRegister() const;
    /// Each register's popover follows the coins in it.
    void RefreshRegisterState();
    void RemoveFromRegisterList(const Piece& furniture);

    // Income. Days are local dates, and offsets count from today: -6 to 0 is the week.

    struct WeekEarnings {
        static constexpr int NoDay = -99;

        std::map<int, int> Days;
        int MaxWeeklyDay = 0;
        int MaxMonthlyDay = 0;
        bool BeatMonthlyNewDay = false;
        int MaxHistoryDay = NoDay;
        bool BeatHistoryNewDay = false;
    };

    /// Adds to the day's record, and gives it.
    static BoutiqueCoins SaveBoutiqueIncome(DateTime date, const BoutiqueCoins& boutiqueSales);
    static BoutiqueCoins GetBoutiqueIncome(DateTime date);
    static int GetTotalBoutiqueIncome(DateTime date);
    static int GetTodayGainInPreferences();
    /// The day's sales, and the best day's of the last month, as the charts keep them.
    static int GetDayGain(DateTime date);
    static int GetBestMonthlySales();
    /// Also records new best days, and reports a monthly one to the quests.
    static WeekEarnings GetLast7DaysEarn();

private:
    /// The view last found for a row and for a piece. A view is found for every shopper every frame, so it is
    /// looked up here first, checked against what the view shows now, and only then searched for in the list.
    mutable std::map<const void*, Handle<FurnitureView>> _viewByRow;
    mutable std::map<const void*, Handle<FurnitureView>> _viewByPiece;
    void RefreshFurnitureTypeCount(int furnitureTypeId, int amount);
    /// Racks (1), tables (2) or both (0); any other kind has no limit to show.
    void RefreshOccupiedFurniture(int furnitureTypeId = 0);
    /// The writes of a purchase, made in the commit of its payment.
    void RecordPurchase(const Piece& furniture, const Reward& reward);
    void OnBuyFurnitureSuccess(const Piece& furniture, const Reward& reward);
    /// The transaction, the analytics' unlock and the attribution event of a purchase paid in coins or else gems.
    void ReportPurchase(const Piece& furniture, bool coins, int cost);
    /// A placeholder's row becomes that of owned furniture, which is never cleaned up.
    void ChangePlaceHolderToOwned(const Piece& furniture);
    void IncreaseFurnitureCapacity(int boutiqueId, int furnitureTypeId, int purchaseCost);
    void AddToRegisterList(const Piece& furniture);
    Piece FindLoaded(const Ptr<DB::UserFurniture>& row) const;
    struct CountFilter {
        std::optional<int> Type, Manufacturer, Deal, FurnitureId;
    };
    int CountEverywhere(const CountFilter& filter, int unique, int boutiqueId) const;
    int CountWithTag(const CountFilter& filter, const std::string& tag, int unique, int boutiqueId) const;
    void RemoveProduct(const Ptr<DB::UserFurniture>& row);
    BoutiqueCoins RemoveAllBoutiqueAsset(float seconds, bool onlineSell);
    int SellStock(const Ptr<DB::UserFurniture>& row, float seconds, float boostedSeconds);
    static void SaveTodayGainInPreferences(int gain);

    std::vector<Piece> _registerList;
    std::optional<std::map<int, int>> _typeCounts;
    std::map<int, Ptr<QoxaDisplayFurniture>> _displayFurniture;
    float _lastCleanupUpdateTime = 0;
    Subscription _takenBack;
    /// Which piece turns dirty draws from a stream of its own, so that the people's draws, which follow the frames,
    /// do not change it on a seeded run.
    Random _cleanupRandom;
};

}
