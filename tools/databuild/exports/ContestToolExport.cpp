/*
 * Builds one SQL text from the finished database. Script first reads the base rows into maps keyed
 * by id, then the Collect steps write offers, contest rewards and VIP rewards over them, and Write
 * turns the maps into statements. The Collect steps share the item map and later ones overwrite
 * earlier ones, so their order decides which name, price or level is written. Script is meant to
 * run once per object: the props map is filled but not cleared, and a product id met again there
 * throws.
 */
#include "databuild/exports/ContestToolExport.h"

#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRequirementContent.h"
#include "data/economy/SpecialDealContent.h"
#include "databuild/exports/ServerSql.h"
#include "foundation/sqlite/TableQuery.h"
#include "runtime/Collections.h"
#include "runtime/text/Format.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Korrin::CSVImporters {

namespace {

// Write splits this list for the values and also passes it on as the statement's column list, so
// the two share one order. A name that no step fills, such as creation_datetime, is written empty.
// The offer columns, such as display_name and coin_cost, are not in ItemQuery and come from the
// Collect steps.
constexpr std::string_view ItemColumns =
    "item_id, display_name,vip_level, unlock_level, brand_id, collection_id, deal_id, is_vip_shop_item, "
    "is_vip_bundle_item, is_quest_item, is_award_item, meta_category_id, category_id, is_hidden, coin_cost, gem_cost, "
    "color_tag_id_1, color_tag_id_2, color_tag_id_3, feature_tag_id_1, feature_tag_id_2, "
    "feature_tag_id_3,feature_tag_id_4,feature_tag_id_5, "
    "feature_tag_id_6,app_library_3d_asset_id,app_library_json_asset_id,app_library_3d_template_id,is_active,creation_"
    "datetime, update_datetime";
// meta_category_id is not read from the furniture table: Script copies it from the furniture's
// colors, so a piece without colors has it written empty.
constexpr std::string_view FurnitureColumns =
    "furniture_id, display_name,vip_level, unlock_level, manufacturer_id, collection_id, deal_id, is_vip_bundle_item, "
    "is_quest_item, is_quest_event_item, meta_category_id, furniture_type_id, is_hidden, coin_cost, gem_cost, "
    "boutique_id,furniture_name,is_active,creation_datetime, update_datetime";
constexpr std::string_view FurnitureColorColumns =
    "furniture_color_id, furniture_id, color_tag_id_1, color_tag_id_2, color_tag_id_3, feature_tag_id_1, "
    "feature_tag_id_2, feature_tag_id_3,feature_tag_id_4,feature_tag_id_5, feature_tag_id_6,creation_datetime, "
    "update_datetime";
// meta_category_id and furniture_type_id are not in WallpaperQuery and come from the defaults that
// Script passes.
constexpr std::string_view WallpaperColumns =
    "wallpaper_id, display_name,vip_level, unlock_level, collection_id, deal_id, is_vip_bundle_item, is_quest_item, "
    "is_quest_event_item, meta_category_id, furniture_type_id, is_hidden, coin_cost, gem_cost, color_tag_id_1, "
    "color_tag_id_2, color_tag_id_3, feature_tag_id_1, feature_tag_id_2, "
    "feature_tag_id_3,feature_tag_id_4,feature_tag_id_5, feature_tag_id_6,boutique_id,is_active,creation_datetime, "
    "update_datetime";
constexpr std::string_view PoseColumns = "pose_id,deal_id,unlock_level,coin_cost,gem_cost,name,is_hidden,unlock_quest_"
                                         "id,quest_event_id,creation_datetime,update_datetime";
constexpr std::string_view FloorTileColumns =
    "floor_tile_id, display_name,vip_level, unlock_level, collection_id, deal_id, is_vip_bundle_item, is_quest_item, "
    "is_quest_event_item, meta_category_id, furniture_type_id, is_hidden, coin_cost, gem_cost, color_tag_id_1, "
    "color_tag_id_2, color_tag_id_3, feature_tag_id_1, feature_tag_id_2, "
    "feature_tag_id_3,feature_tag_id_4,feature_tag_id_5, "
    "feature_tag_id_6,boutique_id,thumbnail_id,is_active,creation_datetime, update_datetime";
constexpr std::string_view PropsColumns =
    "product_id, display_name,vip_level, unlock_level, brand_id, collection_id, deal_id, is_vip_shop_item, "
    "is_vip_bundle_item, is_quest_item, is_award_item, meta_category_id, category_id, is_hidden, coin_cost, gem_cost, "
    "color_tag_id_1, color_tag_id_2, color_tag_id_3, feature_tag_id_1, feature_tag_id_2, "
    "feature_tag_id_3,feature_tag_id_4,feature_tag_id_5, feature_tag_id_6,props_id, "
    "item_id,app_library_3d_asset_id,app_library_json_asset_id,is_active,creation_datetime, update_datetime";

// What each kind of row is read with, as the tool's own queries name it.
constexpr std::string_view ItemQuery =
    "item_id,meta_category_id,category_id,brand_id,collection_id,deal_id,is_award_item,color_tag_id_1, color_tag_id_2, "
    "color_tag_id_3, feature_tag_id_1, "
    "feature_tag_id_2,feature_tag_id_3,feature_tag_id_4,feature_tag_id_5,feature_tag_id_6,app_library_3d_asset_id,app_"
    "library_json_asset_id,app_library_3d_template_id";
constexpr std::string_view FurnitureQuery =
    "furniture_id,quest_event_id,display_name,manufacturer_id,collection_id,deal_id,furniture_type_id,coin_cost,gem_"
    "cost,unlock_level,unlock_quest_id,boutique_id,is_hidden,quest_event_id,furniture_name";
constexpr std::string_view WallpaperQuery =
    "wallpaper_id,quest_event_id,display_name,collection_id,deal_id,coin_cost,gem_cost,unlock_level,unlock_quest_id,"
    "boutique_id,is_hidden,color_tag_id_1,color_tag_id_2,color_tag_id_3,feature_tag_id_1, feature_tag_id_2, "
    "feature_tag_id_3, feature_tag_id_4,feature_tag_id_5,feature_tag_id_6";
constexpr std::string_view PoseQuery =
    "pose_id,deal_id,unlock_level,coin_cost,gem_cost,name,is_hidden,unlock_quest_id,quest_event_id";
constexpr std::string_view FloorTileQuery =
    "floor_tile_id,quest_event_id,display_name,collection_id,deal_id,coin_cost,gem_cost,unlock_level,unlock_quest_id,"
    "boutique_id,is_hidden,color_tag_id_1,color_tag_id_2,color_tag_id_3,feature_tag_id_1, feature_tag_id_2, "
    "feature_tag_id_3, feature_tag_id_4,feature_tag_id_5,feature_tag_id_6,thumbnail_id";
// These columns fill the DB::Product objects in CollectProducts, so a product field used there
// needs its column in this list.
constexpr std::string_view ProductQuery = "item_id,name,is_hidden,design_cost,gem_design_cost, unlock_level, "
                                          "min_vip_level, unlock_quest_id, props_id,product_id";
constexpr std::string_view PropsQuery =
    "props_id,meta_category_id,category_id,brand_id,collection_id,deal_id,color_tag_id_1, color_tag_id_2, "
    "color_tag_id_3, feature_tag_id_1, feature_tag_id_2,feature_tag_id_3,feature_tag_id_4,feature_tag_id_5,feature_"
    "tag_id_6";
constexpr std::string_view LookQuery =
    "item_id,name,is_hidden,coin_cost,gem_cost,unlock_level, min_vip_level, unlock_quest_id";
// CollectContestRewards reads these by position, 0 for the reward type up to 3 for the contest id,
// so a changed order here must be followed there.
constexpr std::string_view ContestQuery = "reward_great_type, reward_great_value, reward_item_name, contest_id";
constexpr std::string_view VipQuery = "content_type, unlock_type, unlock_id, special_deal_id";
// The last column is not written with the colors. It is read so that Script can hand it on to the
// furniture.
constexpr std::string_view FurnitureColorQuery =
    "furniture_color_id,furniture_id,color_tag_id_1,color_tag_id_2,color_tag_id_3,feature_tag_id_1, feature_tag_id_2, "
    "feature_tag_id_3, feature_tag_id_4,feature_tag_id_5,feature_tag_id_6,meta_category_id";
// This list is used for reading and again as the column list of the manufacturer statement, so the
// raw rows fit it without any renaming.
constexpr std::string_view MakerQuery = "manufacturer_id, sprite_name, display_name,unlock_level";

std::string SelectSql(std::string_view columns, std::string_view table)
{
    // Both parts go into the text unquoted, so callers pass the constant lists and literal table
    // names, not data.
    return fmt::format("SELECT {} from {} ", columns, table);
}

/// The names of a column list, as views into it.
std::vector<std::string_view> NamesOf(std::string_view columns)
{
    std::vector<std::string_view> names;
    // The start moves one past each comma, and a missing comma counts as the end of the text. For
    // "a, b" the names are "a" and "b", then the start is 5, past the size of 4, and the loop
    // ends. An empty part is kept as an empty name, so positions still match those of the row.
    for (size_t start = 0; start <= columns.size();) {
        const size_t comma = std::min(columns.find(',', start), columns.size());
        std::string_view name = columns.substr(start, comma - start);
        name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
        // For a part of blanks alone, find_last_not_of gives npos and the 1 wraps it to 0, so
        // whatever is left is removed instead of reading out of range.
        name.remove_suffix(name.size() - std::min(name.find_last_not_of(' ') + 1, name.size()));
        names.push_back(name);
        start = comma + 1;
    }
    return names;
}

/// What a product or a look tells of the item that it sells.
void SetOffer(auto& entry, const auto& offer, int coins, int gems)
{
    // These columns are overwritten without a check, so the last offer applied to an item is the
    // one that stays.
    entry["display_name"] = offer.Name;
    entry["is_hidden"] = offer.IsHidden;
    entry["coin_cost"] = coins;
    entry["gem_cost"] = gems;
    entry["unlock_level"] = offer.UnlockLevel;
    entry["vip_level"] = offer.MinVipLevel;
    entry["is_active"] = 1;
    // The flags are only raised here and not lowered. A level of 3 with no quest gives vip_level 3
    // and is_vip_shop_item 1 and leaves is_quest_item as it was, so the caller must have put the
    // zeros there first.
    if (offer.MinVipLevel > 0)
        entry["is_vip_shop_item"] = 1;
    if (offer.UnlockQuestId > 0)
        entry["is_quest_item"] = 1;
}

}

