/*
 * Answers lookups in the catalogue: items, products, looks, poses, categories, brands and the
 * like. Tables are read into lists and maps held in _state, and narrower views, such as VIP only,
 * by item, by brand or by category, are derived from those and held beside them. Items tie much of
 * it together: products and looks point to them by ItemId, and a look's category or an ordinary
 * product's brand is found through its item. An unknown id gives null in the single-row lookups,
 * so callers have to test the result.
 */
#include "player/UserDataService.State.h"

#include "data/boutique/Manufacturer.h"
#include "data/catalogue/Animation.h"
#include "data/catalogue/AppLibrary3DLayerConflict.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/MetaCategory.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/ProductBehaviour.h"
#include "data/catalogue/Props.h"
#include "data/catalogue/YouCustomization.h"
#include "data/user/UserCharacterWornItem.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserSlot.h"
#include "player/GameServices.h"
#include "runtime/ObservableList.h"

namespace {

// The result is keyed by ItemId whatever the key of the map passed in. Rows with a MinVipLevel of
// 0 stay out.
template <class Row> RowMap<Row> VipOnlyByItem(const RowMap<Row>& rows)
{
    return MapRows(Filter(rows.Values(), [](const auto& row) { return row->MinVipLevel > 0; }), &Row::ItemId);
}

// The result has two parts: first the products whose item is of the brand, sorted by item id, then
// those that name the brand themselves, magazines before beauty. The sort comes before the
// appends, so the second part always stays at the end.
RowList<DB::Product> CollectProductsOfBrand(UserDataService& service, int brandId)
{
    const auto all = service.ProductList().Values();
    auto products = Filter(all, [&](const auto& product) {
        const auto item = service.GetItem(product->ItemId);
        return item && item->BrandId == brandId;
    });
    SortBy(products, &DB::Product::ItemId);

    // Magazines and cosmetics have no item to carry their brand.
    const auto appendCategories = [&](int first, int last) {
        Append(products, Filter(all, [&](const auto& product) {
                   return product->BrandId == brandId && product->CategoryId >= first && product->CategoryId <= last;
               }));
    };
    appendCategories(DB::Category::Magazines, DB::Category::Magazines);
    const auto beauty = Filter(service.CategoryList().Keys(), [&](int id) {
        return service.GetCategory(id)->UITabGroupEnum() == DB::CategoryUITabGroupEnum::BEAUTY;
    });
    // Both ends count, and so do the ids between them: beauty categories 40, 42 and 45 would take
    // in category 43 as well. The test is needed because the minimum and maximum of an empty range
    // are undefined.
    if (!beauty.empty())
        appendCategories(std::ranges::min(beauty), std::ranges::max(beauty));
    return products;
}

}

const RowMap<DB::Item>& UserDataService::ItemList()
{
    // A failed read is logged and answered with an empty map, so GetItem gives null instead of
    // throwing. Exceptions other than Error still reach the caller.
    try {
        return _state->All("DB-ItemList", _state->Items, &DB::Item::ItemId);
    } catch (const Error& error) {
        Log::Exception(error);
        // Static because the method returns a reference, which has to outlive the call.
        static const RowMap<DB::Item> None;
        return None;
    }
}

Ptr<DB::Item> UserDataService::GetItem(int itemId)
{
    return ItemList().ValueOr(itemId);
}

// The set drops repeats and puts the ids in rising order: {7, 3, 7} gives items 3 and 7. Unknown
// ids are removed from the result, so it can be shorter than the request.
RowList<DB::Item> UserDataService::GetItem(const std::vector<int>& itemIds)
{
    auto items = Mapped(std::set(itemIds.begin(), itemIds.end()), [&](int id) { return GetItem(id); });
    std::erase(items, nullptr);
    return items;
}

const RowMap<DB::Product>& UserDataService::ProductList()
{
    return _state->All("DB-ProductListToDict", _state->Products, &DB::Product::ProductId);
}

// Keyed by item id, unlike ProductList, which is keyed by product id.
const RowMap<DB::Product>& UserDataService::VipShopProductList()
{
    return _state->Once(_state->VipProducts, [&] { return VipOnlyByItem(ProductList()); });
}

Ptr<DB::Product> UserDataService::GetProduct(int productId)
{
    return ProductList().ValueOr(productId);
}

Ptr<DB::Product> UserDataService::GetProductByItemId(int itemId)
{
    // Products without an item are left out, since they would otherwise compete for the same key.
    // The profile calls stand inside the builder, so they time the building of the map and not
    // each lookup.
    const auto& byItem = _state->Once(_state->ProductsByItem, [&] {
        GameServices::StartProfile("ProductListByItemKey");
        auto products = MapRows(Filter(ProductList().Values(), [](const auto& product) { return product->ItemId > 0; }),
                                &DB::Product::ItemId);
        GameServices::EndProfile("ProductListByItemKey");
        return products;
    });
    return itemId > 0 ? byItem.ValueOr(itemId) : nullptr;
}

