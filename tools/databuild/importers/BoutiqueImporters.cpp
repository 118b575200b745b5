/*
 * Turns the lines of the boutique sheets into database rows. Each ImportRecord makes a row object,
 * fills it from the cells by their column headers and calls Create once its fields are set, so an
 * exception on the way leaves that row unwritten. The importers share `_data`: furniture types are
 * filed there by name and display name, and furniture looks its type up there, so the types must
 * be imported first. A furniture line can also give up to four colour rows, and Finish writes the
 * lowest unlock level among a type's pieces back to the type.
 */
#include "databuild/importers/BoutiqueImporters.h"

#include "data/boutique/Boutique.h"
#include "data/boutique/ExpandBoutique.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "data/boutique/FurnitureType.h"
#include "data/boutique/MannequinSetting.h"
#include "data/boutique/Manufacturer.h"
#include "data/boutique/Slot.h"
#include "data/boutique/Wallpaper.h"
#include "databuild/TagCells.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Korrin::CSVImporters {

namespace {

// Variants are numbered from 1, so the columns read are ColorCode1 to ColorCode4, and the tag
// columns have the prefixes C1 to C4.
constexpr int ColorVariants = 4;

/// The nine tag columns of a colour variant, "C1Color1" to "C1Feature6".
std::vector<std::string> VariantTagHeaders(int variant)
{
    std::vector<std::string> headers;
    for (const int number : {1, 2, 3})
        headers.push_back(fmt::format("C{}Color{}", variant, number));
    for (const int number : {1, 2, 3, 4, 5, 6})
        headers.push_back(fmt::format("C{}Feature{}", variant, number));
    return headers;
}

// Turns six hex digits into three channels from 0 to 1: "FF8000" gives 1, then 128 / 255 or about
// 0.502, then 0.
void ReadChannels(const std::string& digits, DB::FurnitureColor& color, BuildLog& log)
{
    // The pairs are read in turn and the first that is no number ends the reading, so a short text ends the import
    // only where the pairs before its end were good.
    std::array<float, 3> channels{};
    for (size_t index = 0; index < channels.size(); ++index) {
        const auto value = TryParseHex(Strings::Trim(Strings::Substring(digits, 2 * static_cast<int>(index), 2)));
        if (!value)
            return log.Error("Failed to parse RGB = {} into a Color object", digits);
        channels.at(index) = static_cast<float>(*value) / 255;
    }
    // Set together, after all three pairs were read, so a bad pair leaves the colour's channels
    // untouched.
    std::tie(color.Red, color.Green, color.Blue) = std::tuple(channels[0], channels[1], channels[2]);
}

/// The number with at least two digits, a minus sign before them: -3 gives "-03".
std::string TwoDigits(int number)
{
    // Widened first, because the smallest int has no positive counterpart and negating it as an
    // int would overflow.
    const int64_t value = number;
    return value < 0 ? fmt::format("-{:02}", -value) : fmt::format("{:02}", value);
}

}

void BoutiqueImporter::ImportRecord(const Record& record)
{
    const auto boutique = New<DB::Boutique>();
    // The table numbers the boutiques; the sheet's id only names the bundle.
    const int sheetId = record.Int("BoutiqueId");
    const std::string sheetIdText = record.Text("BoutiqueId");
    // FloorTilePrefab is listed twice because its one cell fills two fields, the prefab and the
    // streaming bundle's file name.
    record.Read({{"BoutiqueName", boutique->BoutiqueName},
                 {"SizeX", boutique->SizeX},
                 {"SizeZ", boutique->SizeZ},
                 {"CustomerCapacity", boutique->CustomerCapacity},
                 {"FloorTilePrefab", boutique->FloorTilePrefab},
                 {"FloorTilePrefab", boutique->StreamingBundleFilename},
                 {"UnlockLevel", boutique->UnlockLevel},
                 {"UnlockCoin", boutique->UnlockCoin},
                 {"UnlockGem", boutique->UnlockGem},
                 {"DefaultFloorTileIdGrid", boutique->DefaultFloorTileIdGrid},
                 {"DefaultWallpaperIdGrid", boutique->DefaultWallpaperIdGrid},
                 {"DefaultTileId", boutique->DefaultTileId},
                 {"DefaultWallpaperId", boutique->DefaultWallpaperId},
                 {"SceneName", boutique->SceneName},
                 {"ShopPrefab", boutique->ShopPrefab},
                 {"BoutiqueNameShort", boutique->BoutiqueNameShort},
                 {"StartingCapacity", boutique->StartingCapacity},
                 {"CapacityCostFactor1", boutique->CapacityCostFactor1},
                 {"CapacityCostFactor2", boutique->CapacityCostFactor2}});
    // Sheet id 7 gives "Project/AssetBundles/Shop07/Shop07", and 12 ends in "Shop12/Shop12".
    boutique->ShopStreamingBundleFilename = fmt::format("Project/AssetBundles/Shop{0}/Shop{0}", TwoDigits(sheetId));
    // The times are read apart from the rest so that a bad one is logged with the boutique's id.
    // The exception then goes on to the caller, and Create is not reached.
    try {
        record.Read({{"StartTime", boutique->StartTime}, {"EndTime", boutique->EndTime}});
    } catch (const FormatError&) {
        _log.Error("boutique:{}", sheetIdText);
        throw;
    }
    boutique->Create();
}

