/*
 * Maps places in the world to squares, and passes questions about a footprint on, square by
 * square, to the virtual single-square methods. Reading and writing both go through
 * BreakUpObstacle and GetSquare, so they agree on which squares a piece covers. The rest keeps the
 * shared instance and the drawing of lines and occupied layers: OnCreate claims the instance,
 * OnEnable starts with both drawings off, and OnDestroy gives up the instance and the lines.
 */
#include "world/grid/GridSystem.h"

#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "kits/grids/RectGrid.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"

namespace Vessa::Simulation {
namespace {

// A function-local static is built on first use, so it is ready however early the first caller
// comes.
Handle<GridSystem>& TheInstance()
{
    static Handle<GridSystem> instance;
    return instance;
}

}

Handle<GridSystem> GridSystem::Instance()
{
    return TheInstance();
}

void GridSystem::SetInstance(Handle<GridSystem> grid)
{
    TheInstance() = std::move(grid);
}

void GridSystem::ClearInstance()
{
    TheInstance() = nullptr;
}

std::vector<Square> GridSystem::BreakUpObstacle(Vector3 position, Vector3 scale) const
{
    const int sx = std::max(1, RoundToEven(scale.X));
    const int sz = std::max(1, RoundToEven(scale.Z));
    // Centre of the footprint's lowest corner square. Width 3 at X 4.5 starts at 3.5 and covers
    // squares 3, 4 and 5; width 2 at X 4 also starts at 3.5 and covers 3 and 4.
    const Vector3 first = position + Vector3{float(1 - sx) / 2, 0, float(1 - sz) / 2};
    std::vector<Square> squares;
    squares.reserve(size_t(sx) * size_t(sz));
    for (int i = 0; i < sx; ++i)
        for (int j = 0; j < sz; ++j)
            squares.push_back(GetSquare(first + Vector3{float(i), 0, float(j)}));
    return squares;
}

Square GridSystem::GetSquare(Vector3 position) const
{
    // Without a grid component the grid lies at the world's origin with unit squares.
    const Vector3 centre =
        Grid ? Grid->NearestBoxCentre(position)
             : Vector3{std::nearbyint(position.X - 0.5f) + 0.5f, 0, std::nearbyint(position.Z - 0.5f) + 0.5f};
    return {RoundToEven(centre.X - 0.5f), RoundToEven(centre.Z - 0.5f)};
}

Vector3 GridSystem::Align(Vector3 position, Vector3 scale, std::array<bool, 3> ignoreAxis) const
{
    if (Grid)
        return Grid->Align(position, scale, ignoreAxis);
    Vector3 aligned = position;
    for (const int axis : {0, 1, 2}) {
        if (ignoreAxis[axis])
            continue;
        // Size 2 leaves 0 and snaps to a line, 3.3 to 3; size 1 leaves 1 and snaps to a square's
        // centre, 3.3 to 3.5.
        const bool onLine = std::fmod(scale[axis], 2.0f) <= 0.5f;
        aligned[axis] = onLine ? std::nearbyint(position[axis]) : std::nearbyint(position[axis] - 0.5f) + 0.5f;
    }
    return aligned;
}

bool GridSystem::IsOccupied(Vector3 position, Vector3 scale, int layer) const
{
    return std::ranges::any_of(BreakUpObstacle(position, scale),
                               [&](Square square) { return IsOccupied(square.X, square.Z, layer); });
}

void GridSystem::SetOccupied(Vector3 position, Vector3 scale, int layer, bool isOccupied, int occupiedType)
{
    for (const Square square : BreakUpObstacle(position, scale))
        SetOccupied(square.X, square.Z, layer, isOccupied, occupiedType);
}

void GridSystem::SetShowLine(bool show)
{
    CreateLine();
    if (_lines)
        _lines->SetActive(show);
}

void GridSystem::CreateLine()
{
    if (_lines || !Grid)
        return;
    _lines =
        RectGrid::CreateLines("Grid Lines", Grid->LinePoints(Vector3::Zero, Size), LineColor, LineMaterial, LineWidth);
    _lines->GetTransform()->SetParent(GetTransform());
}

void GridSystem::ShowLine(bool value)
{
    if (value == _showLine)
        return;
    _showLine = value;
    SetShowLine(value);
}

void GridSystem::SetShowOccupied(bool value)
{
    if (value == _showOccupied)
        return;
    _showOccupied = value;
    SetShowOccupied(value, OccupiedLayersToShow);
}

void GridSystem::AddOccupiedLayersToShow(const std::vector<int>& layers)
{
    for (const int layer : layers)
        if (std::ranges::find(OccupiedLayersToShow, layer) == OccupiedLayersToShow.end())
            OccupiedLayersToShow.push_back(layer);
    // The flag is unchanged but the list may not be, so the drawing is asked for again.
    SetShowOccupied(_showOccupied, OccupiedLayersToShow);
}

void GridSystem::RemoveOccupiedLayersToShow(const std::vector<int>& layers)
{
    for (const int layer : layers)
        std::erase(OccupiedLayersToShow, layer);
    SetShowOccupied(_showOccupied, OccupiedLayersToShow);
}

void GridSystem::SetOccupiedLayersToShow(const std::vector<int>& layers)
{
    OccupiedLayersToShow.clear();
    AddOccupiedLayersToShow(layers);
}

void GridSystem::OnCreate()
{
    // The first grid keeps the instance. A duplicate returns before claiming it, and the
    // comparison in OnDestroy stops its removal from clearing the first one's claim.
    if (const auto other = TheInstance(); other && other != this) {
        Destroy(Handle<GridSystem>(this));
        return;
    }
    TheInstance() = this;
    if (OccupiedLayersToShow.empty())
        OccupiedLayersToShow = {0};
}

void GridSystem::OnEnable()
{
    // Must precede SetShowLine, which makes the lines once, with the width found at that moment.
    LineWidth = std::max(LineWidth, 1.0f);
    SetShowLine(false);
    SetShowOccupied(false, OccupiedLayersToShow);
}

void GridSystem::OnDestroy()
{
    if (TheInstance() == this)
        ClearInstance();
    if (_lines)
        DestroyNow(std::exchange(_lines, nullptr));
}

}

DESCRIBE(Vessa::Simulation::GridSystem)
{
    Base<Component>();
    FIELDS(Grid, Size, LineWidth, LineColor, LineMaterial, OccupiedLayersToShow);
}
