#pragma once

#include "data/IUserDataLookup.h"
#include "data/Rows.h"
#include "data/UnlockType.h"
#include "player/TransactionPlace.h"
#include "runtime/OrderedMap.h"
#include "runtime/Property.h"
#include "runtime/time/DateTime.h"
#include "services/analytics/TransactionTypes.h"

#include <deque>
#include <functional>
#include <source_location>

class FilterParm;
class IAssetTag;
class IDecorationElement;
class IDressupObject;
class IUnlockableElement;
class Random;
class SortParm;
template <class T> class ObservableList;

namespace SQLite {
class ISQLiteConnection;
class TableMapping;
template <class Row> class TableQuery;
}

namespace Korrin::Services {
class QoxaCharacter;
class UserStatLogger;
}

/// Rows by id, in table order.
template <class Row> using RowMap = OrderedMap<int, Ptr<Row>>;

/// The one door to the game data and the player's state.
///
/// Lists and maps are read on first use and kept. The rows in them are the live objects: every look-up answers the
/// same one, and a change is made to that row and saved. A look-up answers an empty Ptr for an unknown id unless it
/// says otherwise. Any thread may read the game data; everything else belongs to the main thread.
///
/// The rows are only declared here: include data/<folder>/<Row>.h for those you use.
class UserDataService : public Object, public Observable, public IUserDataLookup {
public:
    struct Price {
        int Amount = 0;
        bool IsGemItem = false;
        bool operator==(const Price&) const = default;
    };

    /// What one action gives and costs, added up for the reward animation.
    struct Reward {
        int OfflineCoinGain = 0;
        int StockXpGain = 0;
        int AssetCleanUpGemGain = 0;
        int AssetCleanUpCoinGain = 0;
        int AssetCleanUpXpGain = 0;
        int FurnitureCleanUpCoinGain = 0;
        int FurnitureCleanUpXpGain = 0;
        int BuyFurnitureCoinCost = 0;
        int BuyFurnitureGemCost = 0;
        int BuyFurnitureXpGain = 0;
        int ShopperAssistGemGain = 0;
        int ShopperAssistCoinGain = 0;
        int ShopperAssistXpGain = 0;
        bool IsBonus = false;

        int TotalCoinCost() const { return BuyFurnitureCoinCost; }
        int TotalGemCost() const { return BuyFurnitureGemCost; }
        int TotalCoinGain() const
        {
            return OfflineCoinGain + AssetCleanUpCoinGain + FurnitureCleanUpCoinGain + ShopperAssistCoinGain;
        }
        int TotalGemGain() const { return ShopperAssistGemGain; }
        int TotalXpGain() const
        {
            return StockXpGain + AssetCleanUpXpGain + FurnitureCleanUpXpGain + BuyFurnitureXpGain + ShopperAssistXpGain;
        }
    };

    static constexpr int BASE_MAX_KEY = 12;
    static constexpr int INIT_KEY = 0;
    static constexpr int LevelCap = 90;
    /// The price, in gems, of what cannot be priced.
    static constexpr int ProhibitivePrice = 999;
    static constexpr int PolljoyLevel = 3;
    static constexpr int ContestUnlockLevel = 5;
    static constexpr int MapUnlockLevel = 7;
    static constexpr const char* DailySpecialDateFormat = "ddMMyyyy";

    // Life, connection and preload

    /// Becomes the Instance unless there is one. A further service may read another player's database.
    UserDataService();
    ~UserDataService() override;

    /// Held weakly; empty when there is none.
    static Ptr<UserDataService> Instance();
    /// For the service that takes over after a restore.
    void BecomeInstance();

    /// Never empty: without a database it is a FakeConnection, which keeps transactions for later.
    Ptr<SQLite::ISQLiteConnection> Connection();
    /// Whether a write to the save and to the preferences would run now, without waiting for the disk to take the
    /// last commit of either: an action of the game's own that writes and can wait a frame asks this first, and
    /// tries again in the next frame while it is false. A tap of the player's does not ask, and waits. In lockstep (a
    /// script) it is always true, so that the disk's pace does not reach the frames: the write then waits for it.
    bool WritesWithoutWaiting();
    /// Makes several writes reach the save all or none, at once even without a database.
    void Atomically(const std::function<void()>& change);
    /// Raised once the outermost `Atomically` whose commit failed has read its rows back: what keeps a copy of rows in
    /// play takes it from them again.
    Signal<> TakenBack;
    /// Runs the transactions that were kept. An empty one brings the placeholder back; the caches stay.
    void SetConnection(Ptr<SQLite::ISQLiteConnection> connection);
    /// A query over any table, which yields fresh rows: `Table<DB::UserQuest>().Where(...).ToList()`.
    /// Include foundation/sqlite/TableQuery.h.
    template <class Row>
    SQLite::TableQuery<Row> Table(const std::source_location& place = std::source_location::current())
    {
        return SQLite::TableQuery<Row>(ConnectionForTable(Row::Schema(), place));
    }

    /// Starts the preload, and sets a new player up.
    void Init();
    bool IsInited = false;
    void StartThreadedPreInit();
    /// These wait for the first batch, the second, and the quests and tasks. Never call them inside a transaction.
    void WaitThreadInit();
    void WaitThreadInit2();
    void WaitThreadInit3();
    /// Waits for all of the preload; call it before the database closes.
    void FinishPreload();

    // These act only on a ProfilerConnection.
    void StartLog();
    void StopLog();
    void ListAccess();

    /// Purchases that were completed while the database was closed.
    std::deque<std::function<void()>> IapQueue;