void ExpandBoutiqueImporter::ImportRecord(const Record& record)
{
    const auto level = New<DB::ExpandBoutique>();
    // Takes the id from `level` at the time of the call, so the id has to be read before any cell
    // that reports through this.
    const auto complain = [&](std::string_view header) {
        _log.Warning("Failed to parse {} of Expand Boutique: {}", header, level->ExpandBoutiqueId);
    };
    // Drops the commas that group thousands, so "1,250" gives 1250. What still is no number is
    // warned of and becomes 0, and the line goes on.
    const auto price = [&](std::string_view header) {
        const auto amount = TryParseInt(Strings::Replace(record.Required(header), ",", ""));
        if (!amount)
            complain(header);
        return amount.value_or(0);
    };
    record.ReadLeniently({{"ExpandBoutiqueId", level->ExpandBoutiqueId}},
                         [&](auto) { _log.Warning("Failed to parse ID of Expand Boutique"); });
    record.ReadLeniently({{"BoutiqueId", level->BoutiqueId}}, complain);
    record.ReadLeniently({{"BoutiqueLevel", level->BoutiqueLevel}}, [&](auto header) {
        _log.Warning("Failed to parse BoutiqueId of Expand Boutique: {}, level {}", level->ExpandBoutiqueId,
                     record.Text(header));
    });
    level->CoinCost = price("CoinCost");
    level->GemCost = price("GemCost");
    record.ReadLeniently({{"SizeX", level->SizeX},
                          {"SizeY", level->SizeY},
                          {"UnlockLevel", level->UnlockLevel},
                          {"TilesAtThisLevel", level->TilesAtThisLevel},
                          {"WallsAtThisLevel", level->WallsAtThisLevel}},
                         complain);
    level->BoutiquePrefab = record.Text("BoutiquePrefab");
    level->Create();
}

void SlotImporter::ImportRecord(const Record& record)
{
    const auto slot = New<DB::Slot>();
    record.Read({{"SlotId", slot->SlotId},
                 {"BoutiqueId", slot->BoutiqueId},
                 {"UnlockLevel", slot->UnlockLevel},
                 {"SlotUnlockCoinCost", slot->UnlockCoinCost},
                 {"SlotUnlockGemCost", slot->UnlockGemCost}});
    slot->Create();
}

void FurnitureTypeImporter::ImportRecord(const Record& record)
{
    const auto type = New<DB::FurnitureType>();
    record.Read({{"Id", type->FurnitureTypeId},
                 {"Name", type->Name},
                 {"DisplayName", type->DisplayName},
                 {"Order", type->Order},
                 {"ParentFurnitureTypeId", type->ParentFurnitureTypeId},
                 {"UITabGroup", type->UITabGroup},
                 {"StockSound", type->StockSound}});
    type->IsStockable = record.IsYes("IsStockable");
    // An absent cell names no meta category, not one whose display name is written as an empty text.
    if (const OptionalText meta = record.Cell("MetaCategory"))
        type->MetaCategoryId = _data.MetaCategories.ValueOr(*meta);
    type->Create();
    // Filed under both names because FurnitureImporter uses both maps: it finds a type by display
    // name, and its Finish walks the map by name. A type missing from the first would make its
    // pieces fail, and one missing from the second would not get its MinUnlockLevel.
    _data.FurnitureTypes.Add(record.Required("Name"), type);
    _data.FurnitureTypesByDisplayName.Add(record.Required("DisplayName"), type);
}

void ManufacturerImporter::ImportRecord(const Record& record)
{
    const auto maker = New<DB::Manufacturer>();
    record.Read({{"ManufacturerId", maker->ManufacturerId},
                 {"DisplayName", maker->DisplayName},
                 {"SpriteName", maker->SpriteName},
                 {"Order", maker->Order},
                 {"UnlockLevel", maker->UnlockLevel}});
    CheckSprite(record, "SpriteName");
    maker->Create();
}

