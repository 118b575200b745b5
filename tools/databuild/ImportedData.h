#pragma once

#include "data/Rows.h"
#include "runtime/OrderedMap.h"
#include "runtime/Ptr.h"

#include <map>
#include <set>

namespace SQLite {
class ISQLiteConnection;
}

namespace Korrin::CSVImporters {

template <class Row> using RowsById = OrderedMap<int, Ptr<Row>>;
using IdsByName = OrderedMap<std::string, int>;
using LayersById = std::map<int, std::vector<int>>;

/// What the importers leave for later importers and for the linking passes. The rows here are the very objects that
/// were stored, so whoever changes one changes it for all.
struct ImportedData {
    Ptr<SQLite::ISQLiteConnection> Connection;

    IdsByName ColorTags;
    IdsByName FeatureTags;
    IdsByName MetaCategories;
    IdsByName QuestEvents;

    /// Many sheets change items and props, so they are stored just once, by the linking passes: until then the
    /// tables hold none of them, and saving one writes nothing.
    RowsById<DB::Item> Items;
    RowsById<DB::Props> Props;
    /// In sheet order, under 0 too.
    std::map<int, std::vector<Ptr<DB::Item>>> ItemsOf3DAsset;
    std::map<int, int> ItemIdOfJsonAsset;

    /// Stored by the linking passes too.
    RowsById<DB::Product> Products;
    /// Products whose line failed at its tags: stored like the others, but found by no later sheet.
    std::vector<Ptr<DB::Product>> UnlistedProducts;
    RowsById<DB::YouCustomization> YouCustomizations;
    RowsById<DB::Pose> Poses;
    RowsById<DB::Expression> Expressions;

    OrderedMap<std::string, Ptr<DB::FurnitureType>> FurnitureTypes;
    OrderedMap<std::string, Ptr<DB::FurnitureType>> FurnitureTypesByDisplayName;
    RowsById<DB::Furniture> Furnitures;
    RowsById<DB::Wallpaper> Wallpapers;
    RowsById<DB::FloorTile> FloorTiles;

    RowsById<DB::Character> Characters;
    RowsById<DB::Occasions> Occasions;
    std::set<int> SlideBGIds;
    IdsByName Slideshows;
    OrderedMap<std::string, Ptr<DB::Task>> Tasks;
    RowsById<DB::Quest> Quests;

    OrderedMap<int, int> ItemCountOfChicChoice;
    RowsById<DB::SpecialDeal> Deals;

    LayersById TextureLayers;
    LayersById TemplateLayers;
    std::map<int, int> RenderQueueOfLayer;

    /// Empty for an asset that no item uses.
    const std::vector<Ptr<DB::Item>>& ItemsSharing(int assetId) const;
    /// The first chic choice that is sold through the deal, or 0.
    int ChicChoiceOfDeal(int dealId) const;
};

}