    /// The player's counters. Throws when the save has no such row.
    Ptr<DB::UserData> UserData() override;
    /// Reads the row afresh, and does not keep it.
    Ptr<DB::UserData> GetUserData();
    /// The next UserData is a new object, read again.
    void ResetUserData();

    Ptr<Korrin::Services::UserStatLogger> UserStatLogger();
    void SetUserStatLogger(Ptr<Korrin::Services::UserStatLogger> logger);

    void TimeIndependentFirstLaunchSetup();
    /// Ends the first launch.
    void TimeDependentFirstLaunchSetup();

    // Settings

    const RowList<DB::GeneralConfig>& GeneralConfigList();
    /// Empty, with an error in the log, for a key that the table lacks.
    std::string GetGeneralConfigValue(DB::GeneralConfigType type);
    std::string GetUserConfigValue(const std::string& key);
    void SetUserConfig(const std::string& key, const std::string& value);
    void KeepFirstInstallVersion();
    /// A setting that changes with the player's rows and so is written in their transactions. Older saves kept it in
    /// the preferences under `legacyKey`: that value counts until the save has its own, which a write outside any
    /// transaction also removes.
    /// The time away whose sales are still to be counted.
    float OfflineSecondsToSell();
    void SetOfflineSecondsToSell(float seconds);
    /// Whether a save is connected: without one, saved settings read empty and are not kept.
    bool HasSave();
    std::string GetSavedSetting(const std::string& key, const std::string& legacyKey);
    void SetSavedSetting(const std::string& key, const std::string& legacyKey, const std::string& value);
    const RowList<DB::BundleDownloadInfo>& BundleDownloadInfoList();
    int GetCountryCodeBundleLevel(const std::string& countryCode);
    static std::string TimeLimitedLabel();
    /// The label as a time-limited badge writes it: the stored "/n" is a line break, which the badge's one line
    /// writes as a space, rather than a slash and an n in the player's sight ("Going Soon").
    static std::string TimeLimitedBadgeText();

    /// Assign a record again after editing it, so that the lists hear of it.
    Property<Ptr<SortParm>> SortingParm{this, "SortingParm"};
    Property<Ptr<FilterParm>> DressupFilterParm{this, "DressupFilterParm"};
    Property<Ptr<FilterParm>> OrderFilterParm{this, "OrderFilterParm"};
    Property<Ptr<FilterParm>> DecoFilterParm{this, "DecoFilterParm"};

    // Items, products and looks

    /// Empty, with the failure in the log, while the table cannot be read.
    const RowMap<DB::Item>& ItemList();
    Ptr<DB::Item> GetItem(int itemId) override;
    /// Each known item once, by rising id.
    RowList<DB::Item> GetItem(const std::vector<int>& itemIds);
    void PreloadSortingList() { ItemList(); }
    /// Held for the dress-up screens.
    Ptr<DB::Item> CurrentPreviewItem;
    /// How often this run the player was told that no video is ready for a daily item.
    int DailySpecialItemVideoAdsNotAvailableCounter = 0;

    const RowMap<DB::Product>& ProductList();
    /// By item id.
    const RowMap<DB::Product>& VipShopProductList();
    Ptr<DB::Product> GetProduct(int productId) override;
    Ptr<DB::Product> GetProductByItemId(int itemId) override;
    RowList<DB::Product> GetProductsByProductId(const std::vector<int>& productIds);
    const RowList<DB::Product>& GetProductListByBrand(int brandId);
    RowList<DB::Product> GetProductListByCategory(int categoryId);
    const RowMap<DB::ProductBehaviour>& ProductBehaviourList();
    Ptr<DB::ProductBehaviour> GetProductBehaviour(int productBehaviourId);
    Ptr<DB::ProductBehaviour> GetProductBehaviour(const Ptr<DB::Product>& product);
    int GetTryingFurnitureTypeId(const Ptr<DB::Product>& product);
    const RowMap<DB::Props>& PropsList();
    Ptr<DB::Props> GetProps(int propsId) override;

    const RowMap<DB::YouCustomization>& YouCustomizationDict();
    /// These two are by item id.
    const RowMap<DB::YouCustomization>& YouCustomizationByIdDict();
    const RowMap<DB::YouCustomization>& VipShopYouCustomizationList();
    RowList<DB::YouCustomization> GetYouCustomizationList();
    const RowList<DB::YouCustomization>& GetYouCustomizationListByCategory(int categoryId);
    Ptr<DB::YouCustomization> GetYouCustomization(int youCustomizationId) override;
    Ptr<DB::YouCustomization> GetYouCustomizationByItemId(int itemId) override;

    const RowMap<DB::Pose>& PoseDict();
    Ptr<DB::Pose> GetPose(int poseId) override;
    const RowMap<DB::Expression>& ExpressionDict();
    Ptr<DB::Expression> GetExpression(int expressionId) override;
    const RowList<DB::Animation>& AnimationList();
    const RowList<DB::AppLibrary3DLayerConflict>& AppLibrary3DLayerConflictList();
    /// The packages of what is on sale, on order and worn.
    std::vector<std::string> GetPreloadAssetList();

    // Categories, brands and tags

    /// In display order.
    const RowMap<DB::Category>& CategoryList();
    Ptr<DB::Category> GetCategory(int categoryId) override;
    const RowMap<DB::MetaCategory>& MetaCategoryList();
    Ptr<DB::MetaCategory> GetMetaCategory(int metaCategoryId);
    bool IsAccessory(int categoryId);
    bool IsAccessory(const DB::Item& item);
    bool IsAccessory(const IDressupObject& object);
    bool IsBagOrPurse(int categoryId);
    bool IsPurse(int categoryId);
    static bool ExcludeInBoutiqueMode(int categoryId);