void FurnitureImporter::ImportRecord(const Record& record)
{
    // Looked up before anything is made, so a line with an unknown type throws and leaves neither
    // a piece nor colours.
    const auto type = TypeOf(record);
    const auto piece = New<DB::Furniture>();
    // The sheet's cell holds the type's display name; the row gets the type's own name and id
    // instead.
    piece->FurnitureType = type->Name;
    piece->FurnitureTypeId = type->FurnitureTypeId;
    // In the sheet's order, so that a line with several faults names the first.
    record.Read({{"FurnitureId", piece->FurnitureId},
                 {"FurnitureName", piece->FurnitureName},
                 {"DisplayName", piece->DisplayName},
                 {"ManufacturerId", piece->ManufacturerId},
                 {"OccupiedLayer", piece->OccupiedLayer}});
    piece->HasPodium = record.IsYes("HasPodium");
    piece->CanAttachToPodium = record.IsYes("CanAttachToPodium");
    piece->HasWall = record.IsYes("HasWall");
    piece->CanAttachToWall = record.IsYes("CanAttachToWall");
    record.Read({{"CoinCost", piece->CoinCost}, {"GemCost", piece->GemCost}, {"XpGain", piece->XpGain}});
    piece->CleanUpCoinGain = record.IntOrWarn("CleanupCoinGain");
    piece->CleanUpXpGain = record.IntOrWarn("CleanupXpGain");
    record.Read({{"UnlockLevel", piece->UnlockLevel},
                 {"SizeX", piece->SizeX},
                 {"SizeZ", piece->SizeZ},
                 {"ResourcePath", piece->ResourcePath}});
    piece->BundleName = piece->StreamingBundleFilename = record.BundleName("ResourcePath");
    record.Read({{"MaxQty", piece->MaxQty},
                 {"BoutiqueId", piece->BoutiqueId},
                 {"PriceEscalateFactor", piece->PriceEscalateFactor},
                 {"MaxQtyGemUnlockCost", piece->MaxQtyGemUnlockCost},
                 {"IsHidden", piece->IsHidden}});
    piece->QuestEventId = QuestEventId(record, "Furniture", piece->FurnitureId);
    piece->Create();

    // The first piece of a type sets the entry to its own level, and later ones can only lower it:
    // levels 12, 5 and 9 leave 12, then 5, then 5. Plain indexing would start a new type at 0, and
    // no positive level could ever replace that.
    int& lowest = _minUnlockLevelOfType.try_emplace(type->FurnitureTypeId, piece->UnlockLevel).first->second;
    lowest = std::min(lowest, piece->UnlockLevel);
    _data.Furnitures.Add(piece->FurnitureId, piece);
    // The colours take over the piece's id and resource path, so those must be set by now. A bad
    // colour code throws from here, when Create has already been called for the piece.
    for (int variant = 1; variant <= ColorVariants; ++variant)
        CreateFurnitureColor(record, variant, *piece, type->MetaCategoryId);
}

// Gives a type or throws, so the caller needs no null check. The match is on the display name, as
// FurnitureTypeImporter filed it.
Ptr<DB::FurnitureType> FurnitureImporter::TypeOf(const Record& record)
{
    const std::string displayName = record.Text("FurnitureType");
    if (auto type = _data.FurnitureTypesByDisplayName.ValueOr(displayName))
        return type;
    throw ArgumentError("Parsing failed! furnitureDisplayName = {} is not found", displayName);
}

void FurnitureImporter::CreateFurnitureColor(const Record& record, int variant, const DB::Furniture& furniture,
                                             int metaCategoryId)
{
    // The tags of a variant are the sheet's columns though no line may give it a colour.
    record.Declare(VariantTagHeaders(variant));
    // "#VALUE!" is what a spreadsheet shows for a formula that failed. Like an absent cell, it
    // means that the piece lacks this variant; the caller still tries the next number.
    const OptionalText code = record.Cell(fmt::format("ColorCode{}", variant));
    if (!code || *code == "#VALUE!")
        return;
    // "Sky Blue #87CEEB" gives the name "SkyBlue" and the digits "87CEEB": blanks go first, so
    // colour names are stored without them. A cell without '#', or one that falls into three
    // parts, is refused with an exception.
    const auto parts = Strings::Split(Strings::Replace(*code, " ", ""), '#');
    if (parts.size() != 2)
        throw ArgumentError("Failed to create furniture colors for FurnitureName = {}, FurnitureId = {}, DisplaName = "
                            "{}. Unexpected array length = {}",
                            furniture.FurnitureName, furniture.FurnitureId, furniture.DisplayName, parts.size());
    // Line breaks inside the cell survive the removal of blanks above. At the ends they are
    // trimmed off here, while one in the middle becomes a blank that counts towards the length.
    const std::string digits = Strings::Trim(Strings::Replace(Strings::Replace(parts.back(), "\r", " "), "\n", " "));
    // There is no return here: ReadChannels still runs, and of a longer text it takes the first
    // six characters.
    if (digits.size() != 6)
        _log.Error("FurnitureName = {},Expected an RGB string with a length of 6! rgb = {}", furniture.FurnitureName,
                   digits);

    const auto color = New<DB::FurnitureColor>();
    color->FurnitureId = furniture.FurnitureId;
    color->ColorName = parts.front();
    color->ColorMaterialName = DB::FurnitureColor::FurnitureColorMaterialName(furniture.ResourcePath, color->ColorName);
    color->MetaCategoryId = metaCategoryId;
    ReadChannels(digits, *color, _log);
    // The prefix leads to the columns declared above: for variant 2 these are "C2Color1" to
    // "C2Feature6". The tags have to be in place before Create.
    ReadTags(record, _data, TagCellsOf(*color), fmt::format("FurnitureID: {}", furniture.FurnitureId),
             fmt::format("C{}", variant));
    color->Create();
}

