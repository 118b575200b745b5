#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <array>
#include <compare>

class Material;
class RectGrid;

namespace Vessa::Simulation {

struct Square {
    int X = 0;
    int Z = 0;

    auto operator<=>(const Square&) const = default;
};

/// Lays the floor out in squares. A footprint is a centre and a size in squares, already turned. Subclasses store
/// what occupies the squares, in layers.
class GridSystem : public Component {
public:
    static constexpr int MaxLayers = 16;

    /// That of the boutique on show; a second one removes itself.
    static Handle<GridSystem> Instance();
    static void SetInstance(Handle<GridSystem> grid);
    static void ClearInstance();

    Handle<RectGrid> Grid;
    Vector3 Size;
    float LineWidth = 1;
    Color LineColor = Color::Green;
    Handle<Material> LineMaterial;

    /// The squares of a footprint; at least one.
    std::vector<Square> BreakUpObstacle(Vector3 position, Vector3 scale) const;
    Square GetSquare(Vector3 position) const;
    /// Even sizes centre on lines and odd ones on squares; an axis that is ignored keeps its coordinate.
    Vector3 Align(Vector3 position, Vector3 scale, std::array<bool, 3> ignoreAxis) const;
    /// The height stays.
    Vector3 Align(Vector3 position, Vector3 scale) const { return Align(position, scale, {false, true, false}); }

    bool IsOccupied(Vector3 position, Vector3 scale, int layer = 0) const;
    /// One square. The base stores nothing, so nothing occupies it.
    virtual bool IsOccupied(int /*x*/, int /*z*/, int /*layer*/ = 0) const { return false; }
    bool CalculateIntersect(Vector3 position, Vector3 scale, int layer = 0) const
    {
        return IsOccupied(position, scale, layer);
    }
    /// One square; what a type means is the storage's. The base stores nothing.
    virtual void SetOccupied(int /*x*/, int /*z*/, int /*layer*/, bool /*isOccupied*/, int /*occupiedType*/) {}
    void SetOccupied(int x, int z, bool isOccupied) { SetOccupied(x, z, 0, isOccupied, 0); }
    void SetOccupied(int x, int z, int layer, bool isOccupied) { SetOccupied(x, z, layer, isOccupied, 0); }
    /// Every square of the footprint, in order.
    void SetOccupied(Vector3 position, Vector3 scale, int layer, bool isOccupied, int occupiedType);
    void SetOccupied(Vector3 position, Vector3 scale, bool isOccupied, int occupiedType)
    {
        SetOccupied(position, scale, 0, isOccupied, occupiedType);
    }
    /// Bracket many changes of squares.
    virtual void BeginOccupiedBulkEdit() {}
    virtual void EndOccupiedBulkEdit() {}

    /// Whether the grid lines are drawn. Setting the value it has already does nothing.
    bool ShowLine() const { return _showLine; }
    void ShowLine(bool value);
    /// Makes the lines once, and then shows or hides them.
    void SetShowLine(bool show);
    void CreateLine();

    /// Whether the layers to show are drawn. Setting the value it has already does nothing.
    bool ShowOccupied() const { return _showOccupied; }
    void SetShowOccupied(bool value);
    /// Draws the occupancy of the listed layers, or of none. The base draws nothing.
    virtual void SetShowOccupied(bool /*value*/, const std::vector<int>& /*occupiedLayersToShow*/) {}
    /// Layer 0 unless the scene lists others.
    std::vector<int> OccupiedLayersToShow;
    void AddOccupiedLayersToShow(const std::vector<int>& layers);
    void RemoveOccupiedLayersToShow(const std::vector<int>& layers);
    /// Without repeats.
    void SetOccupiedLayersToShow(const std::vector<int>& layers);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Handle<SceneObject> _lines;
    bool _showOccupied = false;
    bool _showLine = false;
};

}
