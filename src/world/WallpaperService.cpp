// TODO: not built yet
#include "world/WallpaperService.h"

#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "world/shop/BoutiqueIndexer.h"

namespace Korrin::Services {

// Without wallpapers the walls keep the looks of the boutique's template.

WallpaperService::WallpaperService(Ptr<::UserDataService> userDataService) : _data(std::move(userDataService)) {}

void WallpaperService::SetBoutiqueIndexer(Handle<BoutiqueIndexer> /*indexer*/) {}

void WallpaperService::Init(int boutiqueId)
{
    _currentBoutiqueId = boutiqueId;
}

void WallpaperService::UnloadAllWallpapers() {}

void WallpaperService::RemapWallpaper(int /*boutiqueId*/, int /*boutiqueLevel*/) {}

int WallpaperService::GetWallPaperCount(int /*wallpaperId*/) const
{
    return 0;
}

int WallpaperService::GetWallPaperCount(int /*boutiqueId*/, int /*wallpaperId*/, int /*manufacturer*/)
{
    return 0;
}

int WallpaperService::GetWallPaperCountByTagAndBrand(int /*boutiqueId*/, const std::string& /*tag*/, int /*brandId*/,
                                                     int /*manufacturer*/)
{
    return 0;
}

Ptr<QoxaWallpaper> WallpaperService::GetQoxaWallpaper(int wallpaperId) const
{
    if (const auto known = _catalogue.find(wallpaperId); known != _catalogue.end())
        return known->second;
    const auto row = _data->GetWallpaper(wallpaperId);
    if (!row) {
        Log::Error("No wallpaper {}", wallpaperId);
        return nullptr;
    }
    // The catalogue keeps one entry for each wallpaper.
    auto& catalogue = const_cast<std::map<int, Ptr<QoxaWallpaper>>&>(_catalogue);
    return catalogue[wallpaperId] = New<QoxaWallpaper>(row);
}

// Without a painter no wall is changed: the change neither completes nor cancels.
void WallpaperService::StartChangeWallpaper(int /*wallpaperId*/, std::function<void(bool)> /*onComplete*/,
                                            std::function<void()> /*onCancel*/)
{
}

void WallpaperService::Cancel() {}

}