    /// In display order.
    const RowList<DB::Brand>& BrandList();
    Ptr<DB::Brand> GetBrand(int brandId);
    const RowList<DB::Manufacturer>& ManufacturerList();
    Ptr<DB::Manufacturer> GetManufacturer(int manufacturerId);

    Ptr<DB::ColorTag> GetColorTag(int id);
    RowList<DB::ColorTag> GetColorTag(const std::vector<int>& ids);
    Ptr<DB::ColorTag> GetColorTagByName(std::string_view name);
    /// "#red #blue "
    std::string GetColorTagNames(const std::vector<int>& ids);
    /// The name of the last known tag.
    std::string GetColorTagNamesWithoutSymbol(const std::vector<int>& ids);
    Ptr<DB::FeatureTag> GetFeatureTag(int id);
    RowList<DB::FeatureTag> GetFeatureTag(const std::vector<int>& ids);
    Ptr<DB::FeatureTag> GetFeatureByName(std::string_view name);
    /// Whether a piece's tags may be shown on its card: to every player.
    static bool IsAssetTagInfoUnlocked() { return true; }
    std::string GetFeatureTagNames(const std::vector<int>& ids);
    std::string GetFeatureTagNamesWithoutSymbol(const std::vector<int>& ids);
    /// "#light_blue #summer "
    std::string GenerateFullTagMessage(const IAssetTag& asset);

    /// The feature tag that lists show on an element; 0 for none.
    int GetItemUiDisplayTag(const Ptr<IDressupObject>& object, bool checkDownloaded);
    static int GetItemUiDisplayTag(const DB::Item& item);
    int GetProductUiDisplayTag(int productId);
    int GetYouCustomizationUiDisplayTag(int youCustomizationId);

    RowList<DB::StyleTag> GetAssetTagList(DB::StyleObjectType type, int objectId);
    /// One style tag that describes the stock on sale, or none.
    virtual RowList<DB::StyleTag> GetRandomAssetTags();

    // Thumbnails and names: empty for what is unknown or, where asked, not downloaded

    std::string GetThumbnail(UnlockTypeEnum type, int unlockId) override;
    std::string DisplayName(UnlockTypeEnum type, int unlockId) override;
    static std::string GetDressupObjectThumbnail(const Ptr<IDressupObject>& object, bool checkDownloaded = true);
    std::string GetProductThumbnail(int productId, bool checkDownload = true);
    std::string GetYouCustomizationThumbnail(int youCustomizationId, bool checkDownload = true);
    std::string GetFurnitureThumbnail(int furnitureId, bool checkDownload = true);
    std::string GetWallpaperThumbnail(int wallpaperId, bool checkDownload = true) override;
    std::string GetFloorTileThumbnail(int floorTileId);
    /// That of the item's product.
    std::string GetItemThumbnail(int itemId);
    static std::string GetItemThumbnail(const DB::Item& item);
    std::string GetCharacterThumbnail(int characterId);
    std::string GetOccasionThumbnail(int occasionId);
    /// Turns the markup of dialog lines into that of labels.
    static std::string ConvertToBoldText(std::string text, std::string_view colorCode = {});

    // Characters and what they wear

    const RowList<DB::Character>& CharacterList();
    Ptr<DB::Character> GetCharacter(int characterId);
    Ptr<DB::Character> GetCharacterByName(std::string_view name);
    /// The characters' own outfits, by character id.
    const OrderedMap<int, RowList<DB::Item>>& CharacterItemList();
    RowList<DB::CharacterItem> GetFullCharacterItemList();
    RowList<DB::Item> GetItemListForCharacter(int characterId);
    const RowList<DB::CustomerName>& CustomerNameList();
    std::string GetRandomCustomerName();
    /// How many characters may be in the boutique at once.
    int GetMaxCharacter();
    const RowMap<DB::Occasions>& OccasionDictionary();
    RowList<DB::Occasions> OccasionList();
    Ptr<DB::Occasions> GetOccasion(int occasionId);

    ObservableList<Ptr<DB::UserCharacter>>& UserCharacterList();
    Ptr<DB::UserCharacter> GetUserCharacter(int userCharacterId);
    Ptr<DB::UserCharacter> GetUserCharacterByCharacterId(int characterId);
    RowList<DB::UserCharacterWornItem> GetUserCharacterWornItemList(const Ptr<DB::UserCharacter>& character);
    void SaveUserCharacterWornItems(const Ptr<DB::UserCharacter>& character, const RowList<DB::Item>& newOutfit);
    void AddUserWormItem(int userCharacterId, int itemId);
    /// Takes the item off every character, and tells whether any wore it.
    bool RemoveUserWornItem(int itemId);
    void RemoveUserCharacterWornBags();

    RowList<DB::UserCharacterEquipped> GetUserCharacterEquipped(const Ptr<DB::UserCharacter>& character,
                                                                UnlockTypeEnum type);
    Ptr<DB::Pose> GetUserCharacterEquippedPose(const Ptr<DB::UserCharacter>& character);
    void SaveUserCharacterPose(const Ptr<DB::UserCharacter>& character, const Ptr<DB::Pose>& pose);
    void RemoveCharacterPose(const Ptr<DB::UserCharacter>& character);
    Ptr<DB::Expression> GetUserCharacterEquippedExpression(const Ptr<DB::UserCharacter>& character);
    void SaveUserCharacterExpression(const Ptr<DB::UserCharacter>& character, const Ptr<DB::Expression>& expression);
    void RemoveCharacterExpression(const Ptr<DB::UserCharacter>& character);