// Keeps the order and the repeats of the request, unlike the list form of GetItem: {7, 3, 7} gives
// products 7, 3 and 7. Unknown ids are dropped.
RowList<DB::Product> UserDataService::GetProductsByProductId(const std::vector<int>& productIds)
{
    auto products = Mapped(productIds, [&](int id) { return GetProduct(id); });
    std::erase(products, nullptr);
    return products;
}

// Collected on the first request for a brand and then kept, even when the list is empty.
const RowList<DB::Product>& UserDataService::GetProductListByBrand(int brandId)
{
    // Declared before the lock so that it is destroyed after it: the mutex comes from the
    // connection and must still exist when the lock lets go.
    const auto connection = Connection();
    // Held across the test, the collecting and the insertion, so two threads cannot fill the same
    // brand at once. The mutex is recursive, so lookups made while collecting may take it again on
    // this thread.
    const auto lock = connection->Lock();
    if (!_state->ProductsByBrand.contains(brandId))
        _state->ProductsByBrand.emplace(brandId, CollectProductsOfBrand(*this, brandId));
    return _state->ProductsByBrand.at(brandId);
}

RowList<DB::Product> UserDataService::GetProductListByCategory(int categoryId)
{
    return FindRows(ProductList().Values(), &DB::Product::CategoryId, categoryId);
}

const RowMap<DB::ProductBehaviour>& UserDataService::ProductBehaviourList()
{
    return _state->All(_state->ProductBehaviours, &DB::ProductBehaviour::ProductBehaviourId);
}

Ptr<DB::ProductBehaviour> UserDataService::GetProductBehaviour(int productBehaviourId)
{
    return ProductBehaviourList().ValueOr(productBehaviourId);
}

// The product must not be null. A missing behaviour is logged and the null handed on, so the
// caller still has to test for it, as GetTryingFurnitureTypeId does.
Ptr<DB::ProductBehaviour> UserDataService::GetProductBehaviour(const Ptr<DB::Product>& product)
{
    auto behaviour = GetProductBehaviour(product->ProductBehaviourId);
    if (!behaviour)
        Log::Error("Product {0} does not have ProductBehaviour", product->ProductId);
    return behaviour;
}

// A result of 0 also covers a product whose behaviour row is missing.
int UserDataService::GetTryingFurnitureTypeId(const Ptr<DB::Product>& product)
{
    const auto behaviour = GetProductBehaviour(product);
    return behaviour ? behaviour->TryFurnitureTypeId : 0;
}

const RowMap<DB::Props>& UserDataService::PropsList()
{
    return _state->All(_state->Props, &DB::Props::PropsId);
}

Ptr<DB::Props> UserDataService::GetProps(int propsId)
{
    return PropsList().ValueOr(propsId);
}

const RowMap<DB::YouCustomization>& UserDataService::YouCustomizationDict()
{
    return _state->All("DB-YouCustomization", _state->Looks, &DB::YouCustomization::YouCustomizationId);
}

// The key is the item's id, despite the name; YouCustomizationDict is the one keyed by the row's
// own id.
const RowMap<DB::YouCustomization>& UserDataService::YouCustomizationByIdDict()
{
    return _state->Once(_state->LooksByItem, [&] {
        const VantorAutoProfiler sample("DB-YouCustomizationByID-Dict", true);
        return MapRows(GetYouCustomizationList(), &DB::YouCustomization::ItemId);
    });
}

const RowMap<DB::YouCustomization>& UserDataService::VipShopYouCustomizationList()
{
    return _state->Once(_state->VipLooks, [&] { return VipOnlyByItem(YouCustomizationDict()); });
}

RowList<DB::YouCustomization> UserDataService::GetYouCustomizationList()
{
    return YouCustomizationDict().Values();
}

// The category belongs to the item and not to the look, so each look is matched with its item, and
// a look whose item is unknown appears in no category. The lists are kept per category under the
// same locking as in GetProductListByBrand.
const RowList<DB::YouCustomization>& UserDataService::GetYouCustomizationListByCategory(int categoryId)
{
    const auto connection = Connection();
    const auto lock = connection->Lock();
    if (!_state->LooksByCategory.contains(categoryId)) {
        const auto looks = Filter(GetYouCustomizationList(), [&](const auto& look) {
            const auto item = GetItem(look->ItemId);
            return item && item->CategoryId == categoryId;
        });
        _state->LooksByCategory.emplace(categoryId, SortedBy(looks, &DB::YouCustomization::ItemId));
    }
    return _state->LooksByCategory.at(categoryId);
}

Ptr<DB::YouCustomization> UserDataService::GetYouCustomization(int youCustomizationId)
{
    return YouCustomizationDict().ValueOr(youCustomizationId);
}

Ptr<DB::YouCustomization> UserDataService::GetYouCustomizationByItemId(int itemId)
{
    return YouCustomizationByIdDict().ValueOr(itemId);
}

const RowMap<DB::Pose>& UserDataService::PoseDict()
{
    return _state->All("DB-PoseDict", _state->Poses, &DB::Pose::PoseId);
}

Ptr<DB::Pose> UserDataService::GetPose(int poseId)
{
    return PoseDict().ValueOr(poseId);
}

