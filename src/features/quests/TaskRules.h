#pragma once

#include "world/FurnitureTypeIds.h"

#include <string>

class IAssetTag;

/// The rules that the quests' tasks and the season pass's tasks share, so that one task reads alike in both.
namespace TaskRules {

/// The furniture types that tasks name by number: a mannequin task that names no piece counts any mannequin.
constexpr int FloorTileType = static_cast<int>(FurnitureTypeIds::floor_tile);
constexpr int WallpaperType = static_cast<int>(FurnitureTypeIds::wallpaper);
constexpr int MannequinType = static_cast<int>(FurnitureTypeIds::mannequin);

/// Bags and purses, which the clothing tasks leave out and the bag tasks count.
bool IsBagCategory(int categoryId);

/// Whether an asset has the tags that a task asks for; "0" asks for none.
bool MatchesTags(const std::string& expression, const IAssetTag& asset);

}
