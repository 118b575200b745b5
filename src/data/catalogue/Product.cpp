/*
 * Maps the product table and resolves a product to the item or props behind it. An ItemId of 1 or
 * more selects the item, and anything lower the props. Tags, thumbnail and files are then taken
 * from that object, which is looked up by id through IUserDataLookup on each call. A lookup that
 * finds nothing leads to empty tags or no files rather than an error.
 */
#include "data/catalogue/Product.h"

#include "data/DownloadCheck.h"
#include "data/IUserDataLookup.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Props.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Product::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"product_id", &Product::ProductId, PrimaryKey},
        {"brand_id", &Product::BrandId, Indexed},
        {"item_id", &Product::ItemId, Indexed},
        {"category_id", &Product::CategoryId, Indexed},
        {"props_id", &Product::PropsId, Indexed},
        {"product_behaviour_id", &Product::ProductBehaviourId, Indexed},
        {"name", &Product::Name},
        {"furniture_type_id", &Product::FurnitureTypeId, Indexed},
        {"furniture_type", &Product::FurnitureType, Indexed},
        {"min_vip_level", &Product::MinVipLevel},
        {"unlock_level", &Product::UnlockLevel},
        {"unlock_quest_id", &Product::UnlockQuestId},
        {"order_time", &Product::OrderTime},
        {"sell_price_per_piece", &Product::SellPricePerPiece},
        {"quantity", &Product::Quantity},
        {"clean_up_coin_gain", &Product::CleanUpCoinGain},
        {"clean_up_xp_gain", &Product::CleanUpXpGain},
        {"order_cost", &Product::OrderCost},
        {"gem_order_cost", &Product::GemOrderCost},
        {"order_xp_gain", &Product::OrderXpGain},
        {"customers_per_hour", &Product::CustomersPerHour},
        {"offset_x", &Product::OffsetX},
        {"offset_y", &Product::OffsetY},
        {"offset_z", &Product::OffsetZ},
        {"rotation_x", &Product::RotationX},
        {"rotation_y", &Product::RotationY},
        {"rotation_z", &Product::RotationZ},
        {"close_up_offset_x", &Product::CloseUpOffsetX},
        {"close_up_offset_y", &Product::CloseUpOffsetY},
        {"close_up_offset_z", &Product::CloseUpOffsetZ},
        {"close_up_rotation_x", &Product::CloseUpRotationX},
        {"close_up_rotation_y", &Product::CloseUpRotationY},
        {"close_up_rotation_z", &Product::CloseUpRotationZ},
        {"boutique_id", &Product::BoutiqueId, Indexed},
        {"design_cost", &Product::DesignCost},
        {"gem_design_cost", &Product::GemDesignCost},
        {"is_hidden", &Product::IsHidden},
        {"is_video_ads_item", &Product::IsVideoAdsItem},
        {"is_nux_early_item", &Product::IsNUXEarlyItem},
        {"quest_event_id", &Product::QuestEventId},
        {"daily_limited_date", &Product::DailyLimitedDate},
        {"expiry", &Product::Expiry, NeverRead},
    };
    static const SQLite::TableMapping Table("product", Columns);
    return Table;
}

// Here Item is the class, since a return type written in front is looked up outside Product;
// inside the class the name means this method. The header therefore writes DB::Item.
Ptr<Item> Product::Item() const
{
    return IUserDataLookup::Instance()->GetItem(ItemId);
}

Ptr<Props> Product::Props() const
{
    return IUserDataLookup::Instance()->GetProps(PropsId);
}

Ptr<IAssetTag> Product::GetIAssetTag() const
{
    // The id alone decides: a product whose item row is missing gets an empty pointer, not its
    // props.
    if (ItemId >= 1)
        return Item();
    return Props();
}

std::string Product::GetThumbnail() const
{
    // Items use the inherited thumbnail; only props need a path of their own, or an empty one when
    // their row is missing.
    if (ItemId >= 1)
        return IDressupObject::GetThumbnail();
    const auto props = Props();
    return props ? props->Thumbnail() : "";
}

ColorTagIds Product::GetColorTagIds() const
{
    const auto tags = GetIAssetTag();
    // Default tags stand in when neither object was found, so callers need no null check.
    return tags ? tags->GetColorTagIds() : ColorTagIds{};
}

FeatureTagIds Product::GetFeatureTagIds() const
{
    const auto tags = GetIAssetTag();
    return tags ? tags->GetFeatureTagIds() : FeatureTagIds{};
}

bool Product::HasFiles() const
{
    // The lookup is skipped for ids below 1. An item that is missing, or neither JSON nor 3D,
    // falls through to the props, unlike in GetIAssetTag().
    if (const auto item = ItemId >= 1 ? Item() : nullptr; item && (item->IsJsonAsset() || item->IsVornAsset()))
        return item->HasFiles();
    const auto props = PropsId >= 1 ? Props() : nullptr;
    if (!props)
        return false;
    // The thumbnail is always required, even for props without bundles.
    std::vector<std::string> files{props->Thumbnail()};
    for (const std::string& name : props->BundleNames()) {
        // The first empty name ends the list: "a", "b", "", "c" asks for a.ggl.assetbundle and
        // b.ggl.assetbundle, but not for c.
        if (name.empty())
            break;
        files.push_back(name + ".ggl.assetbundle");
    }
    return AreFilesDownloaded(files);
}

}