// A missing column is added with an empty value. The name is kept as a view, so it must outlive
// the entry, as literals and the constant lists do. The returned reference lasts only until the
// next column is added, because the list may move when it grows.
SQLite::SqlValue& ContestToolExport::Entry::operator[](std::string_view column)
{
    const auto found = std::ranges::find(_values, column, &Value::first);
    return found != _values.end() ? found->second : _values.emplace_back(column, SQLite::SqlValue()).second;
}

const SQLite::SqlValue& ContestToolExport::Entry::at(std::string_view column) const
{
    if (const SQLite::SqlValue* value = find(column))
        return *value;
    // Used where a column must have been read before: a query that loses such a column stops the
    // export here instead of writing empty values.
    throw KeyError("The entry has no column {}", column);
}

const SQLite::SqlValue* ContestToolExport::Entry::find(std::string_view column) const
{
    const auto found = std::ranges::find(_values, column, &Value::first);
    return found != _values.end() ? &found->second : nullptr;
}

void ContestToolExport::Entry::insert(std::initializer_list<Value> values)
{
    // Values are added one by one, so when a name stands twice in the given list the first one
    // counts too.
    for (const Value& value : values) {
        if (!find(value.first))
            _values.push_back(value);
    }
}

std::string ContestToolExport::Script(const std::vector<BrandImporter::ContestBrand>& brands)
{
    // The zeros are needed because SetOffer only raises flags, and because an item that nothing
    // offers or rewards must still be written as inactive.
    _items = Select(
        "item", ItemQuery,
        {{"vip_level", 0}, {"is_vip_shop_item", 0}, {"is_vip_bundle_item", 0}, {"is_quest_item", 0}, {"is_active", 0}});
    _furniture = SelectDecor("furniture", FurnitureQuery, {});
    // The two decor kinds have fixed categories because their queries do not read these columns.
    // Furniture gets its type from its own row and its category from its colors below.
    _wallpapers = SelectDecor("wallpaper", WallpaperQuery, {{"meta_category_id", 4}, {"furniture_type_id", 10}});
    _floorTiles = SelectDecor("floor_tile", FloorTileQuery, {{"meta_category_id", 4}, {"furniture_type_id", 9}});
    const Entries poses = Select("pose", PoseQuery);
    const Entries colors = Select("furniture_color", FurnitureColorQuery);
    // The colors come in order of their ids, so when the colors of one piece differ in category,
    // the color with the highest id decides. A color whose furniture is unknown is passed over
    // here but still written in its own table.
    for (const auto& [id, color] : colors) {
        if (const auto piece = _furniture.find(color.at("furniture_id").AsInt()); piece != _furniture.end())
            piece->second["meta_category_id"] = color.at("meta_category_id");
    }
    // Looks come after products so that a look's offer replaces a product's for the same item.
    // Contest rewards then replace the display name, and VIP rewards come last so that their level
    // replaces the one from an offer.
    CollectProducts();
    CollectLooks();
    CollectContestRewards();
    CollectVipRewards();

    // Manufacturers and brands need no merging, so their rows go straight to ServerSql without
    // becoming entries.
    const auto makerRows = Mapped(_connection.Query(SelectSql(MakerQuery, "manufacturer")), ServerSql::Row);
    const auto brandRows = Mapped(brands, [](const auto& brand) {
        return ServerSql::Row({brand.BrandId, brand.DisplayName, brand.Classification});
    });

    std::string script = Write("contest_item", ItemColumns, _items);
    script += Write("contest_furniture", FurnitureColumns, _furniture);
    script += Write("contest_furniture_color_feature", FurnitureColorColumns, colors);
    script += Write("contest_wallpaper", WallpaperColumns, _wallpapers);
    script += Write("contest_pose", PoseColumns, poses);
    script += Write("contest_floor_tile", FloorTileColumns, _floorTiles);
    script += "\n" + ServerSql::Replace("contest_brand", "brand_id, display_name, classification", brandRows, SIZE_MAX);
    script += "\n" + ServerSql::Replace("manufacturer", MakerQuery, makerRows, SIZE_MAX);
    script += Write("contest_props", PropsColumns, _props);
    // These two tables are emptied before they are filled, so a requirement that is gone from this
    // database does not stay behind on the server.
    for (const auto* table : {&DB::ContestRequirement::Schema(), &DB::ContestRequirementContent::Schema()})
        script +=
            fmt::format("TRUNCATE TABLE {}; \n{}", table->TableName(), ServerSql::ReplaceTable(_connection, *table));
    return script;
}

