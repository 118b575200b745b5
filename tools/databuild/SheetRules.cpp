#include "databuild/SheetRules.h"

#include "runtime/io/Path.h"

#include <map>

namespace Korrin::CSVImporters {

std::string SheetName(const std::string& path)
{
    std::string sheet = Path::FileNameWithoutExtension(path);
    const size_t workbook = sheet.rfind(" - ");
    return workbook == std::string::npos ? sheet : sheet.substr(workbook + 3);
}

const SheetRules* SheetRules::Of(const std::string& path)
{
    // The numbers of the trade (prices, times, quantities, levels) are listed where 0 is no value that a sheet means:
    // a free order is written 0, never left empty.
    static const std::map<std::string, SheetRules, std::less<>> rules = {
        {"Item", {"ItemId", {"CategoryId", "AssetType"}}},
        {"Product",
         {"ProductId",
          {"ItemName", "BrandId", "ItemId|PropsId", "ProductBehaviourId", "UnlockLevel", "OrderCostInt", "OrderTime",
           "OrderXp", "Quantity", "SellPricePerPiece", "CustomersPerMinute"}}},
        {"Props", {"PropsId", {"PropsName", "CategoryId", "PropsType1"}}},
        {"Product Behaviour", {"ProductBehaviourId", {"BehaviourName"}}},
        {"Achievements", {"Id", {}}},
        {"AdsOfferContent", {"AdsOfferContentId", {"Type"}}},
        {"AdsOfferType", {"Type", {}}},
        {"Animation", {"AnimationId", {"AssetLibraryAnimationId", "AnimationName"}}},
        {"Booster", {"BoosterId", {"TypeName", "Percent", "Minute"}}},
        {"Boutique", {"BoutiqueId", {"SizeX", "SizeZ", "CustomerCapacity", "DefaultWallpaperId", "DefaultTileId"}}},
        {"Brand", {"BrandId", {"DisplayName"}}},
        {"Category", {"CategoryId", {"DisplayName", "MetaCategory"}}},
        {"ChicChoice", {"ChicChoiceId", {"Price", "Sku", "ChicChoiceTabId"}}},
        {"ChicChoiceContent", {"ChicChoiceContentId", {"ChicChoiceId", "ContentType", "ContentId", "Amount"}}},
        {"ChicChoiceTab", {"ChicChoiceTabId", {"Title"}}},
        {"Color", {"ColorID", {"DisplayName"}}},
        {"Customers", {"CustomerNameId", {"CustomerName"}}},
        {"Deals", {"DealID", {"DealName"}}},
        {"ExpandBoutique", {"ExpandBoutiqueId", {"BoutiqueId", "BoutiqueLevel", "SizeX", "SizeY"}}},
        {"Expression", {"ExpressionId", {"Name", "FaceAnimationAssetId", "UnlockLevel"}}},
        {"Feature", {"FeatureID", {"DisplayName"}}},
        {"Furni", {"FurnitureId", {"FurnitureName", "FurnitureType", "UnlockLevel", "CoinCost", "SizeX", "SizeZ"}}},
        {"FurniType", {"Id", {"Name", "DisplayName"}}},
        {"Level", {"Level", {"RequireXp"}}},
        {"Look", {"YouCustomizationId", {"Name", "UnlockLevel", "CoinCost", "GemCost"}}},
        {"Manufacturer", {"ManufacturerId", {"DisplayName"}}},
        {"MetaCat", {"MetaCategoryId", {"DisplayName"}}},
        {"MysteryBoxRewardType", {"Id", {"Name", "Weight"}}},
        {"MysterySet", {"MysterySetId", {"DisplayName"}}},
        {"MysterySetContent",
         {"MysterySetContentId", {"MysterySetId", "ContentTypeName", "ContentId", "TicketCost", "Quantity"}}},
        {"OutfitSlot", {"OutfitSlotId", {}}},
        {"Pose", {"PoseId", {"Name", "BodyAnimationAssetId", "UnlockLevel"}}},
        {"QuickSell", {"QuickSellId", {"EstimateSoldOutTime", "RequiredGem"}}},
        {"RewardDealSet", {"RewardDealSetId", {}}},
        {"RewardDealSetContent",
         {"RewardDealSetContentId", {"RewardDealSetId", "ContentTypeName", "ContentId", "Quantity"}}},
        {"Rush", {"RushSlotId", {"Time", "RequiredGem"}}},
        {"Slots", {"SlotId", {"BoutiqueId", "UnlockLevel"}}},
        {"Tile", {"FloorTileId", {"BoutiqueId", "TileOrder", "UnlockLevel"}}},
        {"VIP", {"Id", {"VIP_Level", "RequirePoints"}}},
        {"Wall", {"WallpaperId", {"WallpaperName", "BoutiqueId", "UnlockLevel", "ResourcePath"}}},
        {"AppLibrary3DLayerConflicts",
         {"AppLibrary3dLayerConflictId", {"AppLibrary3dLayer1Id", "AppLibrary3dLayer2Id"}}},
        {"AppLibrary3dLayerList", {"AppLibrary3dLayerId", {"RenderQueue"}}},
        // The layer sheets' own ids are for their editors: a line is the pair that it names.
        {"AppLibrary3dTemplateLayer", {{}, {"AppLibrary3dTemplateId", "AppLibrary3dLayerId"}}},
        {"AppLibrary3dTextureLayer", {{}, {"AppLibrary3dTextureId", "AppLibrary3dLayerId"}}},
        {"Challenges", {"ContestId", {"ShowType", "SubmitStartHKT", "SubmitEndHKT"}}},
        {"Character", {"CharacterId", {"CharacterName", "CharacterType"}}},
        {"DialogBG", {"ID", {}}},
        {"Occasions", {"OccasionID", {"OccasionName"}}},
        {"Outfits", {"CharacterItemId", {"CharacterId", "ItemId"}}},
        {"Quest", {"QuestId", {"QuestCode"}}},
        {"QuestEvent", {"QuestEventID", {"QuestEvent"}}},
        {"Task", {"TaskId", {"Type"}}},
        {"TaskMeta", {"TaskId", {}}},
        // A dialog's lines share its tag, one line a slide.
        {"Dialog", {{}, {"SlideshowTag"}}},
        {"GeneralConfig", {"Key", {}}},
        {"MysteryBoxConfig", {"Key", {}}},
    };
    const auto found = rules.find(SheetName(path));
    return found == rules.end() ? nullptr : &found->second;
}

}