    /// What a character of the game data is trying on. NotSpecified stands for every kind.
    RowList<DB::TempCharacterEquipped>
    GetTempCharacterEquippedByCharacterId(int characterId, UnlockTypeEnum type = UnlockTypeEnum::NotSpecified);
    void RemoveTempCharacterEquipped(int characterId, UnlockTypeEnum type = UnlockTypeEnum::NotSpecified);
    Ptr<DB::Pose> GetTempCharacterEquippedPose(int characterId);
    Ptr<DB::Expression> GetTempCharacterEquippedExpression(int characterId);
    /// An item that the game data lacks is an empty entry.
    RowList<DB::Item> GetTempCharacterWornItemList(int characterId);
    void SaveTempCharacterPose(int characterId, const Ptr<DB::Pose>& pose);
    void SaveTempCharacterExpression(int characterId, const Ptr<DB::Expression>& expression);
    void SaveTempCharacterEquipped(int characterId, const RowList<DB::Item>& items);

    RowList<DB::MannequinSetting> GetMannequinSettingList(int furnitureId);
    /// 0 stands for every mannequin.
    RowList<DB::UserMannequinWornItem> GetUserMannequinWornItemList(int userFurnitureId = 0);
    void SaveUserMannequinWornItems(const Ptr<DB::UserFurniture>& mannequin, const RowList<DB::Item>& newOutfit);

    const RowList<DB::OutfitSlot>& GetOutfitSlotList();
    Ptr<DB::OutfitSlot> GetOutfitSlotByOutfitSlotId(int outfitSlotId);
    Ptr<DB::UserOutfitSlot> GetUserOutfitSlotByOutfitSlotId(int outfitSlotId);
    bool IsOutfitSlotUnlocked(int outfitSlotId);
    Ptr<DB::UserOutfitSlot> CreateUserOutfitSlot(int outfitSlotId);
    /// Stores nothing in a slot that is not open.
    void SaveOutfit(int outfitSlotId, const std::string& metaStr);
    std::string GetOutfitFromOutfitSlot(int outfitSlotId);

    // Furniture, wallpapers and floor tiles

    const RowList<DB::Furniture>& FurnitureList();
    const RowMap<DB::Furniture>& FurnitureDict();
    /// Logs an unknown id.
    Ptr<DB::Furniture> GetFurniture(int furnitureId) override;
    /// Throws for an unknown name.
    Ptr<DB::Furniture> GetFurnitureByName(std::string_view furnitureName);
    RowList<DB::Furniture> GetFurnitureByType(int furnitureTypeId);
    const RowList<DB::FurnitureColor>& FurnitureColorList();
    RowList<DB::FurnitureColor> GetFurnitureColorList(const Ptr<DB::Furniture>& furniture);
    Ptr<DB::FurnitureColor> GetFurnitureColor(int furnitureColorId);
    Ptr<DB::FurnitureColor> GetDefaultFurnitureColor(int furnitureId);
    const RowList<DB::FurnitureType>& FurnitureTypeList();
    Ptr<DB::FurnitureType> GetFurnitureType(int furnitureTypeId) override;
    /// Throws when no furniture matches.
    int FurnitureMinLevel(int unlockQuestId, int furnitureTypeId);
    const RowList<DB::FurnitureLevelLimit>& FurnitureLevelLimitList();
    bool HasFurnitureLevelLimit(const Ptr<DB::Furniture>& furniture);
    /// The row of that level (the player's, when none is given), else that of the highest.
    Ptr<DB::FurnitureLevelLimit> GetFurnitureLevelLimit(const Ptr<DB::Furniture>& furniture,
                                                        std::optional<int> userLevel = {});

    /// How many pieces are sold at the rising price.
    int GetFurnitureMaxQty(int furnitureId);
    /// The price of the next piece.
    Price GetFurniturePrice(int furnitureId);
    Reward GetFurnitureReward(const Ptr<DB::Furniture>& furniture);

    RowList<DB::UserFurniture>& UserFurnitureList();
    Ptr<DB::UserFurniture> GetUserFurniture(int userFurnitureId);
    RowList<DB::UserFurniture> GetUserFurnitureListByBoutiqueId(int userBoutiqueId);
    int GetFurnitureCountOnMap(int furnitureId);
    /// Adds a piece to what the player owns, and places it. The caller takes the price.
    void BuyFurniture(const Ptr<DB::UserFurniture>& furniture);
    void AddFurniture(const Ptr<DB::UserFurniture>& furniture);
    void RemoveFurniture(Ptr<DB::UserFurniture> furniture);

    RowMap<DB::UserFurnitureInventory>& UserInventoryDictionary();
    /// Creates the row when it is missing.
    Ptr<DB::UserFurnitureInventory> GetUserFurnitureInventory(int furnitureId);
    void IncrementUserFurnitureInventory(int furnitureId, int count = 1);

    const RowList<DB::Wallpaper>& WallpaperList();
    Ptr<DB::Wallpaper> GetWallpaper(int wallpaperId) override;
    /// With those for every boutique.
    RowList<DB::Wallpaper> GetWallpaperTableByBoutiqueId(int boutiqueId);
    /// Read afresh; empty for a wallpaper that was never bought.
    Ptr<DB::UserWallpaperInventory> GetUserWallpaperInventory(int wallpaperId);