const RowMap<DB::Expression>& UserDataService::ExpressionDict()
{
    return _state->All(_state->Expressions, &DB::Expression::ExpressionId);
}

Ptr<DB::Expression> UserDataService::GetExpression(int expressionId)
{
    return ExpressionDict().ValueOr(expressionId);
}

const RowList<DB::Animation>& UserDataService::AnimationList()
{
    return _state->All(_state->Animations);
}

const RowList<DB::AppLibrary3DLayerConflict>& UserDataService::AppLibrary3DLayerConflictList()
{
    return _state->All(_state->LayerConflicts);
}

// Gathers file names from three sources: the player's furniture, the products in the slots and the
// items characters wear. The first two reach their item through a product, while worn rows name
// the item directly.
std::vector<std::string> UserDataService::GetPreloadAssetList()
{
    std::vector<std::string> names;
    const auto addProduct = [&](const Ptr<DB::Product>& product) {
        // Takes a null product as well, since GetProduct gives null for a slot whose product id is
        // unknown. GetItem is not called in that case.
        if (const auto item = product ? GetItem(product->ItemId) : nullptr)
            names.push_back(item->VornFileName());
    };
    for (const auto& furniture : UserFurnitureList())
        addProduct(furniture->Product);
    for (const auto& slot : UserSlotList())
        addProduct(GetProduct(slot->ProductId));
    for (const auto& worn : Table<DB::UserCharacterWornItem>().ToList()) {
        // Worn items must be Vorn assets and must not be make-up to be listed; products from
        // furniture and slots are not put to this test.
        if (const auto item = GetItem(worn->ItemId);
            item && item->IsVornAsset() && item->CategoryId != DB::Category::MakeUpId)
            names.push_back(item->VornFileName());
    }
    // Several rows can lead to the same file: two pieces of one product add its name twice, and it
    // is returned once.
    return Distinct(names);
}

// The map is filled by the Order column and not by id, so its first and last keys need not be the
// smallest and largest. CollectProductsOfBrand therefore works out the minimum and maximum.
const RowMap<DB::Category>& UserDataService::CategoryList()
{
    return _state->Once(_state->Categories, [&] {
        const VantorAutoProfiler sample("DB-CataegoryList", true);
        return MapRows(Table<DB::Category>().OrderBy(&DB::Category::Order).ToList(), &DB::Category::CategoryId);
    });
}

Ptr<DB::Category> UserDataService::GetCategory(int categoryId)
{
    return CategoryList().ValueOr(categoryId);
}

const RowMap<DB::MetaCategory>& UserDataService::MetaCategoryList()
{
    return _state->All(_state->MetaCategories, &DB::MetaCategory::MetaCategoryId);
}

Ptr<DB::MetaCategory> UserDataService::GetMetaCategory(int metaCategoryId)
{
    return MetaCategoryList().ValueOr(metaCategoryId);
}

// Looks one level up and no further: a child of Accessory counts, a grandchild does not. An id
// without a row in the table is never an accessory.
bool UserDataService::IsAccessory(int categoryId)
{
    const auto category = GetCategory(categoryId);
    return category && (categoryId == DB::Category::Accessory || category->ParentCategoryId == DB::Category::Accessory);
}

// Decides by the item's meta category, where the overload for ids goes by the category tree, so
// the two need not agree about the same item.
bool UserDataService::IsAccessory(const DB::Item& item)
{
    return item.MetaCategoryId == DB::MetaCategory::AccessoriesId;
}

// An object whose item is unknown is not an accessory.
bool UserDataService::IsAccessory(const IDressupObject& object)
{
    const auto item = GetItem(object.GetItemId());
    return item && IsAccessory(*item);
}

// The id alone is not enough: without a row for the category in the loaded table the answer is
// false. IsPurse keeps the same rule.
bool UserDataService::IsBagOrPurse(int categoryId)
{
    return IsPurse(categoryId) || (categoryId == DB::Category::BagsId && GetCategory(categoryId));
}

bool UserDataService::IsPurse(int categoryId)
{
    return categoryId == DB::Category::PursesId && GetCategory(categoryId);
}

// Compares ids only, so unlike IsBagOrPurse it does not depend on the category table.
bool UserDataService::ExcludeInBoutiqueMode(int categoryId)
{
    return categoryId == DB::Category::BagsId || categoryId == DB::Category::PursesId ||
           categoryId == DB::Category::Props;
}

const RowList<DB::Brand>& UserDataService::BrandList()
{
    return _state->Once(_state->Brands, [&] { return Table<DB::Brand>().OrderBy(&DB::Brand::Order).ToList(); });
}

Ptr<DB::Brand> UserDataService::GetBrand(int brandId)
{
    return FindRow(BrandList(), &DB::Brand::BrandId, brandId);
}

const RowList<DB::Manufacturer>& UserDataService::ManufacturerList()
{
    return _state->All(_state->Manufacturers);
}

Ptr<DB::Manufacturer> UserDataService::GetManufacturer(int manufacturerId)
{
    return FindRow(ManufacturerList(), &DB::Manufacturer::ManufacturerId, manufacturerId);
}