ContestToolExport::Entries ContestToolExport::Select(std::string_view table, std::string_view columns,
                                                     const Entry& defaults)
{
    // The names are matched to the row's values by position, which holds because the same list
    // makes the SELECT.
    const auto names = NamesOf(columns);
    Entries entries;
    for (auto& row : _connection.Query(SelectSql(columns, table))) {
        // A new entry starts as a copy of the defaults, and the columns read below then overwrite
        // any default of the same name.
        const auto [added, isNew] = entries.try_emplace(row.front().AsInt(), defaults);
        // A key met twice would mix two rows into one entry, so the export stops instead.
        if (!isNew)
            throw KeyError("The table {} has the key {} twice", table, added->first);
        Entry& entry = added->second;
        for (size_t i = 0; i < names.size(); ++i)
            entry[names.at(i)] = std::move(row.at(i));
    }
    return entries;
}

ContestToolExport::Entries ContestToolExport::SelectDecor(std::string_view table, std::string_view columns,
                                                          const Entry& defaults)
{
    Entries entries = Select(table, columns, defaults);
    for (auto& [id, entry] : entries) {
        // insert leaves columns that are already there, so a value that was read or given as a
        // default wins over these. An unlock_quest_id of 12 makes is_quest_item true, and a
        // quest_event_id of 0 makes is_quest_event_item false. Both ids must be in the query, or
        // at throws. Decor counts as active without needing an offer, unlike items.
        entry.insert({{"vip_level", 0},
                      {"is_vip_bundle_item", 0},
                      {"is_active", 1},
                      {"is_quest_item", entry.at("unlock_quest_id").AsInt() > 0},
                      {"is_quest_event_item", entry.at("quest_event_id").AsInt() > 0}});
    }
    return entries;
}

