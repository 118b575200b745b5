#pragma once

#include "runtime/Enum.h"

/// The kinds of element that the player can own.
enum class UnlockTypeEnum { NotSpecified, Item, Prop, Furniture, Wallpaper, FloorTile, Pose, Occasion, Expression };
DESCRIBE_ENUM(UnlockTypeEnum, NotSpecified, Item, Prop, Furniture, Wallpaper, FloorTile, Pose, Occasion, Expression)

/// The name under which the tables hold a kind ("item", "floor_tile"); "none" for anything else.
std::string UnlockTypeName(UnlockTypeEnum type);
/// NotSpecified unless the text is exactly such a name.
UnlockTypeEnum UnlockTypeOf(std::string_view name);