    const RowList<DB::FloorTile>& FloorTileList();
    Ptr<DB::FloorTile> GetFloorTile(int floorTileId) override;
    /// In the order of the palette.
    RowList<DB::FloorTile> GetFloorTileListByBoutiqueId(int boutiqueId);
    RowList<DB::UserFloorTileInventory>& UserFloorTileInventoryList();
    /// Creates the row when it is missing.
    Ptr<DB::UserFloorTileInventory> GetUserFloorTileInventory(int floorTileId);

    // Boutiques

    const RowList<DB::Boutique>& BoutiqueList();
    Ptr<DB::Boutique> GetBoutique(int boutiqueId);
    RowList<DB::UserBoutique>& UserBoutiqueList();
    Ptr<DB::UserBoutique> GetUserBoutiqueByBoutiqueId(int boutiqueId);
    /// Does nothing when the player has it.
    void CreateUserBoutique(int boutiqueId);
    void CheckAndFixRackCapacity();
    /// To the next level when `to` is 0.
    void BoutiqueLevelUp(int boutiqueId, int to = 0);

    const RowMap<DB::ExpandBoutique>& ExpandBoutiqueList();
    /// By rising level.
    RowList<DB::ExpandBoutique> GetExpandBoutiqueByBoutiqueId(int boutiqueId);
    Ptr<DB::ExpandBoutique> GetExpandBoutique(int boutiqueId, int boutiqueLevel);
    /// These two need a boutique that the player has.
    bool HasNextExpandBoutiqueLevel(int boutiqueId);
    Ptr<DB::ExpandBoutique> GetNextLevelBoutiqueByBoutiqueId(int boutiqueId);
    Ptr<DB::ExpandBoutique> GetMaxLevelBoutiqueByBoutiqueId(int boutiqueId);
    bool HasExpandBoutiqueUnlocked(const Ptr<DB::ExpandBoutique>& expansion);

    /// The layout of one of the player's boutiques, as JSON.
    std::string GetBoutiqueMetaStrByBoutiqueId(int boutiqueId);
    /// Creates the row when it is missing.
    Ptr<DB::UserBoutiqueSlot> GetUserBoutiqueSlot(int boutiqueSlotId);
    void SaveUserBoutiqueSlot(int boutiqueSlotId, int boutiqueId, const std::string& path);
    void LoadBoutiqueSlot(int boutiqueSlotId, const std::string& json);

    // Order slots. The caller takes the price of a rush or an unlock.

    const RowList<DB::Slot>& SlotList();
    Ptr<DB::Slot> GetSlot(int slotId);
    Ptr<DB::Boutique> GetBoutiqueBySlotId(int slotId);
    ObservableList<Ptr<DB::UserSlot>>& UserSlotList();
    Ptr<DB::UserSlot> GetUserSlot(int slotId);
    RowList<DB::UserSlot> GetSlotListByBoutiqueId(int boutiqueId);
    /// Adds the slots that the player's level has opened.
    void CreateUserSlotsByLevel();
    void UpdateSlotState(const Ptr<DB::UserSlot>& slot);
    void UnlockSlot(const Ptr<DB::UserSlot>& slot);
    /// Orders the product.
    void AddAsset(const Ptr<DB::UserSlot>& slot, const Ptr<DB::Product>& product);
    void RemoveAsset(const Ptr<DB::UserSlot>& slot);
    /// In the boutique that the player is in.
    bool HasProductInSlot(int productId);
    float GetSlotRemainingTime(const Ptr<DB::UserSlot>& slot);
    void RushSlot(const Ptr<DB::UserSlot>& slot);
    void SpeedUpSlot(const Ptr<DB::UserSlot>& slot, int seconds);
    const RowList<DB::RushSlot>& RushSlotList();
    int RushSlotGemCost(const Ptr<DB::UserSlot>& slot);
    int GetRushSlotCost(int remainingSeconds);
    const RowList<DB::QuickSell>& QuickSellList();
    int GetQuickSellCost(int remainingSeconds);

    /// The products that were ever ordered.
    RowMap<DB::UserProduct>& UserAssetDict();
    Ptr<DB::UserProduct> GetUserAsset(int productId);
    void CreateUserAsset(int productId, float firstOrderTime);
    void UpdateFirstStockTime(int productId);
    bool HasStockedBefore(int productId);

    // Currencies and experience. Each change is saved at once; none checks the balance.

    void EarnCoin(int amount, TransactionPlace place);
    void BuyCoin(int amount, TransactionPlace place);
    void SpendCoin(int amount, TransactionPlace place, std::string_view meta = {});
    bool CanSpendCoin(int amount);
    void EarnGem(int amount, TransactionPlace place);
    void BuyGem(int amount, TransactionPlace place);
    void SpendGem(int amount, TransactionPlace place, std::string_view meta = {});
    bool CanSpendGem(int amount);
    void EarnKey(int amount, TransactionPlace place);
    void SpendKey(int amount, TransactionPlace place);
    bool CanSpendKey(int amount);
    void EarnTicket(int amount, TransactionPlace place);
    void SpendTicket(int amount, TransactionPlace place);
    bool CanSpendTicket(int amount);

    /// Passes every level that it reaches, with its rewards and slots.
    void EarnXp(int amount);
    /// The same, and reports it to the statistics.
    void EarnXp(int amount, Korrin::Services::TransactionSubType subType,
                Korrin::Services::TransactionSubSubType subSubType, int assetId = 0, const std::string& assetName = {},
                int quantity = 0, const std::string& location = {});
    void EarnVIP_Pt(int amount, TransactionPlace place);
    /// Does not save.
    void UpdateUserMaxKeys();

    // Levels

