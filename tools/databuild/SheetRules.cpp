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
    // A line's own id names it. Empty, it would be stored as 0, the sheets' word for none, so that every link that
    // means none would find that line; on two lines, the game would read either of them. Every other cell is read as
    // the sheet gives it, an empty number as 0. The achievements, quick sales, mystery sets' contents and mystery box
    // reward kinds are numbered by their tables in the order of their lines: their sheets' ids are stored nowhere, and
    // need no rule.
    static const std::map<std::string, SheetRules, std::less<>> rules = {
        {"Item", {"ItemId"}},
        {"Product", {"ProductId"}},
        {"Props", {"PropsId"}},
        {"Product Behaviour", {"ProductBehaviourId"}},
        {"AdsOfferContent", {"AdsOfferContentId"}},
        {"AdsOfferType", {"Type"}},
        {"Animation", {"AnimationId"}},
        {"Booster", {"BoosterId"}},
        {"Boutique", {"BoutiqueId"}},
        {"Brand", {"BrandId"}},
        {"Category", {"CategoryId"}},
        {"ChicChoice", {"ChicChoiceId"}},
        {"ChicChoiceContent", {"ChicChoiceContentId"}},
        {"ChicChoiceTab", {"ChicChoiceTabId"}},
        {"Color", {"ColorID"}},
        {"Customers", {"CustomerNameId"}},
        {"Deals", {"DealID"}},
        {"ExpandBoutique", {"ExpandBoutiqueId"}},
        {"Expression", {"ExpressionId"}},
        {"Feature", {"FeatureID"}},
        {"Furni", {"FurnitureId"}},
        {"FurniType", {"Id"}},
        {"Level", {"Level"}},
        {"Look", {"YouCustomizationId"}},
        {"Manufacturer", {"ManufacturerId"}},
        {"MetaCat", {"MetaCategoryId"}},
        {"MysterySet", {"MysterySetId"}},
        {"OutfitSlot", {"OutfitSlotId"}},
        {"Pose", {"PoseId"}},
        {"RewardDealSet", {"RewardDealSetId"}},
        {"RewardDealSetContent", {"RewardDealSetContentId"}},
        {"Rush", {"RushSlotId"}},
        {"Slots", {"SlotId"}},
        {"Tile", {"FloorTileId"}},
        {"Wall", {"WallpaperId"}},
        {"AppLibrary3DLayerConflicts", {"AppLibrary3dLayerConflictId"}},
        {"AppLibrary3dLayerList", {"AppLibrary3dLayerId"}},
        {"Challenges", {"ContestId"}},
        {"Character", {"CharacterId"}},
        {"DialogBG", {"ID"}},
        {"Occasions", {"OccasionID"}},
        {"Outfits", {"CharacterItemId"}},
        {"Quest", {"QuestId"}},
        {"QuestEvent", {"QuestEventID"}},
        {"Task", {"TaskId"}},
        {"TaskMeta", {"TaskId"}},
    };
    const auto found = rules.find(SheetName(path));
    return found == rules.end() ? nullptr : &found->second;
}

}
