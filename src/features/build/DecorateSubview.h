#pragma once

#include "runtime/Enum.h"

/// The kinds of list that the decorate screen opens and its catalogue shows.
enum class DecorateSubviewEnum {
    None,
    BuildFurnitureByType,
    BuildFurnitureByManufacturer,
    BuildWallpaper,
    BuildFloorTile,
    BuildExpand,
    BuildAllFurniture
};
DESCRIBE_ENUM(DecorateSubviewEnum, None, BuildFurnitureByType, BuildFurnitureByManufacturer, BuildWallpaper,
              BuildFloorTile, BuildExpand, BuildAllFurniture)

/// How a decoration stands for the player, as its cell shows it.
enum class DecorateElementState { MaxQuantity, HaveStock, NotDesigned, Designed, CanBuy, Locked, Hidden };
DESCRIBE_ENUM(DecorateElementState, MaxQuantity, HaveStock, NotDesigned, Designed, CanBuy, Locked, Hidden)