    const RowList<DB::LevelConfig>& LevelConfigList();
    Ptr<DB::LevelConfig> GetLevelConfig(int userLevel);
    Ptr<DB::LevelConfig> CurrentLevelConfig();
    bool IsContestUnlocked();
    /// How many levels ahead of the player the lists still show locked elements.
    static int HideAssetLevel();
    int GetFashionHideLevel();
    int GetFurnitureHideLevel();
    /// The level that opens each furniture type or category; LevelCap for one without elements.
    OrderedMap<int, int> GetFurnitureTypeMinLevelRequirementDict();
    OrderedMap<int, int> GetProductCategoryMinLevelRequirementDict();
    OrderedMap<int, int> GetLookCategoryMinLevelRequirementDict();
    float LevelCleanupChance();
    int LevelDirtyMax();
    /// Whether a newly unlocked item of the category may be tried on from its popup: every category's may.
    static bool CanDressup(int /*categoryId*/) { return true; }

    int assistCoinsBonus(const Korrin::Services::QoxaCharacter& character);
    int assistGemBonus(const Korrin::Services::QoxaCharacter& character);
    int assistXPBonus(const Korrin::Services::QoxaCharacter& character);
    int assistTicketBonus(const Korrin::Services::QoxaCharacter& character);

    // VIP levels and their perks

    const RowList<DB::VIPLevelConfig>& VIPLevelConfigList();
    /// The highest row serves the levels beyond the table.
    Ptr<DB::VIPLevelConfig> GetVIPLevelConfig(int vipLevel);
    Ptr<DB::VIPLevelConfig> CurrentVIPLevelConfig();
    /// The level of CurrentVIPLevelConfig.
    int CurrentVipLevel();
    Ptr<DB::VIPLevelConfig> GetVIP_LevelConfigByPoint(int points);
    /// True while that level is still ahead of the player.
    bool IsVIPLevelReached(const Ptr<DB::VIPLevelConfig>& config);

    int getVipOrderTime(int vipLevel, int originTime);
    int getVipIapBonus(int vipLevel, int originGem);
    int getDesignCost(int vipLevel, int originCost, double discountVideo = 0);
    /// A price cut by a watched video's factor, such as 0.7: rounded up, and down where up would keep the price.
    static int VideoCutPrice(int cost, float factor);
    int getLookItemCost(int vipLevel, int originCost);
    int cleaupCoinsBonus(int vipLevel, int originBonus);
    float getVipAssistTime(int vipLevel, float originTime);
    int getVipAssistCap(int vipLevel, int originCap);
    int soldBonus(int vipLevel, int originBonus);
    int getTileWallPrice(int vipLevel, int originCost);
    int getVipFurniturePrice(int vipLevel, int originCost);
    int getVipQuestXP(int vipLevel, int originQuestXP);
    int getVipUpgradeCapacityCost(int vipLevel, int originCost);

    /// Until the status bar sets this, earning VIP points grants no contents.
    bool IsInitVipComplete = false;
    void CheckAndUnlockVIPContents();
    void CheckAndUnlockVIPContent(int vipLevel);
    /// What the player has yet to receive of that level, and how many of each.
    OrderedMap<Ptr<DB::SpecialDealContent>, int> DiffUserVIPRewardItem(int vipLevel);
    int GetVIPRewardCount(const Ptr<DB::VIPLevelConfig>& config);
    /// By "level_type_id".
    const OrderedMap<std::string, Ptr<DB::UserVIPRewardItem>>& UserVIPRewardItemDict();
    void AddUserVIPRewardItem(int vipLevel, const std::string& type, int itemId, int quantity);
    int GetUserVIPRewardItemQuantity(const Ptr<DB::SpecialDealContent>& content);

    // What the player owns

    /// By "type_id".
    const OrderedMap<std::string, Ptr<DB::UserUnlockItem>>& UserUnlockItemDict();
    Ptr<DB::UserUnlockItem> getUserUnlockItemByUnlockId(UnlockTypeEnum type, int unlockId) override;
    Ptr<DB::UserUnlockItem> getUserUnlockItemByUnlockId(const IUnlockableElement& element);
    bool HasUserUnlockItem(UnlockTypeEnum type, int unlockId);
    bool HasUserUnlockItem(const IUnlockableElement& element);
    /// False, with nothing stored, for NotSpecified.
    bool AddUserUnlockItem(UnlockTypeEnum type, int unlockId);
    bool AddUserUnlockItem(const IUnlockableElement& element);
    void RemoveUserUnlockedItem(UnlockTypeEnum type, int unlockId);
    bool HasUnlockedItemInCategory(int categoryId, bool ignoreNuxItem);
    bool HasUnlockedFurnitureInCategory(int furnitureTypeId);

    /// Whether a quest, a collection, an event or a level keeps the player from it.
    bool IsLocked(const IDressupObject& object);
    bool HasUserDesignedProduct(int productId);
    void DesignProduct(const Ptr<DB::Product>& product);
    Price GetUnlockItemCost(const Ptr<IDressupObject>& object);
    Price GetUnlockItemCost(const IDecorationElement& element);
    bool IsMysteryItem(UnlockTypeEnum type, int itemId);
    bool IsSpecialDealOrVIPItem(UnlockTypeEnum type, int itemId);
    bool IsContestRewarditem(int itemId);

