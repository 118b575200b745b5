#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "runtime/Signal.h"
#include "world/surfaces/ChangeWallpaperParams.h"
#include "world/surfaces/QoxaWallpaper.h"
#include "world/surfaces/TileApplierPopoverController.h"

#include <unordered_map>

class AssetBundleTextureLoader;
class BoutiqueIndexer;
class Gesture;
class Wall;

/// Shows wallpapers on the walls' materials named in `MaterialName`, each from its own archive.
class WallpaperMaterialChanger : public Component {
public:
    std::vector<std::string> MaterialName{"Wall1_L01", "Wall2_L01"};

    void ChangeMaterial(const Handle<Transform>& wall, const std::string& bundleName, const std::string& textureName);
    void UnloadMaterial(const Handle<Transform>& wall);

private:
    std::unordered_map<Handle<Transform>, Ptr<AssetBundleTextureLoader>> _loaders;
};

/// The scene's side of the walls: what each shows, and, while a change runs, taps that paper them.
class WallpaperController : public Component {
public:
    using Wallpaper = Ptr<Korrin::Services::QoxaWallpaper>;
    using Wallpapers = std::vector<Wallpaper>;

    LayerMask CullingMask;
    Handle<::BoutiqueIndexer> BoutiqueIndexer;

    /// One for each wall, in wall order; `fallback` stands in for walls past the end and for empty entries.
    void Init(const Wallpapers& wallpapers, const Wallpaper& fallback);
    void StartChangeWallpaper(const Wallpaper& wallpaper, WallpaperUtils::ChangeWallpaperDelegate onChange,
                              std::function<void()> onCancel);
    void StopChangeWallpaper();
    /// Undoes what was not applied.
    void Cancel();
    void Apply();
    void ExpandAll();
    void UnloadAllWallpapers();
    Wallpapers GetAllUsedWallpapers() const;
    /// What the pending changes take down, by wallpaper, in the order first taken down.
    std::vector<std::pair<Wallpaper, int>> GetWallpapersToReturn() const;
    /// How many walls on show carry the wallpaper; for 0, how many carry another than the boutique's default. A wall
    /// without a wallpaper counts as one of id 0.
    int GetWallpaperCount(int wallpaperId) const;
    bool IsChanging() const { return _current != nullptr; }
    /// The name of the wallpaper being hung; empty outside a change.
    std::string GetCurrentSelectedTileName() const { return _current ? _current->GetName() : std::string(); }
    /// Taps a wall as the player would.
    void OnWallTapped(const Handle<Wall>& wall);

private:
    /// One wall papered in this change, and what it showed before.
    struct WallpaperChange {
        Handle<::Wall> Wall;
        Wallpaper OldQoxaWallpaper;
    };

    void OnEnable() override;
    void OnDisable() override { _gestures.Reset(); }
    void OnGesture(const Ptr<Gesture>& gesture);
    void Show(const Handle<Wall>& wall, const Wallpaper& wallpaper);
    void RevertChanges();

    std::vector<Handle<Wall>> _walls;
    /// The boutique's default wallpaper, given with the walls.
    int _defaultId = 0;
    Wallpaper _current;
    std::vector<WallpaperChange> _changes;
    WallpaperUtils::ChangeWallpaperDelegate _onChange;
    std::function<void()> _onCancel;
    TileApplierPopoverController _popover;
    Subscription _gestures;
};
