/*
 * Builds the name lookups once from the database tables and the imported data, then answers names
 * with ids. Each lookup carries a word for its error text, and that word also decides whether an
 * unknown name throws or quietly gives 0. FindSource works on top of four of the quiet lookups to
 * tell which kind of thing a name belongs to.
 */
#include "databuild/importers/RequirementNames.h"

#include "data/boutique/Boutique.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureType.h"
#include "data/boutique/Manufacturer.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/Contest.h"
#include "data/economy/MysterySet.h"
#include "data/economy/SpecialDeal.h"
#include "foundation/sqlite/TableQuery.h"
#include "runtime/Log.h"

namespace Korrin::CSVImporters {

namespace {

template <class Row> IdsByName Index(const std::vector<Ptr<Row>>& rows, std::string Row::* name, int Row::* id)
{
    IdsByName ids;
    for (const auto& row : rows) {
        // The insertion fails when the name is there already, so of two rows named alike the error
        // gives the id of the later one. An empty name is refused before it is inserted.
        if (((*row).*name).empty() || !ids.try_emplace((*row).*name, (*row).*id).second)
            throw KeyError("The name \"{}\" of {} {} is empty or repeated", (*row).*name, Row::Schema().TableName(),
                           (*row).*id);
    }
    return ids;
}

}

RequirementNames::RequirementNames(const ImportedData& data)
{
    // Row is deduced from the id member alone. The name member is then converted to it, so it may
    // also be declared in a base class of the row.
    const auto table = [&]<class Row>(std::type_identity_t<std::string Row::*> name, int Row::* id) {
        return Index(data.Connection->Table<Row>().ToList(), name, id);
    };
    // In the order in which a repeated name is told.
    Brands = {"", table(&DB::Brand::DisplayName, &DB::Brand::BrandId)};
    // The empty first text keeps these lookups from throwing. FindSource relies on that for a name
    // that none of them has.
    Deals = {"", table(&DB::SpecialDeal::DealName, &DB::SpecialDeal::SpecialDealId)};
    Collections = {"", table(&DB::MysterySet::DisplayName, &DB::MysterySet::MysterySetId)};
    Manufacturers = {"", table(&DB::Manufacturer::DisplayName, &DB::Manufacturer::ManufacturerId)};
    FurnitureTypes = {"FurnitureType", table(&DB::FurnitureType::DisplayName, &DB::FurnitureType::FurnitureTypeId)};
    Categories = {"Category", table(&DB::Category::DisplayName, &DB::Category::CategoryId)};
    // Every product that the table will hold, those that no other sheet finds too.
    std::vector<Ptr<DB::Product>> products = data.Products.Values();
    // Both lists are indexed together, so a name shared between a listed and an unlisted product
    // throws as well.
    products.insert(products.end(), data.UnlistedProducts.begin(), data.UnlistedProducts.end());
    Items = {"Product", Index(products, &DB::Product::Name, &DB::Product::ItemId)};
    // An existing name keeps its id: if a product and a look are both called "Gown", with ids 5
    // and 8, the lookup stays at 5.
    for (const auto& [name, itemId] : table(&DB::YouCustomization::Name, &DB::YouCustomization::ItemId))
        Items.Ids.try_emplace(name, itemId);
    Poses = {"Pose", table(&DB::Pose::Name, &DB::Pose::PoseId)};
    Expressions = {"ExpressionId", table(&DB::Expression::Name, &DB::Expression::ExpressionId)};
    // Contests may share a reward, so these names skip the check for repeats and the first contest
    // wins.
    for (const auto& contest : data.Connection->Table<DB::Contest>().ToList())
        Items.Ids.try_emplace(contest->RewardItemName, contest->RewardGreatValue);
    MetaCategories = {"MetaCategory", data.MetaCategories};
    Colors = {"Color Tag", data.ColorTags};
    // An unknown feature gives 0, and a requirement then simply gets no condition for it.
    Features = {"", data.FeatureTags};
    Furnitures = {"Furniture", table(&DB::Furniture::DisplayName, &DB::Furniture::FurnitureId)};
    Wallpapers = {"Wallpaper", table(&DB::Wallpaper::DisplayName, &DB::Wallpaper::WallpaperId)};
    FloorTiles = {"FloorTile", table(&DB::FloorTile::DisplayName, &DB::FloorTile::FloorTileId)};
    Boutiques = {"Boutique", table(&DB::Boutique::BoutiqueName, &DB::Boutique::BoutiqueId)};
}

int RequirementNames::Lookup::operator()(const OptionalText& name) const
{
    if (name && !Kind.empty() && !Ids.contains(*name))
        throw KeyError("{} Not Found: {}", Kind, name);
    return name ? Ids.ValueOr(*name) : 0;
}

RequirementNames::Source RequirementNames::FindSource(const OptionalText& name, bool brandsAllowed) const
{
    if (name.IsAbsentOrEmpty())
        return {};
    // The order settles names that exist in several tables: one that is both a deal and a brand
    // gives only the deal id.
    if (Collections.Ids.contains(*name))
        return {.CollectionId = Collections(name)};
    if (Deals.Ids.contains(*name))
        return {.DealId = Deals(name)};
    if (brandsAllowed && Brands.Ids.contains(*name))
        return {.BrandId = Brands(name)};
    // A name found nowhere is logged and gives 0 in all three ids, so the import goes on without a
    // source. A manufacturer's id travels in BrandId, just like a brand's.
    if (!Manufacturers.Ids.contains(*name))
        Log::Info("{}", name);
    return {.BrandId = Manufacturers(name)};
}

}