    /// By character id.
    const RowMap<DB::UserUnlockCharacter>& UserUnlockCharacterDict();
    Ptr<DB::UserUnlockCharacter> getUserUnlockCharacterByUnlockId(int characterId);
    bool HasUserUnlockCharacter(int characterId);
    void AddUserUnlockCharacter(int characterId);
    void RemoveUserUnlockedCharacter(int characterId);
    /// These throw for a character that is not unlocked.
    void UpdateUnlockedCharacterState(int characterId, int state);
    void UpdateUnlockedCharacterBoutiqueId(int characterId, int boutiqueId);
    void UpdateUnlockedCharacterStateEndDate(int characterId, DateTime stateEndDate);
    void UpdateUnlockedCharacterStateEndDateByDuration(int characterId, float hours);

    // Game time, boosters and ads

    /// Seconds of play since the first launch.
    float GameTime() const;
    void SetGameTime(float gameTime);
    /// Set by the first tick; until then SaveGameTime writes nothing.
    bool IsInitedGameTime = false;
    void GameTick(float currentGameTime);
    void SaveGameTime();
    void OfflineGameCalculations(float time, float offlineSeconds);
    static float GetOnlineSellTimeInterval() { return 180; }
    /// Each tick shows one.
    void ShowBubbleMessage(std::string message);

    const RowList<DB::Booster>& BoosterList();
    Ptr<DB::Booster> GetBooster(int boosterId) override;
    RowList<DB::Booster> GetBoosterByType(DB::BoosterType type);
    /// The game times at which the two boosters end, and the sold-out seconds not yet used.
    float TipsBoosterTime();
    void SetTipsBoosterTime(float time);
    float SoldOutBoosterTime();
    void SetSoldOutBoosterTime(float time);
    float UnuseSoldOutBoosterTime();
    void SetUnuseSoldOutBoosterTime(float time);
    void AddTipsBoosterTime(float seconds);
    void AddSoldOutBoosterTime(float seconds);
    void UpdateBoosterTimer();
    DistinctProperty<int> TipsBoosterRemainTime{this, "TipsBoosterRemainTime"};
    DistinctProperty<int> SoldOutBoosterRemainTime{this, "SoldOutBoosterRemainTime"};

    /// Videos are always offered; setting it only tells the screens to look again.
    bool RewardedVideoAvailble() const { return true; }
    void SetRewardedVideoAvailble(bool) { RaisePropertyChanged("RewardedVideoAvailble"); }
    /// The video rewards left for today.
    int GlobalVideoAdCustomerCount() const;
    void SetGlobalVideoAdCustomerCount(int count);
    const RowMap<DB::AdsOfferType>& AdOfferTypeDict();
    /// Each offer type's running sum of the weights up to it, in the order of `AdOfferTypeDict`: the last is the total.
    const OrderedMap<int, int>& AdOfferTypeRandomRateDict();
    const RowMap<DB::AdsOfferContent>& AdOfferContentDict();

    // Special deals, reward deals and chic choices

    const RowList<DB::SpecialDeal>& GetSpecialDeals();
    /// These three log a deal that they do not find.
    Ptr<DB::SpecialDeal> GetSpecialDeal(int dealId);
    Ptr<DB::SpecialDeal> GetSpecialDeal(std::string_view sku);
    Ptr<DB::SpecialDeal> GetSpecialDealByName(std::string_view dealName);
    /// The contents of deals and of VIP levels.
    const RowList<DB::SpecialDealContent>& SpecialDealContentList();
    Ptr<DB::SpecialDealContent> GetSpecialDealContent(UnlockTypeEnum type, int id);
    RowList<DB::SpecialDealContent> GetSpecialDealContents(UnlockTypeEnum type, int id);
    RowList<DB::SpecialDealContent> GetSpecialDealContent(int dealId) override;
    RowList<DB::SpecialDealContent> GetSpecialDealContentBySku(std::string_view sku);
    void PreDownloadSpecialDealByQuestId(int questId);
    /// Whether the deal goes on sale only after the contest has ended.
    bool IsFutureDealItem(int dealId, const Ptr<DB::Contest>& contest);

    /// The player's record of the deal as it runs today: a seasonal deal that comes back has one for each run, under
    /// DealRecordId. Creates the row when it is missing.
    Ptr<DB::UserSpecialDeal> GetUserSpecialDeal(int dealId);
    bool IsUserSpecialDeal(int dealId);
    int DealRecordId(int dealId);
    /// In any run of it.
    bool EverBoughtSpecialDeal(int dealId);
    /// Kept in memory only.
    RowList<DB::SpecialDeal> GetUserBoughtSpecialDeals();
    void AddUserBoughtSpecialDeal(int dealId);
    /// Grants a purchase.
    void UnlockSpecialDealContents(const Ptr<DB::SpecialDeal>& deal);
    void UnlockSpecialDealContents(int dealId);
    void UnlockSpecialDealContents(std::string_view sku);
    /// Grants what is missing of the deals that were bought.
    void CheckAndUnlockSpecialDealItems();

    /// Both are in the order of collecting.
    const OrderedMap<Ptr<DB::RewardDealSet>, RowList<DB::RewardDealSetContent>>& FullRewardDealSetDict();
    RowList<DB::RewardDealSet> RewardDealSetList();
    Ptr<DB::RewardDealSet> GetRewardDealSet(int rewardDealId);
    Ptr<DB::RewardDealSet> GetRewardDealSet(UnlockTypeEnum type, int id);
    RowList<DB::RewardDealSetContent> GetRewardDealContent(int rewardDealId);
    /// The ids of the sets collected so far.
    std::vector<int>& UserRewardDealList();
    void AddUserRewardDealId(int rewardDealId);
    void SaveUserRewardDealIdList();
    Ptr<DB::RewardDealSet> GetNextRewardDeal();
    void UnlockRewardDealContents(const Ptr<DB::RewardDealSet>& deal);