void ContestToolExport::CollectProducts()
{
    Entries props = Select("props", PropsQuery);
    // Only what an offer tells: reading whole rows costs more than the rest of the export.
    _connection.DeferredQuery<DB::Product>(
        SelectSql(ProductQuery, "product"), {}, [&](const Ptr<DB::Product>& product) {
            // The end iterator stands both for a product without an item id and for an id that the
            // item table does not have. The steps below test for it before they touch the item.
            const auto item = product->ItemId > 0 ? _items.find(product->ItemId) : _items.end();
            // A product without props only describes its item. When that item is unknown, there is
            // nothing to write and the product is dropped.
            if (product->PropsId < 1) {
                if (item != _items.end())
                    SetOffer(item->second, *product, product->DesignCost, product->GemDesignCost);
                return;
            }

            // The props row is copied, so several products can share one props id and still differ
            // in name and price. The entries are keyed by product id. A props id without a row
            // gives an empty entry, and its tag and category columns are then written empty.
            const auto [added, isNew] = _props.try_emplace(product->ProductId, props[product->PropsId]);
            if (!isNew)
                throw KeyError("The table product has the key {} twice", product->ProductId);
            Entry& entry = added->second;
            // The flags must stand at 0 before SetOffer raises any of them. props_id is normally
            // there from the props row already and is then kept.
            entry.insert({{"product_id", product->ProductId},
                          {"props_id", product->PropsId},
                          {"item_id", product->ItemId},
                          {"is_vip_shop_item", 0},
                          {"is_vip_bundle_item", 0},
                          {"is_quest_item", 0},
                          {"is_award_item", 0}});
            SetOffer(entry, *product, product->DesignCost, product->GemDesignCost);
            // The props table is not asked for these assets: they are taken from the product's
            // item, or are 0 without one.
            for (const std::string_view column : {"app_library_3d_asset_id", "app_library_json_asset_id"})
                entry[column] = item != _items.end() ? item->second.at(column) : 0;
            // The item of a props product is what the product says of it, flags that were set before included.
            if (item != _items.end())
                for (const std::string_view column :
                     {"display_name", "is_hidden", "unlock_level", "vip_level", "is_vip_bundle_item",
                      "is_vip_shop_item", "is_quest_item", "gem_cost", "coin_cost", "is_active"})
                    item->second[column] = entry.at(column);
        });
}

