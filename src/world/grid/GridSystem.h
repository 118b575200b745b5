#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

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
    static void ClearInstance();

    Handle<RectGrid> Grid;
    Vector3 Size;
    float LineWidth = 1;
    Color LineColor = Color::Green;
    Handle<Material> LineMaterial;

    /// The squares of a footprint; at least one.
    std::vector<Square> BreakUpObstacle(Vector3 position, Vector3 scale) const;
    Square GetSquare(Vector3 position) const;
    /// Even sizes centre on lines and odd ones on squares; the height stays.
    Vector3 Align(Vector3 position, Vector3 scale) const;

    bool IsOccupied(Vector3 position, Vector3 scale, int layer = 0) const;
    virtual bool IsOccupied(int x, int z, int layer = 0) const = 0;

    void SetShowLine(bool show);
    /// Draws the occupancy of one layer, or of none.
    virtual void ShowOccupied(std::optional<int> layer) = 0;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Handle<SceneObject> _lines;
};

}
