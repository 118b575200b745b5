#include "databuild/ReferenceCheck.h"

#include "databuild/SheetRules.h"
#include "runtime/formats/Csv.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <map>
#include <set>

namespace Korrin::CSVImporters {

namespace {

/// A column whose cells are ids of another sheet's lines. An empty cell names nothing (whether it may be empty is the
/// sheet's rules' concern), and so does a 0 where the sheets write 0 for "none" or "every one". An id that names no
/// line is stored as it stands, unless the build cannot link it: then it stops the build.
struct Reference {
    std::string_view Sheet;
    std::string_view Column;
    std::string_view Target;
    std::string_view TargetColumn;
    bool ZeroIsNone = false;
    bool Stops = false;
};

constexpr bool ZeroIsNone = true;
constexpr bool Stops = true;

/// A column whose cells name a line of another sheet only on the lines whose `When` column reads `Is` (in any case):
/// which sheet an id names hangs on a kind in another column.
struct KindReference {
    std::string_view Sheet;
    std::string_view When;
    std::string_view Is;
    std::string_view Column;
    std::string_view Target;
    std::string_view TargetColumn;
};

/// What a reward names, by the names of its kinds and by their numbers, for the season's rewards and the treasure's
/// steps.
struct RewardKind {
    std::string_view Name;
    std::string_view Number;
    std::string_view Target;
    std::string_view TargetColumn;
};

constexpr RewardKind RewardKinds[] = {
    {"Booster", "3", "Booster", "BoosterId"},   {"Product", "5", "Product", "ProductId"},
    {"Furniture", "6", "Furni", "FurnitureId"}, {"Wallpaper", "7", "Wall", "WallpaperId"},
    {"FloorTile", "8", "Tile", "FloorTileId"},  {"Look", "9", "Look", "YouCustomizationId"},
    {"Pose", "10", "Pose", "PoseId"},           {"Expression", "11", "Expression", "ExpressionId"},
    {"Prop", "12", "Props", "PropsId"},
};

/// A quest's unlock, by the number of its kind in "UnlockType".
constexpr KindReference QuestUnlocks[] = {
    {"Quest", "UnlockType", "1", "UnlockID", "Product", "ProductId"},
    {"Quest", "UnlockType", "2", "UnlockID", "Furni", "FurnitureId"},
    {"Quest", "UnlockType", "3", "UnlockID", "Character", "CharacterId"},
    {"Quest", "UnlockType", "4", "UnlockID", "Wall", "WallpaperId"},
    {"Quest", "UnlockType", "5", "UnlockID", "Tile", "FloorTileId"},
    {"Quest", "UnlockType", "6", "UnlockID", "Look", "YouCustomizationId"},
    {"Quest", "UnlockType", "7", "UnlockID", "Pose", "PoseId"},
    {"Quest", "UnlockType", "8", "UnlockID", "Occasions", "OccasionID"},
};

std::vector<KindReference> KindReferences()
{
    std::vector<KindReference> references(std::begin(QuestUnlocks), std::end(QuestUnlocks));
    for (const RewardKind& kind : RewardKinds) {
        references.push_back({"Rewards", "RewardType", kind.Name, "ProductId", kind.Target, kind.TargetColumn});
        references.push_back(
            {"EndlessTreasureContent", "RewardTypeId", kind.Number, "Value", kind.Target, kind.TargetColumn});
    }
    // A mannequin's list is of dress categories or of templates, which the sheets do not list.
    references.push_back({"Mannequin", "DefinitionType", "1", "DefinitionId", "Category", "CategoryId"});
    return references;
}

/// A column whose cells must be one of a few kinds, which the game reads as numbers.
struct KindColumn {
    std::string_view Sheet;
    std::string_view Column;
    int Fewest;
    int Most;
    std::string_view What;
};

constexpr KindColumn KindColumns[] = {
    {"EndlessTreasureContent", "RewardTypeId", 1, 12, "a kind of reward that a step gives"},
};

constexpr Reference References[] = {
    {"Product", "BrandId", "Brand", "BrandId"},
    {"Product", "ProductBehaviourId", "Product Behaviour", "ProductBehaviourId"},
    // A product of neither a garment nor a prop is written with both ids 0. A product takes its category from its
    // prop, so a prop that is not there leaves the build nothing to link.
    {"Product", "ItemId", "Item", "ItemId", ZeroIsNone},
    {"Product", "PropsId", "Props", "PropsId", ZeroIsNone, Stops},
    {"Product", "BoutiqueId", "Boutique", "BoutiqueId", ZeroIsNone},
    {"Item", "CategoryId", "Category", "CategoryId"},
    {"Props", "CategoryId", "Category", "CategoryId"},
    {"Category", "ParentCategoryId", "Category", "CategoryId", ZeroIsNone},
    {"Look", "BrandId", "Brand", "BrandId", ZeroIsNone},
    {"Furni", "ManufacturerId", "Manufacturer", "ManufacturerId", ZeroIsNone},
    {"Furni", "BoutiqueId", "Boutique", "BoutiqueId", ZeroIsNone},
    {"FurniType", "ParentFurnitureTypeId", "FurniType", "Id", ZeroIsNone},
    {"Mannequin", "FurnitureId", "Furni", "FurnitureId"},
    {"Boutique", "DefaultWallpaperId", "Wall", "WallpaperId"},
    {"Boutique", "DefaultTileId", "Tile", "FloorTileId"},
    {"Slots", "BoutiqueId", "Boutique", "BoutiqueId"},
    {"Tile", "BoutiqueId", "Boutique", "BoutiqueId", ZeroIsNone},
    {"Wall", "BoutiqueId", "Boutique", "BoutiqueId", ZeroIsNone},
    {"ExpandBoutique", "BoutiqueId", "Boutique", "BoutiqueId"},
    {"Character", "BoutiqueId", "Boutique", "BoutiqueId", ZeroIsNone},
    {"Outfits", "CharacterId", "Character", "CharacterId"},
    {"Outfits", "ItemId", "Item", "ItemId"},
    {"Quest", "BoutiqueId", "Boutique", "BoutiqueId", ZeroIsNone},
    {"Quest", "QuestOwner", "Character", "CharacterId", ZeroIsNone},
    {"Quest", "Shopper", "Character", "CharacterId", ZeroIsNone},
    {"Quest", "ShopperBoutique", "Boutique", "BoutiqueId", ZeroIsNone},
    {"TaskMeta", "TaskId", "Task", "TaskId"},
    {"Character", "Occasion1", "Occasions", "OccasionID", ZeroIsNone},
    {"Character", "Occasion2", "Occasions", "OccasionID", ZeroIsNone},
    {"Character", "Occasion3", "Occasions", "OccasionID", ZeroIsNone},
    {"Character", "Occasion4", "Occasions", "OccasionID", ZeroIsNone},
    {"Character", "Occasion5", "Occasions", "OccasionID", ZeroIsNone},
    {"Expression", "FaceAnimationAssetId", "Animation", "AssetLibraryAnimationId"},
    {"ChicChoice", "ChicChoiceTabId", "ChicChoiceTab", "ChicChoiceTabId"},
    {"ChicChoiceContent", "ChicChoiceId", "ChicChoice", "ChicChoiceId"},
    {"MysterySetContent", "MysterySetId", "MysterySet", "MysterySetId"},
    {"RewardDealSetContent", "RewardDealSetId", "RewardDealSet", "RewardDealSetId"},
    {"AdsOfferContent", "Type", "AdsOfferType", "Type"},
    {"Booster", "CategoryId", "Category", "CategoryId", ZeroIsNone},
    {"Tile", "UnlockQuestId", "Quest", "QuestId", ZeroIsNone},
    {"Wall", "UnlockQuestId", "Quest", "QuestId", ZeroIsNone},
    {"Deals", "TriggerQuestId", "Quest", "QuestId", ZeroIsNone},
    {"MysterySet", "RequiredQuestId", "Quest", "QuestId", ZeroIsNone},
    {"ChicChoice", "DealId", "Deals", "DealID", ZeroIsNone},
    {"ChicChoice", "ParentChicChoiceId", "ChicChoice", "ChicChoiceId", ZeroIsNone},
    {"Challenges", "RequireCharacterId", "Character", "CharacterId", ZeroIsNone},
    {"Challenges", "RerunChallengeId", "Challenges", "ContestId", ZeroIsNone},
    {"EndlessTreasureContent", "EndlessTreasureId", "EndlessTreasure", "EndlessTreasureId"},
    {"Seasons", "BoutiqueId", "Boutique", "BoutiqueId", ZeroIsNone},
    {"Rewards", "SeasonPassId", "Seasons", "SeasonPassId"},
    {"Rewards", "SeasonPassLevelId", "Levels", "SeasonPassLevelId", ZeroIsNone},
    {"Stashes", "NextId", "Stashes", "Id", ZeroIsNone},
    {"Stashes", "GiftProductId", "Product", "ProductId", ZeroIsNone},
    // A dialog's slide names its speaker, and the animations of her face and her body.
    {"Dialog", "Speaker1", "Character", "CharacterId", ZeroIsNone},
    {"Dialog", "Speaker2", "Character", "CharacterId", ZeroIsNone},
    {"Dialog", "Speaker3", "Character", "CharacterId", ZeroIsNone},
    {"Dialog", "Face1", "Animation", "AssetLibraryAnimationId", ZeroIsNone},
    {"Dialog", "Face2", "Animation", "AssetLibraryAnimationId", ZeroIsNone},
    {"Dialog", "Face3", "Animation", "AssetLibraryAnimationId", ZeroIsNone},
    {"Dialog", "PromptFace", "Animation", "AssetLibraryAnimationId", ZeroIsNone},
    {"Dialog", "Body1", "Animation", "AssetLibraryAnimationId", ZeroIsNone},
    {"Dialog", "Body2", "Animation", "AssetLibraryAnimationId", ZeroIsNone},
    {"Dialog", "Body3", "Animation", "AssetLibraryAnimationId", ZeroIsNone},
    {"Dialog", "PromptBody", "Animation", "AssetLibraryAnimationId", ZeroIsNone},
    {"AppLibrary3DLayerConflicts", "AppLibrary3dLayer1Id", "AppLibrary3dLayerList", "AppLibrary3dLayerId"},
    {"AppLibrary3DLayerConflicts", "AppLibrary3dLayer2Id", "AppLibrary3dLayerList", "AppLibrary3dLayerId"},
    {"AppLibrary3dTemplateLayer", "AppLibrary3dLayerId", "AppLibrary3dLayerList", "AppLibrary3dLayerId"},
    {"AppLibrary3dTextureLayer", "AppLibrary3dLayerId", "AppLibrary3dLayerList", "AppLibrary3dLayerId"},
};

/// The sheets without whose lines the game cannot start or be played: its catalogue, its first boutique and its
/// furniture, its people, its levels, its order slots and its quests. Emptied, each stops the game at start, in its
/// first dress-up or at its first order, or ends it when the first customer comes. Any other sheet may be empty: the
/// game plays on without its lines.
constexpr std::string_view NeededSheets[] = {
    "Product", "Item", "Category", "Level", "Boutique", "Slots", "Furni", "Character", "Customers", "Quest", "Task",
};

/// Consecutive lines that name nothing in one column are told this often; the rest are counted.
constexpr int MostToldLines = 10;

struct Sheet {
    std::string Path;
    std::vector<std::string> Headers;
    /// The marked lines, by their number in the file, and their trimmed cells by header.
    std::vector<std::pair<int, std::map<std::string, std::string, std::less<>>>> Lines;
};

Sheet Read(const std::string& path)
{
    Sheet sheet{path};
    const std::string text = File::ReadAllText(path);
    if (Strings::Trim(text).empty())
        return sheet;
    CsvReader reader(text);
    sheet.Headers = reader.Headers();
    while (reader.Next()) {
        if (!Strings::EqualsIgnoreCase(Strings::Trim(reader.Text("Import").OrEmpty()), "Y"))
            continue;
        std::map<std::string, std::string, std::less<>> cells;
        for (size_t column = 0; column < sheet.Headers.size() && column < reader.Cells().size(); ++column)
            cells.emplace(sheet.Headers[column], Strings::Trim(reader.Cells()[column].OrEmpty()));
        sheet.Lines.emplace_back(reader.Line(), std::move(cells));
    }
    return sheet;
}

bool Has(const Sheet& sheet, std::string_view header)
{
    return std::ranges::find(sheet.Headers, header) != sheet.Headers.end();
}

}

bool ReferenceCheck::Run()
{
    const int before = _log.ProblemCount();
    // The sheets by their own names; one name may be the sheet of several workbooks.
    std::map<std::string, std::vector<Sheet>, std::less<>> sheets;
    for (const std::string& file : Directory::Files(_sheetFolder, "*.csv"))
        sheets[SheetName(file)].push_back(Read(Path::Join(_sheetFolder, Path::FileName(file))));

    std::set<std::string_view> emptyNeeded;
    for (const std::string_view name : NeededSheets) {
        const auto found = sheets.find(name);
        if (found == sheets.end()) {
            _log.Reading = {};
            _log.Error("{}: the game needs this sheet, and the folder has none of that name",
                       Path::Join(_sheetFolder, fmt::format("* - {}.csv", name)));
            emptyNeeded.insert(name);
            continue;
        }
        for (const Sheet& sheet : found->second) {
            if (!sheet.Lines.empty())
                continue;
            const SheetRules* rules = SheetRules::Of(sheet.Path);
            _log.Reading = {sheet.Path, 1, rules && Has(sheet, rules->Id) ? std::string(rules->Id) : "Import"};
            _log.Error("{}", sheet.Headers.empty()
                                 ? "the sheet is empty, and the game needs its lines"
                                 : "the sheet has no line marked Y under Import, and the game needs its "
                                   "lines");
            emptyNeeded.insert(name);
        }
    }

    // Which sheets' lines a column names, and on which of its lines; a line that names nothing is told, at most
    // `MostToldLines` in a row and then counted. It is stored as the sheet has it, and the build goes on: the game
    // finds nothing behind such an id and does without it, as it does for any row that it cannot find.
    const auto check = [&](std::string_view sheetName, std::string_view column, std::string_view targetName,
                           std::string_view targetColumn, bool zeroIsNone, bool stops, std::string_view when,
                           std::string_view is) {
        const auto source = sheets.find(sheetName);
        const auto target = sheets.find(targetName);
        // A sheet that is missing or empty has been told once; its lines are not told again one by one.
        if (source == sheets.end() || target == sheets.end() || emptyNeeded.contains(targetName))
            return;
        // A reference that the build cannot link stops it; any other is stored as it stands, with a warning.
        const auto tell = [&](const std::string& complaint) {
            if (stops)
                _log.Error("{}", complaint);
            else
                _log.Warning("{}", complaint);
        };
        std::set<std::string, std::less<>> ids;
        std::string targetFile;
        for (const Sheet& sheet : target->second) {
            targetFile = Path::FileName(sheet.Path);
            for (const auto& [line, cells] : sheet.Lines)
                if (const auto id = cells.find(targetColumn); id != cells.end() && !id->second.empty())
                    ids.insert(id->second);
        }
        for (const Sheet& sheet : source->second) {
            // A column that the sheet lacks is told by the check of the columns.
            if (!Has(sheet, column) || (!when.empty() && !Has(sheet, when)))
                continue;
            int told = 0;
            int untold = 0;
            int lastLine = 0;
            for (const auto& [line, cells] : sheet.Lines) {
                const auto cell = [&](std::string_view header) {
                    const auto found = cells.find(header);
                    return found == cells.end() ? std::string() : found->second;
                };
                if (!when.empty() && !Strings::EqualsIgnoreCase(cell(when), is))
                    continue;
                const std::string value = cell(column);
                if ((value.empty() && when.empty()) || (zeroIsNone && value == "0") || ids.contains(value))
                    continue;
                if (told == MostToldLines) {
                    ++untold;
                    lastLine = line;
                    continue;
                }
                ++told;
                _log.Reading = {sheet.Path, line, std::string(column)};
                const std::string complaint =
                    when.empty()
                        ? fmt::format("{} {} names no marked line of \"{}\", whose {} it must be", column, value,
                                      targetFile, targetColumn)
                        : fmt::format("{} {} names no marked line of \"{}\", whose {} it must be for the {} {}", column,
                                      value, targetFile, targetColumn, when, is);
                tell(complaint);
            }
            if (untold > 0) {
                _log.Reading = {sheet.Path, lastLine, std::string(column)};
                tell(fmt::format("and so do {} more lines up to this one", untold));
            }
        }
    };
    for (const Reference& reference : References)
        check(reference.Sheet, reference.Column, reference.Target, reference.TargetColumn, reference.ZeroIsNone,
              reference.Stops, {}, {});
    // On a line of a kind that names another sheet's line, an empty or 0 id is a blank, and told too.
    for (const KindReference& reference : KindReferences())
        check(reference.Sheet, reference.Column, reference.Target, reference.TargetColumn, false, false, reference.When,
              reference.Is);

    for (const KindColumn& kinds : KindColumns) {
        const auto source = sheets.find(kinds.Sheet);
        if (source == sheets.end())
            continue;
        for (const Sheet& sheet : source->second) {
            if (!Has(sheet, kinds.Column))
                continue;
            for (const auto& [line, cells] : sheet.Lines) {
                const std::string value = cells.contains(kinds.Column) ? cells.find(kinds.Column)->second : "";
                const auto number = TryParseInt(value);
                // A spreadsheet's formula error reads as none, and keeps its line, as the sheets' numbers do.
                if ((number && *number >= kinds.Fewest && *number <= kinds.Most) || value.starts_with('#'))
                    continue;
                _log.Reading = {sheet.Path, line, std::string(kinds.Column)};
                _log.Error("{} \"{}\" is not {}, from {} to {}", kinds.Column, value, kinds.What, kinds.Fewest,
                           kinds.Most);
            }
        }
    }
    _log.Reading = {};
    return _log.ProblemCount() == before;
}

}