    // None of these is cached.
    Ptr<DB::ChicChoice> GetChicChoice(int chicChoiceId);
    Ptr<DB::ChicChoice> GetChicChoiceBySku(const std::string& sku);
    RowList<DB::ChicChoice> GetChicChoiceList();
    RowList<DB::ChicChoice> GetChicChoiceListByParentChoice(int parentChoiceId) override;
    RowList<DB::ChicChoiceTab> GetChicChoiceTabIEnumerable(const std::vector<int>& ids);
    RowList<DB::ChicChoiceContent> GetChicChoiceContentIEnumerable(int chicChoiceId) override;
    RowList<DB::UserChicChoice> GetChicChoiceObjectList();
    Ptr<DB::UserChicChoice> GetChicChoiceObject(int chicChoiceId) override;
    /// Stores a bundle's row as it now stands.
    void UpdateChicChoiceThemeObject(const Ptr<DB::UserChicChoice>& row);

    // Daily specials

    /// By item id. Empty while the feature is locked or the server's time is unknown.
    const OrderedMap<int, Ptr<IDressupObject>>& DailySpecialItems();
    /// The next DailySpecialItems looks at the day again.
    void ResetDailySpecialItems();
    /// For developers: the next choice stamps some more picks as scheduled for today.
    bool RandomDailyNewItemIfNoItemToday = false;
    bool IsDailySpecialItemAvailable();
    bool IsWaitingToShowDailyPanelForToday() const;
    void SetIsWaitingToShowDailyPanelForToday(bool isWaiting);
    bool IsWaitingToShowDailyDressupPanelForToday() const;
    void SetIsWaitingToShowDailyDressupPanelForToday(bool isWaiting);
    TimeSpan DailySpecialTimeRemaining() const;
    bool IsDailyItem(const IDressupObject& object);
    /// Picked at random today, rather than scheduled.
    bool IsDailyOnSaleItem(const IDressupObject& object);
    bool IsDailyItemForToday(const IDressupObject& object);
    /// The day that the object is scheduled for in the run of the daily calendar that holds today: a day of the
    /// settings' cycle (`DailyLimitedCycleStart`, for `DailyLimitedCycleDays`) comes back every cycle after it, any
    /// other day is its own. A day with a dress of its own date outside the cycle has no dress of the cycle.
    DateTime DailyDateOf(const IDressupObject& object);
    /// Scheduled for another day.
    bool IsOutDatedDailyTItem(const IDressupObject& object);
    /// From 0.10 to 0.70, and the same all day.
    float GetDiscountPercent(const IDressupObject& object) const;
    int GetDailySpecialCost(const IDressupObject& object, int normalCost) const;

    // Mystery picks and tickets

    int MaxMysteryPick();
    /// With `refreshDate`, a whole period starts now.
    void RefillMysteryPicks(bool refreshDate);
    /// Refills when that is due, then calls back with the server's time; not before that time is known.
    /// Any thread may call it; the work is done on the main thread.
    void CheckAndUpdateNextGachaDate(std::function<void(DateTime)> callback = {});
    /// The tickets that the action earns now, often none. The caller grants them.
    int GetTicketFromCleanup();
    int GetTicketFromVote();
    int GetTicketFromSpendGem();
    int GetTicketFromAssist(const Korrin::Services::QoxaCharacter& character);

    // Quests, dialogs and contests

    const RowMap<DB::Quest>& QuestDictionary();
    Ptr<DB::Quest> GetQuest(int questId);
    bool HasQuest(int questId);
    RowList<DB::Quest> GetQuestsByQuestEvent(int questEventId);
    const RowMap<DB::Task>& TaskDictionary();
    Ptr<DB::Task> GetTask(int taskId);
    bool HasTask(int taskId);
    std::vector<int> GetQuestIdFromTaskTable();
    RowMap<DB::UserTask>& UserTaskDictionary();
    const RowMap<DB::QuestEvent>& QuestEvent();
    Ptr<DB::QuestEvent> GetQuestEvent(int questEventId) override;
    RowList<DB::EventNotification> GetEventNotificationList();
    RowList<DB::Achievement> GetAchievementTable();
    /// These give outdated quests their time again, once unless forced, and tell whether they ran.
    bool UDS_HackRestartQuestEvent(int questEventId, bool force = false);
    bool UDS_HackRestartQuestDuration(int questId, bool force = false);

    static bool CanPlayDialog(int slideshowId) { return slideshowId > 0; }
    Ptr<DB::Slideshow> GetSlideshow(int slideshowId);
    /// -1 for an unknown code.
    int GetSlideShowIdByCode(const std::string& code);
    /// In the order of play.
    RowList<DB::Slide> GetSlideListBySlideshowId(int slideshowId);
    /// Only for ids below 0, which the game data never uses.
    void AddSlideListForCrossPromo(int slideshowId, RowList<DB::Slide> slides);
    const RowMap<DB::SlideBG>& SlideBGList();
    Ptr<DB::SlideBG> GetSlideBG(int slideBGId);

    /// Read afresh, so without what the contest service has learnt; use Table for a selection.
    Ptr<DB::Contest> GetContest(int contestId);

private:
    struct State;

    Ptr<SQLite::ISQLiteConnection> ConnectionForTable(const SQLite::TableMapping& table,
                                                      const std::source_location& place);
    /// The experience and the levels it passes, with their rewards, in the caller's transaction.
    void GainXp(int amount);

    std::unique_ptr<State> _state;
};
