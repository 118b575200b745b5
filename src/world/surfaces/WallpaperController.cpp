/*
 * Keeps each wall's wallpaper and runs a change in which tapped walls are papered at once but stay
 * pending until applied or cancelled. A change starts with StartChangeWallpaper; taps and
 * ExpandAll then add to the pending list, which remembers what each wall had before. Apply offers
 * the whole list to the callback, and Cancel puts the old wallpapers back. Showing goes through
 * the material changer, which overrides the texture per renderer slot and holds one loader for
 * each wall. Init has to come first, since it collects the walls that the rest works on.
 */
#include "world/surfaces/WallpaperController.h"

#include "bundles/loaders/AssetBundleTextureLoader.h"
#include "data/boutique/Wallpaper.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/gestures/Gesture.h"
#include "kits/gestures/GestureSystem.h"
#include "runtime/reflection/Describe.h"
#include "world/WallpaperService.h"
#include "world/shop/BoutiqueIndexer.h"

namespace {

/// Calls `each` for every slot under the wall whose shared material takes the wallpaper.
void ForWallpaperSlots(const Handle<Transform>& wall, const std::vector<std::string>& names,
                       const std::function<void(Renderer&, size_t)>& each)
{
    // Matching goes by slot, so a renderer with several materials can have one papered and the
    // others left alone. Empty slots are passed over before a name is read.
    for (const auto& renderer : wall->GetComponentsInChildren<Renderer>(true))
        for (size_t slot = 0; slot < renderer->SharedMaterials.size(); ++slot)
            if (const auto& material = renderer->SharedMaterials[slot];
                material && std::ranges::find(names, material->Name()) != names.end())
                each(*renderer, slot);
}

}

void WallpaperMaterialChanger::ChangeMaterial(const Handle<Transform>& wall, const std::string& bundleName,
                                              const std::string& textureName)
{
    const auto loader = AssetBundleTextureLoader::GetOrCreate(bundleName, textureName);
    // The load is run to its end here, so the texture can be tested right below; the caller waits
    // for it.
    loader->Load().RunToEnd();
    // A texture that did not load leaves the material's own showing, never the wallpaper that was there before.
    MaterialPropertyBlock block;
    if (loader->Texture())
        block.SetTexture("_MainTex", loader->Texture().As<Texture>());
    ForWallpaperSlots(wall, MaterialName,
                      [&](Renderer& renderer, size_t slot) { renderer.SetPropertyBlock(block, slot); });
    // Let go of the texture shown before only now, so that one still in use is never dropped first.
    if (const auto held = _loaders.find(wall); held != _loaders.end())
        held->second->Unload();
    _loaders[wall] = loader;
}

void WallpaperMaterialChanger::UnloadMaterial(const Handle<Transform>& wall)
{
    // The override is cleared before the texture is unloaded, so the slots are back on their own
    // material by then.
    if (wall)
        ForWallpaperSlots(wall, MaterialName,
                          [](Renderer& renderer, size_t slot) { renderer.SetPropertyBlock({}, slot); });
    const auto found = _loaders.find(wall);
    if (found == _loaders.end())
        return;
    found->second->Unload();
    _loaders.erase(found);
}

void WallpaperController::Init(const Wallpapers& wallpapers, const Wallpaper& fallback)
{
    // Without an indexer the list is empty, and there is no wall to show or count.
    _walls = BoutiqueIndexer ? BoutiqueIndexer->Walls : std::vector<Handle<Wall>>{};
    _defaultId = fallback ? fallback->GetId() : 0;
    // With three walls and wallpapers {A, null}, the first wall shows A and the other two the
    // fallback.
    for (size_t index = 0; index < _walls.size(); ++index)
        Show(_walls[index], index < wallpapers.size() && wallpapers[index] ? wallpapers[index] : fallback);
}

