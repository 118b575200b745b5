/*
 * Describes a worn item by the product, or failing that the look, that belongs to its item id,
 * with zero or empty values when there is none. Each lookup runs on first use and its result is
 * kept, so `Item` should not be changed after that.
 */
#include "features/dressup/CurrentlyWornItem.h"

#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "player/UserDataService.h"

Ptr<DB::Product> CurrentlyWornItem::Product() const
{
    // The optional tells "not asked yet" from "asked, none found": a null result is kept too, and
    // is not looked up again.
    if (!_product)
        _product = Item ? UserDataService::Instance()->GetProductByItemId(Item->ItemId) : nullptr;
    return *_product;
}

Ptr<DB::YouCustomization> CurrentlyWornItem::YouCustomization() const
{
    if (!_look)
        _look = Item ? UserDataService::Instance()->GetYouCustomizationByItemId(Item->ItemId) : nullptr;
    return *_look;
}

std::string CurrentlyWornItem::GetName() const
{
    if (const auto product = Product())
        return product->Name;
    if (const auto look = YouCustomization())
        return look->Name;
    return "";
}

int CurrentlyWornItem::GetProductId() const
{
    const auto product = Product();
    return product ? product->ProductId : 0;
}

ColorTagIds CurrentlyWornItem::GetColorTagIds() const
{
    const auto product = Product();
    return product ? product->GetColorTagIds() : ColorTagIds{};
}

FeatureTagIds CurrentlyWornItem::GetFeatureTagIds() const
{
    const auto product = Product();
    return product ? product->GetFeatureTagIds() : FeatureTagIds{};
}