void ContestToolExport::CollectLooks()
{
    for (const auto& look : _connection.Query<DB::YouCustomization>(SelectSql(LookQuery, "you_customization"))) {
        // Looks for items outside the item table are skipped, since at would throw for them.
        if (_items.contains(look->ItemId))
            SetOffer(_items.at(look->ItemId), *look, look->CoinCost, look->GemCost);
    }
}

void ContestToolExport::CollectContestRewards()
{
    // A contest whose reward cannot be read ends this step alone: the rest of the catalogue is still written, and the
    // build fails all the same.
    const auto contests = _connection.Query(SelectSql(ContestQuery, "contest"));
    // Declared outside the try so that the handler can still name the contest that failed.
    std::string contestId;
    try {
        for (const SQLite::SqlValues& contest : contests) {
            // Set before anything of the reward is parsed, so that the log names the right
            // contest.
            contestId = contest.at(3).AsText();
            if (contest.at(0).AsText() != "item")
                continue;
            // The reward value is text and is parsed only for rewards of type item, so other kinds
            // may hold text that is no number. A failure here leaves the rewards already applied
            // in place and skips the contests after it.
            if (const auto item = _items.find(ParseInt(contest.at(1).AsText())); item != _items.end()) {
                // The contest's own name for the reward replaces the one from a product or look.
                // The item becomes active even when nothing sells it.
                item->second["display_name"] = contest.at(2);
                item->second["is_active"] = 1;
            }
        }
    } catch (const std::exception& error) {
        _log.Error("contest at {} have error", contestId);
        _log.Exception(error);
    }
}

void ContestToolExport::CollectVipRewards()
{
    // The keys are the unlock types as the rows spell them. The maps are held by pointer, so the
    // changes below reach the members that Script writes.
    const std::map<std::string, Entries*> kinds{
        {"item", &_items}, {"furniture", &_furniture}, {"wallpaper", &_wallpapers}, {"floor_tile", &_floorTiles}};
    for (const auto& content : _connection.Query<DB::SpecialDealContent>(SelectSql(VipQuery, "special_deal_content"))) {
        // The kind is tested before at is called with it, so an unlock type outside the map is
        // skipped and does not throw. An id without a row is skipped too.
        if (content->ContentTypeName != "vip" || !kinds.contains(content->UnlockType) ||
            !kinds.at(content->UnlockType)->contains(content->UnlockId))
            continue;
        Entry& entry = kinds.at(content->UnlockType)->at(content->UnlockId);
        // The VIP level is the row's deal id and replaces the level that an offer gave. When
        // several rows name the same thing, the last one read stays.
        entry["vip_level"] = content->ContentDealId;
        entry["is_vip_bundle_item"] = 1;
        entry["is_active"] = 1;
    }
}

std::string ContestToolExport::Write(std::string_view table, std::string_view columns, const Entries& entries)
{
    const auto names = Strings::SplitAny(columns, ", ", Strings::Empty::Remove);
    const SQLite::SqlValue none;
    // The row callback ignores its index and moves this iterator instead, so it relies on being
    // called once per entry and in order. The count passed below is the size of the same map.
    auto next = entries.begin();
    const auto appendRow = [&](size_t, std::string& text) {
        const Entry& entry = (next++)->second;
        text += '(';
        for (size_t i = 0; i < names.size(); ++i) {
            if (i > 0)
                text += ',';
            // find is used rather than at because a missing column is allowed here: it is written
            // as an empty value, so the row keeps as many values as the list has names.
            const SQLite::SqlValue* value = entry.find(names[i]);
            ServerSql::AppendQuoted(text, value ? *value : none);
        }
        text += ')';
    };
    return ServerSql::Replace(table, columns, entries.size(), appendRow, ServerSql::RowsPerStatement, "\n");
}

}