void WallpaperController::Show(const Handle<Wall>& wall, const Wallpaper& wallpaper)
{
    if (!wall)
        return;
    // The wall itself holds what it shows. Counts, the used list and the pending changes read it
    // from there, so it must be in step with the material.
    wall->QoxaWallpaper = wallpaper;
    if (wallpaper)
        if (const auto changer = GetComponent<WallpaperMaterialChanger>())
            changer->ChangeMaterial(wall->GetTransform(), wallpaper->Cover->BundleName, wallpaper->Cover->ResourcePath);
}

void WallpaperController::StartChangeWallpaper(const Wallpaper& wallpaper,
                                               WallpaperUtils::ChangeWallpaperDelegate onChange,
                                               std::function<void()> onCancel)
{
    // Choosing the wallpaper already being hung keeps its pending walls and its first callbacks.
    if (wallpaper == _current)
        return;
    // Switching to another wallpaper undoes the pending walls of the first, without calling its
    // cancel callback.
    if (_current) {
        Korrin::Services::WallpaperService::ResetWallpaperQtyDisplay(_current);
        RevertChanges();
        if (_popover.IsShowing())
            _popover.ClosePopover();
    }
    _current = wallpaper;
    _changes.clear();
    _onChange = std::move(onChange);
    _onCancel = std::move(onCancel);
}

void WallpaperController::StopChangeWallpaper()
{
    Korrin::Services::WallpaperService::ResetWallpaperQtyDisplay(_current);
    // The walls are not put back here, so a caller that wants them reverted must do it beforehand.
    // The callbacks stay set, as Cancel and Apply still call one after this.
    _current = nullptr;
    _changes.clear();
    if (_popover.IsShowing())
        _popover.ClosePopover();
}

void WallpaperController::RevertChanges()
{
    // In the order made: each wall has one pending change at most, so each gets back what it had before.
    for (const WallpaperChange& change : _changes)
        Show(change.Wall, change.OldQoxaWallpaper);
    _changes.clear();
}

void WallpaperController::Cancel()
{
    // Reverting has to come first, because stopping empties the list it works from.
    RevertChanges();
    StopChangeWallpaper();
    // A copy: the callback may start another change.
    if (const auto onCancel = _onCancel)
        onCancel();
}

void WallpaperController::Apply()
{
    // With nothing pending, applying ends the change just as cancelling does, callback included.
    if (!_current || _changes.empty())
        return Cancel();
    const Wallpaper applied = _current;
    const int walls = static_cast<int>(_changes.size());
    // A change that is not taken stays pending, to be applied again or cancelled.
    if (const auto onChange = _onChange; onChange && !onChange({.WallpapersToApply = {{applied, walls}},
                                                                .WallpapersToReturn = GetWallpapersToReturn(),
                                                                .CurrentWallpapers = GetAllUsedWallpapers()}))
        return;
    // Dropping the list without reverting is what makes the new wallpapers stay on the walls.
    _changes.clear();
    StopChangeWallpaper();
    Korrin::Services::WallpaperService::ReportWallpaperPlaced();
    // The cancel callback also runs after a successful apply, so it marks the end of the change
    // either way.
    if (const auto onCancel = _onCancel)
        onCancel();
}

std::vector<std::pair<WallpaperController::Wallpaper, int>> WallpaperController::GetWallpapersToReturn() const
{
    std::vector<std::pair<Wallpaper, int>> taken;
    for (const WallpaperChange& change : _changes) {
        // Old wallpapers A, B, A give {A, 2}, {B, 1}. Walls that had none are counted together
        // under a null entry.
        const auto found = std::ranges::find(taken, change.OldQoxaWallpaper, &std::pair<Wallpaper, int>::first);
        if (found == taken.end())
            taken.emplace_back(change.OldQoxaWallpaper, 1);
        else
            ++found->second;
    }
    return taken;
}

void WallpaperController::ExpandAll()
{
    if (!_current)
        return;
    // Walls already pending are skipped, so the old wallpaper noted for them is not overwritten
    // and no wall is listed twice.
    for (const auto& wall : _walls)
        if (wall && wall->QoxaWallpaper != _current &&
            std::ranges::find(_changes, wall, &WallpaperChange::Wall) == _changes.end()) {
            // The old wallpaper must be noted before Show replaces it on the wall.
            _changes.push_back({wall, wall->QoxaWallpaper});
            Show(wall, _current);
        }
}

