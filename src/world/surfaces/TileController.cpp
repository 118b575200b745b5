/*
 * Paints floor cells with the brush their tile index picks, lays a cursor and its popover over a
 * cell, and turns taps near a cell's centre into a signal. The tap handler paints nothing itself:
 * it raises the row and column, and a subscriber decides whether to call back into the painting
 * and cursor methods. Without a floor, painting, showing the cursor and handling taps do nothing.
 */
#include "world/surfaces/TileController.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/gestures/Gesture.h"
#include "kits/gestures/GestureSystem.h"
#include "kits/grids/TileBrush.h"
#include "runtime/reflection/Describe.h"
#include "world/IDecorationElement.h"

void TileController::PaintTile(TilePlace place, FloorPlan::Cell cell)
{
    if (!Floor || cell.Tile < 0 || cell.Tile >= std::ssize(Tiles) || !Tiles[cell.Tile])
        return;
    Tiles[cell.Tile]->Paint(*Floor, place.Row, place.Column, cell.Rotation);
}

void TileController::ShowCursor(const Ptr<const IDecorationElement>& tile, TilePlace place)
{
    if (!Floor || !TileCursor)
        return;
    const Vector3 centre = Floor->TileCentre(place.Row, place.Column);
    // X and Z come from the cell, while the height is fixed at 0.02 whatever the centre's own Y.
    TileCursor->GetTransform()->SetPosition({centre.X, 0.02f, centre.Z});
    TileCursor->SetActive(true);
    // An open popover is left as it is and just follows the cursor to its new cell.
    if (!_popover.IsShowing() && tile)
        _popover.ShowPopover(tile, tile->GetName(), _actions);
    // A tile is unlocked once and then laid for free.
    _popover.SetFollowTarget(TileCursor->GetTransform(), 0);
    _popover.SetIsBuy(false);
}

void TileController::HideCursor()
{
    if (_popover.IsShowing())
        _popover.ClosePopover();
    if (TileCursor)
        TileCursor->SetActive(false);
}

void TileController::OnEnable()
{
    _gestures = GestureSystem::GestureRaised.Subscribe(Weak(this, &TileController::OnGesture));
}

void TileController::OnGesture(const Ptr<Gesture>& gesture)
{
    const auto tap = std::dynamic_pointer_cast<TapGesture>(gesture);
    if (!tap || !tap->Selection || !CullingMask.Contains(tap->Selection->Layer()) || Tiles.empty() || !Floor)
        return;
    const Vector3 point = tap->LastHit.Point;
    const TilePlace place = Floor->ClosestTile(point);
    const Vector3 centre = Floor->TileCentre(place.Row, place.Column);
    // With a centre at X 3.0, a hit at 3.5 still counts and one at 3.6 is dropped, leaving the
    // gesture unused.
    if (std::abs(point.X - centre.X) > 0.5f || std::abs(point.Z - centre.Z) > 0.5f)
        return;
    tap->Used = true;
    TileSelected.Raise(place.Row, place.Column);
}

DESCRIBE(TileController)
{
    Base<Component>();
    FIELDS(CullingMask, TileCursor);
    Mark(OptionalReferences{{"TileCursor"}});
}

DESCRIBE(BrushHolder)
{
    Base<Component>();
    FIELDS(Brushes);
}
