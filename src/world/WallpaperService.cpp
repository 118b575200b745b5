// TODO: not built yet
#include "world/WallpaperService.h"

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

}
