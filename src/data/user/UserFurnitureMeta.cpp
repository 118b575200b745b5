/*
 * Turns a placed piece into a plain value and that value to and from JSON. Both JSON directions
 * walk the same member list, so the names they write and read cannot drift apart.
 */
#include "data/user/UserFurnitureMeta.h"

#include "data/user/UserFurniture.h"
#include "runtime/formats/Json.h"

namespace {

// The names are the JSON keys, so renaming one loses that value in layouts already saved. Taking
// meta as auto& lets the const ToJson share the list with FromJson.
void ForEachMember(auto& meta, auto visit)
{
    visit("UserBoutiqueId", meta.UserBoutiqueId);
    visit("FurnitureId", meta.FurnitureId);
    visit("FurnitureColorId", meta.FurnitureColorId);
    visit("ProductId", meta.ProductId);
    visit("PositionX", meta.PositionX);
    visit("PositionY", meta.PositionY);
    visit("PositionZ", meta.PositionZ);
    visit("RotationY", meta.RotationY);
    visit("AttachedToId", meta.AttachedToId);
    visit("IsWallAttachedTo", meta.IsWallAttachedTo);
    visit("TextureTilingAndOffsetX", meta.TextureTilingAndOffsetX);
    visit("TextureTilingAndOffsetY", meta.TextureTilingAndOffsetY);
    visit("TextureTilingAndOffsetZ", meta.TextureTilingAndOffsetZ);
    visit("TextureTilingAndOffsetW", meta.TextureTilingAndOffsetW);
}

// The member's type picks the overload, since an int cannot bind to a float& or bool&.
void Read(const Json& json, int& member)
{
    member = json.AsInt();
}
void Read(const Json& json, float& member)
{
    member = json.AsFloat();
}
void Read(const Json& json, bool& member)
{
    member = json.AsBool();
}

}

UserFurnitureMeta UserFurnitureMeta::Of(const DB::UserFurniture& furniture)
{
    // Filled by position, so the order must match the struct; two swapped floats would still
    // compile.
    return {furniture.UserBoutiqueId,
            furniture.FurnitureId,
            furniture.FurnitureColorId,
            furniture.ProductId,
            furniture.PositionX,
            furniture.PositionY,
            furniture.PositionZ,
            furniture.RotationY,
            furniture.AttachedToId,
            furniture.IsWallAttachedTo,
            furniture.TextureTilingAndOffsetX,
            furniture.TextureTilingAndOffsetY,
            furniture.TextureTilingAndOffsetZ,
            furniture.TextureTilingAndOffsetW};
}

UserFurnitureMeta UserFurnitureMeta::FromJson(const Json& json)
{
    UserFurnitureMeta meta;
    ForEachMember(meta, [&](std::string_view name, auto& member) {
        // A missing key leaves the member at its default.
        if (const Json* value = json.Find(name))
            Read(*value, member);
    });
    return meta;
}

Json UserFurnitureMeta::ToJson() const
{
    Json json = Json::Table();
    ForEachMember(*this, [&](std::string_view name, auto member) {
        // ProductId 0 is left out and PositionX 1.5 is written; FromJson then restores both.
        if (member != 0)
            json.Set(name, member);
    });
    return json;
}