void WallpaperController::OnWallTapped(const Handle<Wall>& wall)
{
    if (!_current || !wall)
        return;
    // A second tap on a pending wall takes its change back. The wall is shown first, since erasing
    // the entry drops the old wallpaper it holds.
    if (const auto pending = std::ranges::find(_changes, wall, &WallpaperChange::Wall); pending != _changes.end()) {
        Show(wall, pending->OldQoxaWallpaper);
        _changes.erase(pending);
    } else if (wall->QoxaWallpaper == _current) {
        return;
    } else {
        _changes.push_back({wall, wall->QoxaWallpaper});
        Show(wall, _current);
    }
    Korrin::Services::WallpaperService::UpdateDisplayCost(_current, static_cast<int>(_changes.size()));
    // Taking back the last wall closes the popover but not the change: further taps still paper
    // walls.
    if (_changes.empty()) {
        if (_popover.IsShowing())
            _popover.ClosePopover();
        return;
    }
    if (!_popover.IsShowing())
        _popover.ShowPopover(_current, _current->GetName(),
                             {Weak(this, &WallpaperController::Apply),
                              Weak(this, &WallpaperController::Cancel),
                              Weak(this, &WallpaperController::ExpandAll),
                              {}});
    // The popover follows the wall changed last; after one is taken back, that is the last of
    // those remaining.
    _popover.SetFollowTarget(_changes.back().Wall->GetTransform(), 0);
    _popover.SetIsBuy(Korrin::Services::WallpaperService::IsBuy(_current, static_cast<int>(_changes.size())));
}

void WallpaperController::OnEnable()
{
    _gestures = GestureSystem::GestureRaised.Subscribe(Weak(this, &WallpaperController::OnGesture));
}

void WallpaperController::OnGesture(const Ptr<Gesture>& gesture)
{
    const auto tap = std::dynamic_pointer_cast<TapGesture>(gesture);
    if (!_current || !tap || !tap->Selection || !CullingMask.Contains(tap->Selection->Layer()))
        return;
    // The tapped object is a child of the wall, so the wall is looked for on its parent. A tap
    // that finds none is left unused.
    const auto parent = tap->Selection->GetTransform()->Parent();
    if (const auto wall = parent ? parent->GetComponent<Wall>() : nullptr) {
        tap->Used = true;
        OnWallTapped(wall);
    }
}

WallpaperController::Wallpapers WallpaperController::GetAllUsedWallpapers() const
{
    Wallpapers used;
    // A missing wall still gets an entry, which keeps the list in wall order, the order Init
    // reads.
    for (const auto& wall : _walls)
        used.push_back(wall ? wall->QoxaWallpaper : nullptr);
    return used;
}

int WallpaperController::GetWallpaperCount(int wallpaperId) const
{
    return static_cast<int>(std::ranges::count_if(_walls, [&](const Handle<Wall>& wall) {
        const int id = wall && wall->QoxaWallpaper ? wall->QoxaWallpaper->GetId() : 0;
        // With default 5 and walls showing 5, 7 and nothing, id 7 gives 1 and id 0 gives 2.
        return wallpaperId == 0 ? id != _defaultId : id == wallpaperId;
    }));
}

void WallpaperController::UnloadAllWallpapers()
{
    StopChangeWallpaper();
    if (const auto changer = GetComponent<WallpaperMaterialChanger>())
        for (const auto& wall : _walls)
            if (wall)
                changer->UnloadMaterial(wall->GetTransform());
    // With the list emptied, counts are 0 until the next Init.
    _walls.clear();
}

DESCRIBE(WallpaperMaterialChanger)
{
    Base<Component>();
    FIELDS(MaterialName);
}

DESCRIBE(WallpaperController)
{
    Base<Component>();
    FIELDS(CullingMask);
}
