/*
 * Turns the lines of three sheets into product behaviours, products and looks, and tags the item
 * and props rows that products and looks point at. Those rows are shared through _data, so
 * furniture types, items and props must have been imported first, and a product and a look may
 * both write to the same item. Behaviours and looks are created here, while products are only
 * gathered, in Products or UnlistedProducts, for a later pass. The tags of one row are written all
 * or not at all, and guards confine a failure to the line or item that caused it.
 */
#include "databuild/importers/ProductImporters.h"

#include "data/boutique/FurnitureType.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/ProductBehaviour.h"
#include "data/catalogue/Props.h"
#include "data/catalogue/YouCustomization.h"
#include "databuild/TagCells.h"
#include "runtime/Numbers.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"

namespace Korrin::CSVImporters {

namespace {

// These vectors are read without a fallback argument, unlike the spawn vectors of a behaviour.
// Validate runs before this and logs which of the four cells are absent.
void ReadPlacement(const Record& record, DB::Product& product)
{
    record.ReadVector("AssetOffset", product.OffsetX, product.OffsetY, product.OffsetZ);
    record.ReadVector("AssetRotation", product.RotationX, product.RotationY, product.RotationZ);
    record.ReadVector("AssetCloseupOffset", product.CloseUpOffsetX, product.CloseUpOffsetY, product.CloseUpOffsetZ);
    record.ReadVector("AssetCloseupRotation", product.CloseUpRotationX, product.CloseUpRotationY,
                      product.CloseUpRotationZ);
}

void ReadTerms(const Record& record, DB::Product& product)
{
    // In the sheet's order, so that a line's first bad cell is the one told.
    record.Read({{"MinVIPLevel", product.MinVipLevel},
                 {"UnlockLevel", product.UnlockLevel},
                 {"OrderTime", product.OrderTime},
                 {"SellPricePerPiece", product.SellPricePerPiece},
                 {"OrderCostInt", product.OrderCost}});
    // The sheet counts by the minute and the row by the hour. Multiplying before rounding keeps
    // the fraction: 0.25 a minute becomes 15 an hour, where rounding first would give 0.
    product.CustomersPerHour = RoundToEven(record.Float("CustomersPerMinute") * 60);
    record.Read({{"CleanUpCoin", product.CleanUpCoinGain},
                 {"CleanUpXp", product.CleanUpXpGain},
                 {"OrderXp", product.OrderXpGain},
                 {"Quantity", product.Quantity},
                 {"GemOrderCost", product.GemOrderCost},
                 {"BoutiqueId", product.BoutiqueId},
                 {"CoinDesignCost", product.DesignCost},
                 {"GemDesignCost", product.GemDesignCost},
                 {"IsHidden", product.IsHidden}});
    // An exact match: "yes" or "1" in this cell counts as no.
    product.IsVideoAdsItem = record.Required("IsVideoAdsItem") == "Yes";
    record.Read({{"DailyLimitedTime", product.DailyLimitedDate}});
    if (const DateTime expiry = record.Date("Expiry"); expiry != DateTime() && expiry < Clock::Now())
        product.Expiry = expiry;
}

/// A tag that the sheets lack leaves the row as it was, not tagged by the cells before it.
template <class Row>
void ReadAllTagsOrNone(const Record& record, const ImportedData& data, Row& row, std::string_view owner,
                       const std::function<void(const TagCell&, const std::string&)>& onUnknown = {})
{
    // Each cell's Field refers to a column of the row itself, so writing through this const array
    // changes the row. That is what makes both the reading and the undoing below work.
    const std::array<TagCell, 9> cells = TagCellsOf(row);
    std::array<int, 9> before{};
    std::ranges::transform(cells, before.begin(), [](const TagCell& cell) { return cell.Field; });
    try {
        ReadTags(record, data, cells, owner, {}, onUnknown);
    } catch (...) {
        // Puts back all nine values, including those of cells not yet reached, for which this
        // changes nothing. If the third tag fails, the first two return to what an earlier line
        // had left there.
        for (size_t cell = 0; cell < cells.size(); ++cell)
            cells.at(cell).Field = before.at(cell);
        // The caller still has to learn of the failure: a product goes to the unlisted ones
        // because of it, and a purpose is not read.
        throw;
    }
}

void ReadPurpose(const Record& record, DB::Item& item)
{
    // Several lines can lead to the same item, so the flag is only ever raised here. One
    // "Limited-Edition" line is enough, and a later line with another purpose does not clear it.
    item.IsLimitedBrandItem |= record.Text("Purpose") == "Limited-Edition";
}

}

void ProductBehaviourImporter::ImportRecord(const Record& record)
{
    const auto row = New<DB::ProductBehaviour>();
    record.Read({{"ProductBehaviourId", row->ProductBehaviourId},
                 {"BehaviourName", row->BehaviourName},
                 {"SoldFurnitureType1", row->SoldFurnitureType1},
                 {"SoldFurnitureType2", row->SoldFurnitureType2},
                 {"TryFurnitureType", row->TryFurnitureType},
                 {"TryBehaviour", row->TryBehaviour},
                 {"PickUpAnimation", row->PickUpAnimation},
                 {"PickUpEquipProps", row->PickUpEquipProps},
                 {"HoldAnimation", row->HoldAnimation},
                 {"SpawnPropsType", row->SpawnPropsType},
                 {"SpawnLocator", row->SpawnLocator}});

    // An absent cell names no kind of furniture, not one whose name is written as an empty text.
    const auto typeId = [&](std::string_view header) {
        // Both an absent cell and a name missing from FurnitureTypes give id 0, without a log
        // line. The text columns read above keep the sheet's name either way.
        const OptionalText name = record.Cell(header);
        const auto type = name ? _data.FurnitureTypes.ValueOr(*name) : nullptr;
        return type ? type->FurnitureTypeId : 0;
    };
    row->SoldFurnitureTypeId1 = typeId("SoldFurnitureType1");
    row->SoldFurnitureTypeId2 = typeId("SoldFurnitureType2");
    row->TryFurnitureTypeId = typeId("TryFurnitureType");
    // One cell drives two flags: "item" in any case sets the first, "props" the second, and any
    // other text leaves both false. They can never both be true.
    row->IsSpawnProduct = Strings::EqualsIgnoreCase(record.Text("IsSpawnProduct"), "Item");
    row->IsSpawnProps = Strings::EqualsIgnoreCase(record.Text("IsSpawnProduct"), "Props");

    // The neutral values for a spawned model: no shift and no turn, but a scale of one, since a
    // scale of zero would shrink it to nothing.
    const Vector3 zero{0, 0, 0};
    const Vector3 one{1, 1, 1};
    record.ReadVector("SpawnOffset", row->SpawnOffsetX, row->SpawnOffsetY, row->SpawnOffsetZ, zero);
    record.ReadVector("SpawnRotationOffset", row->SpawnRotationOffsetX, row->SpawnRotationOffsetY,
                      row->SpawnRotationOffsetZ, zero);
    record.ReadVector("SpawnScale", row->SpawnScaleX, row->SpawnScaleY, row->SpawnScaleZ, one);
    record.ReadVector("OnFurnitureScale", row->OnFurnitureScaleX, row->OnFurnitureScaleY, row->OnFurnitureScaleZ, one);
    row->Create();
}

void AssetImporter::ImportRecord(const Record& record)
{
    // The message is built before the import starts, for good lines too, so it uses the cells'
    // text and nothing from the product, which does not exist yet.
    _log.Guard([&] { ImportProduct(record); }, fmt::format("Product import have exception ProductId: {} \n Expiry:{}",
                                                           record.Text("ProductId"), record.Text("Expiry")));
}

// A product ends in one of three ways. A line that fails before its tags are read leaves nothing
// behind; one that fails at its tags goes to UnlistedProducts; any other goes to Products, where
// later sheets can find it.
void AssetImporter::ImportProduct(const Record& record)
{
    Validate(record);
    // Each product is on one line: the sheet's rules have stopped the build at a repeated id.
    const auto product = New<DB::Product>();
    ReadPlacement(record, *product);
    record.Read({{"ProductId", product->ProductId},
                 {"BrandId", product->BrandId},
                 {"ItemId", product->ItemId},
                 {"PropsId", product->PropsId},
                 {"ProductBehaviourId", product->ProductBehaviourId}});

    const std::string idText = record.Text("ProductId");
    const std::string name = record.Text("ItemName");
    // Claim may hand back a different name from the one asked for, and that is the sign of a
    // duplicate. The product keeps the claimed name, while the log shows the sheet's.
    product->Name = _names.Claim(name);
    if (product->Name != name)
        _log.Error("Duplicated ItemName {} for product {}", name, idText);
    ReadTerms(record, *product);
    // Must follow the reading of ProductId, which is passed along to identify the product.
    product->QuestEventId = QuestEventId(record, "Product", product->ProductId);

    // Stored by the linking passes, which give it its category. A line that fails at its tags keeps its product,
    // which the later sheets then do not find.
    try {
        SetupTagging(record, *product);
    } catch (...) {
        // The rethrow skips the try_emplace below, so a product is never in both collections.
        _data.UnlistedProducts.push_back(product);
        throw;
    }
    _data.Products.try_emplace(product->ProductId, product);
}

// Logs and nothing more: a line with complaints is still imported, and the real reads that follow
// decide whether it fails. One line can therefore yield several complaints.
void AssetImporter::Validate(const Record& record)
{
    struct Check {
        const char* Header;
        const char* Complaint;
        // Excuses a missing cell, not a malformed one.
        bool MayBeAbsent = false;
    };
    constexpr Check checks[] = {{"ProductId", " ProductId is not int"},
                                {"BrandId", " BrandId is not int"},
                                {"ItemId", " ItemId is not int", true},
                                {"PropsId", " PropsId is not int", true},
                                {"UnlockLevel", " UnlockLevel is not int"},
                                {"OrderTime", " OrderTime is not int"},
                                {"Quantity", " Quantity is not int"},
                                {"CleanUpCoin", " CleanUpCoinGain is not int"},
                                {"CleanUpXp", " CleanUpXpGain is not int", true},
                                {"OrderCostInt", " OrderCostInt is not int"},
                                {"OrderXp", " OrderXp is not int: "}};
    constexpr Check vectors[] = {{"AssetOffset", " AssetOffset: null"},
                                 {"AssetRotation", " AssetRotation: null"},
                                 {"AssetCloseupOffset", " AssetCloseUpOffset: null"},
                                 {"AssetCloseupRotation", " AssetCloseUpRotation: null"}};

    for (const Check& check : checks) {
        // PlainInt is tested for having a value, so a cell of 0 passes. An absent ItemId is let
        // through, an absent BrandId is logged, and an ItemId of "abc" is logged although the cell
        // may be absent.
        if (!record.PlainInt(check.Header) && (record.Cell(check.Header) || !check.MayBeAbsent))
            Log::Info("{}{}{}", record.Text("ItemName"), check.Complaint, record.Text(check.Header));
    }
    for (const Check& check : vectors) {
        // Only presence is checked for vectors; a cell with the wrong shape draws no complaint
        // here.
        if (!record.Cell(check.Header))
            Log::Info("{}{}", record.Text("ItemName"), check.Complaint);
    }
}

// Tags the row behind the product, not the product itself, which is why the product can be const.
// ItemId wins when both ids are positive, and a product with neither is left alone without a
// message.
void AssetImporter::SetupTagging(const Record& record, const DB::Product& product)
{
    const std::string idText = record.Text("ProductId");
    const std::string owner = fmt::format("ProductId: {}", idText);
    if (product.ItemId > 0) {
        const auto item = _data.Items.ValueOr(record.Int("ItemId"));
        // An unknown item is logged and returned from normally, not thrown, so the product still
        // gets into Products. The props branch does the same.
        if (!item)
            return _log.Harmless("Product {} uses not defined Item {}", idText, product.ItemId);
        ReadAllTagsOrNone(record, _data, *item, owner);
        ReadPurpose(record, *item);
    } else if (product.PropsId > 0) {
        const auto props = _data.Props.ValueOr(record.Int("PropsId"));
        if (!props)
            return _log.Harmless("Product {} uses not defined Props {}", idText, product.PropsId);
        ReadAllTagsOrNone(record, _data, *props, owner);
    }
}

void YouCustomizationImporter::ImportRecord(const Record& record)
{
    const auto look = New<DB::YouCustomization>();
    // Found before anything else is read, and may be 0 when no item matches. The look is still
    // created with that 0, and its tagging is left to fail or succeed under the guard below.
    look->ItemId = FindItemId(record);
    const std::string name = record.Required("Name");
    look->Name = _names.Claim(name);
    if (look->Name != name)
        _log.Error("name contain!!! {}", name);
    // Of two bad cells the one told is the first that making the look reads; its expiry comes after the row.
    record.Read({{"YouCustomizationId", look->YouCustomizationId},
                 {"MinVIPLevel", look->MinVipLevel},
                 {"UnlockLevel", look->UnlockLevel},
                 {"CoinCost", look->CoinCost},
                 {"GemCost", look->GemCost},
                 {"IsHidden", look->IsHidden}});
    look->IsVideoAdsItem = record.Required("IsVideoAdsItem") == "Yes";
    record.Read({{"TattooUILabel", look->TattooUILabel},
                 {"DailyLimitedTime", look->DailyLimitedDate},
                 {"BrandId", look->BrandId},
                 {"Expiry", look->Expiry}});
    look->QuestEventId = QuestEventId(record, "YouCustomization", look->YouCustomizationId);
    look->Create();

    // Runs after Create and under its own guard, so trouble with the tags does not cost the look,
    // which is added to the lookup afterwards.
    _log.Guard([&] { TagItems(record, *look); },
               fmt::format("Item id: {} AssetId:{} JsonId:{} have Exception", look->ItemId, record.Text("AssetId"),
                           record.Text("JsonId")));
    _data.YouCustomizations.Add(look->YouCustomizationId, look);
}

// Resolves the look's item from AssetId or, where that cell is absent, from JsonId. A present
// AssetId settles the matter even if it matches nothing: the result is then 0 and JsonId is not
// tried.
int YouCustomizationImporter::FindItemId(const Record& record)
{
    const std::string lookId = record.Text("YouCustomizationId");
    // Catches two cells that are present but empty. Two absent cells do not equal an empty text
    // and are reported at the end instead.
    if (record.Cell("AssetId") == "" && record.Cell("JsonId") == "")
        _log.Error("Invalid AssetId or JsonId in YouCustomizationId = {}", lookId);
    if (record.Cell("AssetId")) {
        const int assetId = record.Int("AssetId");
        // Of several items with one asset the first stands for the look: if items 31 and 32 share
        // asset 7, the look gets 31. TagItems reaches 32 later through the same asset.
        return assetId < 1 || _data.ItemsSharing(assetId).empty() ? 0 : _data.ItemsSharing(assetId).front()->ItemId;
    }
    if (record.Cell("JsonId")) {
        const auto found = _data.ItemIdOfJsonAsset.find(record.Int("JsonId"));
        return found == _data.ItemIdOfJsonAsset.end() ? 0 : found->second;
    }
    _log.Error("record.AssetId =  record.JsonId = <-record.YouCustomizationId:{}", lookId);
    return 0;
}

// Widens from the look's one item to all that share its 3D asset. An item without such an asset is
// tagged alone, so that items with asset id 0 are not taken for a group.
void YouCustomizationImporter::TagItems(const Record& record, const DB::YouCustomization& look)
{
    const auto own = _data.Items.at(look.ItemId);
    // The conditional yields a temporary vector, which the range-for keeps alive for the whole
    // loop.
    for (const auto& item :
         own->AppLibrary3DAssetId > 0 ? _data.ItemsSharing(own->AppLibrary3DAssetId) : std::vector{own}) {
        SetupTagging(record, *item);
        // The first look to reach an item stays recorded. If look 5 and then look 9 reach item 31,
        // the warning names 9 and 5, the map keeps 5, and the tags have by then been read from the
        // line of look 9.
        if (const auto [first, isNew] = _lookOfItem.try_emplace(item->ItemId, look.YouCustomizationId); !isNew)
            _log.Warning("You Customization Duplicate ItemId [{}] found, YouCustomizationIds: {} and {}", item->ItemId,
                         look.YouCustomizationId, first->second);
    }
}

void YouCustomizationImporter::SetupTagging(const Record& record, DB::Item& item)
{
    // A guard for each item, inside the one around the whole look, so that a failure on one item
    // does not keep the others of its asset from being tagged.
    _log.Guard(
        [&] {
            // A feature that the sheets lack is named on a line of its own, as it always has been.
            const auto named = [&](const TagCell& cell, const std::string& name) {
                // Colours are passed over here. The colon is put in for Feature1 alone: an unknown
                // "Lace" reads "tag:Lace" there and "tagLace" in any other feature column.
                if (!cell.IsColor())
                    _log.Error("item id :{}, tag{}{}", item.ItemId, cell.Header == "Feature1" ? ":" : "", name);
            };
            ReadAllTagsOrNone(record, _data, item, fmt::format("item id :{}", item.ItemId), named);
            // Reached only when all tags were read; a line with a bad tag does not mark the item
            // as limited either.
            ReadPurpose(record, item);
        },
        fmt::format("YouCustomizationId {} have Exception", record.Text("YouCustomizationId")));
}

}
