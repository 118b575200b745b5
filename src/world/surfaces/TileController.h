#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "kits/grids/TileMatrix.h"
#include "runtime/Signal.h"
#include "world/surfaces/FloorPlan.h"
#include "world/surfaces/TileApplierPopoverController.h"

class Gesture;

/// The scene's side of the floor: it paints cells, shows the cursor and, while enabled, reports taps on cells.
class TileController : public Component {
public:
    LayerMask CullingMask;
    Handle<SceneObject> TileCursor;
    /// By tile index.
    std::vector<Handle<TileBrush>> Tiles;
    Handle<TileMatrix> Floor;
    Signal<int, int> TileSelected;

    void Init() { HideCursor(); }
    /// What the cursor's popover does: confirm, cancel, fill the floor and turn the brush.
    void InitCursor(TileApplierActions actions) { _actions = std::move(actions); }
    /// A tile without a brush is not painted.
    void PaintTile(TilePlace place, FloorPlan::Cell cell);
    void ShowCursor(const Ptr<const IDecorationElement>& tile, TilePlace place);
    void HideCursor();

private:
    void OnEnable() override;
    void OnDisable() override { _gestures.Reset(); }
    void OnGesture(const Ptr<Gesture>& gesture);

    TileApplierActions _actions;
    TileApplierPopoverController _popover;
    Subscription _gestures;
};

/// Carries a boutique's floor brushes; brush i is the tile of order i + 1.
class BrushHolder : public Component {
public:
    std::vector<Handle<TileBrush>> Brushes;
};
