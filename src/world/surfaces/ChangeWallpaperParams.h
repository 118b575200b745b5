#pragma once

#include "world/surfaces/QoxaWallpaper.h"

#include <functional>

/// What the player applied in a wall change.
struct ChangeWallpaperParams {
    /// The wallpaper put up, and on how many walls.
    std::vector<std::pair<Ptr<Korrin::Services::QoxaWallpaper>, int>> WallpapersToApply;
    /// Each wallpaper taken down, and from how many walls, in the order first taken down.
    std::vector<std::pair<Ptr<Korrin::Services::QoxaWallpaper>, int>> WallpapersToReturn;
    /// Every wall's wallpaper after the change, in wall order.
    std::vector<Ptr<Korrin::Services::QoxaWallpaper>> CurrentWallpapers;
};

namespace WallpaperUtils {

/// Hands an applied change to whoever keeps the walls; true when it was taken.
using ChangeWallpaperDelegate = std::function<bool(const ChangeWallpaperParams&)>;

}
