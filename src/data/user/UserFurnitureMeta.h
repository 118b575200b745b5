#pragma once

#include "data/Rows.h"

class Json;

/// Where one piece of furniture stands in a saved layout. Its JSON leaves out the members that are 0 or false.
struct UserFurnitureMeta {
    int UserBoutiqueId = 0;
    int FurnitureId = 0;
    int FurnitureColorId = 0;
    int ProductId = 0;
    float PositionX = 0;
    float PositionY = 0;
    float PositionZ = 0;
    int RotationY = 0;
    int AttachedToId = 0;
    bool IsWallAttachedTo = false;
    float TextureTilingAndOffsetX = 0;
    float TextureTilingAndOffsetY = 0;
    float TextureTilingAndOffsetZ = 0;
    float TextureTilingAndOffsetW = 0;

    static UserFurnitureMeta Of(const DB::UserFurniture& furniture);
    static UserFurnitureMeta FromJson(const Json& json);
    Json ToJson() const;

    bool operator==(const UserFurnitureMeta&) const = default;
};
