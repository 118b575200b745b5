/*
 * Lets rows look up other rows and the player's data through an interface, so that they need not
 * include the service that implements it. The game installs a source function, and Instance runs
 * that function whenever a row asks. Row types are only declared here, so code that looks inside a
 * returned row must include that row's own header.
 */
#pragma once

#include "data/Rows.h"
#include "data/UnlockType.h"
#include "runtime/Ptr.h"

#include <functional>
#include <string>
#include <vector>

template <class Row> using RowList = std::vector<Ptr<Row>>;

/// What a row may ask of the player's data, which lies above the rows: `UserDataService` answers it. The game hands
/// over its instance at start; until then, and when there is none, `Instance` is empty.
class IUserDataLookup {
public:
    virtual ~IUserDataLookup() = default;

    /// Held weakly by whoever hands it over.
    static Ptr<IUserDataLookup> Instance();
    // Replaces the earlier source. An empty function makes Instance answer null again.
    static void SetSource(std::function<Ptr<IUserDataLookup>()> source);

    virtual Ptr<DB::UserData> UserData() = 0;
    // The result may be null: IDressupObject, for one, tests it before reading the thumbnail, tags
    // or files.
    virtual Ptr<DB::Item> GetItem(int itemId) = 0;
    virtual Ptr<DB::Product> GetProduct(int productId) = 0;
    // Takes the id of the item, not of the product; the two must not be swapped, as both are plain
    // ints.
    virtual Ptr<DB::Product> GetProductByItemId(int itemId) = 0;
    virtual Ptr<DB::Props> GetProps(int propsId) = 0;
    virtual Ptr<DB::YouCustomization> GetYouCustomization(int youCustomizationId) = 0;
    virtual Ptr<DB::YouCustomization> GetYouCustomizationByItemId(int itemId) = 0;
    virtual Ptr<DB::Pose> GetPose(int poseId) = 0;
    virtual Ptr<DB::Expression> GetExpression(int expressionId) = 0;
    virtual Ptr<DB::Category> GetCategory(int categoryId) = 0;
    // The kind and the id go together, since an id alone does not tell which sort of element is
    // meant.
    virtual std::string GetThumbnail(UnlockTypeEnum type, int unlockId) = 0;
    virtual std::string DisplayName(UnlockTypeEnum type, int unlockId) = 0;
    // The default belongs to this declaration: a call through the interface uses true, whatever
    // default an override states.
    virtual std::string GetWallpaperThumbnail(int wallpaperId, bool checkDownload = true) = 0;
    virtual Ptr<DB::Furniture> GetFurniture(int furnitureId) = 0;
    virtual Ptr<DB::FurnitureType> GetFurnitureType(int furnitureTypeId) = 0;
    virtual Ptr<DB::Wallpaper> GetWallpaper(int wallpaperId) = 0;
    virtual Ptr<DB::FloorTile> GetFloorTile(int floorTileId) = 0;
    virtual Ptr<DB::UserUnlockItem> getUserUnlockItemByUnlockId(UnlockTypeEnum type, int unlockId) = 0;
    virtual Ptr<DB::Booster> GetBooster(int boosterId) = 0;
    virtual RowList<DB::SpecialDealContent> GetSpecialDealContent(int dealId) = 0;
    virtual RowList<DB::ChicChoice> GetChicChoiceListByParentChoice(int parentChoiceId) = 0;
    virtual RowList<DB::ChicChoiceContent> GetChicChoiceContentIEnumerable(int chicChoiceId) = 0;
    virtual Ptr<DB::UserChicChoice> GetChicChoiceObject(int chicChoiceId) = 0;
    virtual Ptr<DB::QuestEvent> GetQuestEvent(int questEventId) = 0;
};
