#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/script/ScriptTargets.h"
#include "kits/grids/TileBrush.h"
#include "kits/grids/TileMatrix.h"

namespace {

/// How far from its middle a square is shown to scripts, in squares: well inside its edges, so that a touch anywhere
/// in the area lands on that square whichever way the view looks at the floor.
constexpr float HalfReach = 0.3f;
/// What stands on a square has its origin this far above or below the floor at most, in squares.
constexpr float StandingHeight = 2;
constexpr float StandingDepth = 0.5f;

std::string ShortName(std::string_view name)
{
    constexpr std::string_view suffix = "(Clone)";
    while (name.ends_with(suffix))
        name.remove_suffix(suffix.size());
    return std::string(name);
}

/// Lets scripts name a square of a tile matrix, on the matrix's object or below it, by its row and column. Off the
/// screen, a square has an empty area and still its place in the world.
class GridSquareTargets : public ScriptTargetSource {
    void Collect(std::vector<ScriptTarget>&) override {}

    Handle<SceneObject> HitTest(Vector2) override { return {}; }

    int Depth() const override { return -1; }

    std::optional<ScriptSquare> Square(const SceneObject& grid, int row, int column) override
    {
        const Handle<TileMatrix> matrix = grid.GetComponentInChildren<TileMatrix>(true);
        if (!matrix || !matrix->InBounds(row, column))
            return std::nullopt;
        const Matrix4& toWorld = matrix->GetTransform()->LocalToWorld();
        const float size = matrix->TileSize;
        ScriptSquare square{.Place =
                                Bounds::FromMinMax(Vector3{float(row), -StandingDepth, float(column)} * size,
                                                   Vector3{float(row + 1), StandingHeight, float(column + 1)} * size)
                                    .Transformed(toWorld),
                            .Rows = matrix->Rows(),
                            .Columns = matrix->Columns()};
        // What every matrix of the place lays there: the grid's own marks of what stands where, and the floor's tiles,
        // whose matrix lies elsewhere and may run its rows another way.
        const Vector3 middle = toWorld.MultiplyPoint(Vector3{float(row) + 0.5f, 0, float(column) + 0.5f} * size);
        for (const Handle<TileMatrix>& layer :
             grid.GetTransform()->Root()->GetObject()->GetComponentsInChildren<TileMatrix>(true)) {
            const TilePlace place = layer->ClosestTile(middle);
            const Vector3 centre = layer->TileCentre(place.Row, place.Column);
            if (Vector2::Distance({centre.X, centre.Z}, {middle.X, middle.Z}) > layer->TileSize / 2)
                continue;
            if (const std::optional<Tile> tile = layer->GetTile(place.Row, place.Column); tile && tile->Brush)
                square.Tiles.push_back(ShortName(tile->Brush->GetObject()->Name()));
        }
        Handle<Camera> camera;
        for (const Handle<Camera>& each : Camera::All())
            if (!each->TargetTexture && each->CullingMask.Contains(grid.Layer())) {
                camera = each;
                break;
            }
        if (!camera)
            return square;
        std::optional<Rect> area;
        for (const float x : {-HalfReach, HalfReach})
            for (const float z : {-HalfReach, HalfReach}) {
                const Vector3 local = Vector3{float(row) + 0.5f + x, 0, float(column) + 0.5f + z} * size;
                const Vector3 point = camera->WorldToScreenPoint(toWorld.MultiplyPoint(local));
                if (point.Z <= 0)
                    return square;
                const Rect dot{point.X, point.Y, 0, 0};
                area = area.value_or(dot).Union(dot);
            }
        square.Area = *area;
        return square;
    }
} gridSquareTargets;

}