// Depends on all pieces having been read, as only then is the lowest level of a type final. Types
// without a piece have no entry, so they are left as they are and not saved again.
void FurnitureImporter::Finish()
{
    for (const auto& [name, type] : _data.FurnitureTypes) {
        if (_minUnlockLevelOfType.contains(type->FurnitureTypeId)) {
            type->MinUnlockLevel = _minUnlockLevelOfType.at(type->FurnitureTypeId);
            type->Save();
        }
    }
}

void FloorTileImporter::ImportRecord(const Record& record)
{
    const auto tile = New<DB::FloorTile>();
    record.Read({{"FloorTileId", tile->FloorTileId},
                 {"BoutiqueId", tile->BoutiqueId},
                 {"TileOrder", tile->TileOrder},
                 {"DisplayOrder", tile->DisplayOrder},
                 {"DisplayName", tile->DisplayName},
                 {"CoinCost", tile->CoinCost},
                 {"GemCost", tile->GemCost},
                 {"UnlockLevel", tile->UnlockLevel},
                 {"UnlockQuestId", tile->UnlockQuestId},
                 {"ThumbnailId", tile->ThumbnailId}});
    // Only the exact text "1" hides a tile; "yes" or "true" does not.
    tile->IsHidden = record.Text("IsHidden") == "1";
    ReadTags(record, _data, TagCellsOf(*tile), fmt::format("FloorTileId: {}", tile->FloorTileId));
    tile->QuestEventId = QuestEventId(record, "FloorTile", tile->FloorTileId);
    tile->Create();
    _data.FloorTiles.Add(tile->FloorTileId, tile);
}

void WallpaperImporter::ImportRecord(const Record& record)
{
    const auto paper = New<DB::Wallpaper>();
    record.Read({{"WallpaperId", paper->WallpaperId},
                 {"WallpaperName", paper->WallpaperName},
                 {"DisplayName", paper->DisplayName},
                 {"CoinCost", paper->CoinCost},
                 {"GemCost", paper->GemCost},
                 {"UnlockLevel", paper->UnlockLevel},
                 {"UnlockQuestId", paper->UnlockQuestId},
                 {"ResourcePath", paper->ResourcePath}});
    paper->BundleName = paper->StreamingBundleFilename = record.BundleName("ResourcePath");
    record.Read({{"BoutiqueId", paper->BoutiqueId}, {"IsHidden", paper->IsHidden}});
    // Names the wallpaper both for the tag reader and in the guard's message, so it is built after
    // WallpaperId is read.
    const std::string owner = fmt::format("Wallpaper {}", paper->WallpaperId);
    // The second colour and the third feature name what they lack on a line of their own, as they always have.
    const auto named = [this](const TagCell& cell, const std::string& name) {
        if (cell.Header == "Color2")
            _log.Error("color tag didn't have : {}", name);
        else if (cell.Header == "Feature3")
            _log.Error("missing : {}", name);
    };
    _log.Guard([&] { ReadTags(record, _data, TagCellsOf(*paper), owner, {}, named); }, owner + " have Expection",
               LogKind::Info);
    paper->QuestEventId = QuestEventId(record, "Wallpaper", paper->WallpaperId);
    paper->Create();
    _data.Wallpapers.Add(paper->WallpaperId, paper);
}

void MannequinSettingImporter::ImportRecord(const Record& record)
{
    using DB::MannequinSetting;
    const auto rule = New<MannequinSetting>();
    record.Read({{"FurnitureId", rule->FurnitureId}, {"DefinitionId", rule->DefinitionId}});
    // Any text other than "1" gives a black list, and likewise a template below; no value is
    // refused.
    rule->ListType = record.Text("ListType") == "1" ? MannequinSetting::WhiteList : MannequinSetting::BlackList;
    rule->DefinitionType =
        record.Text("DefinitionType") == "1" ? MannequinSetting::Category : MannequinSetting::Template;
    rule->Create();
}

}
