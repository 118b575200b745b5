#pragma once

#include "engine/math/Vector3.h"
#include "runtime/Handle.h"
#include "runtime/OrderedMap.h"
#include "world/surfaces/QoxaWallpaper.h"

#include <optional>

struct ChangeWallpaperParams;

class BoutiqueIndexer;
class UserDataService;
class WallpaperController;

namespace Korrin::Services {

/// The wallpapers of the player's boutiques: what is stored, the start and end of a change, and the counts that quests
/// ask for. The scene's `WallpaperController` shows them. A boutique id of 0 is the one on show.
class WallpaperService : public Object {
public:
    using Wallpapers = std::vector<Ptr<QoxaWallpaper>>;

    explicit WallpaperService(Ptr<::UserDataService> userDataService);
    const Ptr<::UserDataService>& UserDataService() const { return _data; }

    /// For each boutique shown, in this order.
    void SetBoutiqueIndexer(Handle<BoutiqueIndexer> indexer);
    void Init(int boutiqueId);
    void UnloadAllWallpapers();

    /// Empty, with an error in the log, for an unknown id.
    Ptr<QoxaWallpaper> GetQoxaWallpaper(int wallpaperId) const;
    /// One for each stored wall; the boutique's default stands in for an unknown id.
    Wallpapers GetQoxaWallpaperListByBoutique(int boutiqueId);
    void SaveWallpaperConfiguration(const Wallpapers& wallpapers, int boutiqueId = 0);
    /// Moves the stored wallpapers from the boutique's base layout onto the walls of a level.
    void RemapWallpaper(int boutiqueId, int boutiqueLevel);
    /// Whether two walls of two layouts stand in one place.
    static bool V3Equal(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < 0.0001f; }

    /// Taps on walls now paper them. `onCancel` runs after the player has applied, too.
    void StartChangeWallpaper(int wallpaperId, std::function<void(bool)> onComplete, std::function<void()> onCancel);
    /// Tells the one who started the change, then undoes what was not applied and ends the change.
    void Cancel();

    /// The wallpaper id 0 and the tag "0" count whatever is not the boutique's default.
    int GetWallPaperCount(int wallpaperId) const;
    int GetWallPaperCount(int boutiqueId, int wallpaperId, int manufacturer = 0);
    int GetWallPaperCountByTagAndBrand(int boutiqueId, const std::string& tag, int brandId, int manufacturer = 0);
    /// Walls on show by wallpaper, without the default one.
    OrderedMap<Ptr<IAssetTag>, int> GetWallpaperDict() const;

    /// Counts the walls papered and tells the one who started the change.
    bool ApplyWallpaper(int wallpaperId, int quantity);

    /// The price that the catalogue shows for a wallpaper is for as many walls as the change papers, at least one.
    static void UpdateDisplayCost(const Ptr<QoxaWallpaper>& wallpaper, int walls);
    static void ResetWallpaperQtyDisplay(const Ptr<QoxaWallpaper>& wallpaper);
    /// Never: a wallpaper is unlocked once and then hung for free.
    static bool IsBuy(const Ptr<QoxaWallpaper>& /*wallpaper*/, int /*walls*/) { return false; }

    /// While the first is true, the stored walls of some boutiques still hold one wall too many, from a layout that
    /// had it; the first listing takes it out. Read once from the preferences: none stored reads as true.
    const std::vector<bool>& IsFirstTimeOpenUpdatedBoutique();
    void SaveIsFirstTimeOpenUpdatedBoutique();

    /// Tells the quests and the game's events that a wallpaper went up; a wall change's apply calls it once the change
    /// is taken.
    static void ReportWallpaperPlaced();

private:
    bool ChangeWallpaper(const ChangeWallpaperParams& change);
    void LoadQoxawallpapers();
    void RepairStoredWallsOnce();
    int DefaultWallpaperId(int boutiqueId) const;
    Wallpapers StoredWallpapers(int boutiqueId);

    Ptr<::UserDataService> _data;
    Handle<WallpaperController> _controller;
    /// Built once, with what the player held of each wallpaper then.
    std::map<int, Ptr<QoxaWallpaper>> _catalogue;
    std::optional<std::vector<bool>> _isFirstTimeOpenUpdatedBoutique;
    int _currentBoutiqueId = 0;
    std::function<void(bool)> _onComplete;
    std::function<void()> _onCancel;
};

}
