#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

class Material;
class TileMatrix;

/// Paints tiles with its flags, index and look. It goes by its object's name, and works in a template too.
/// With neither a material nor a tint its tiles show nothing.
class TileBrush : public Component {
public:
    int Index = 0;
    bool IsSolid = false;
    /// Its texture covers one tile.
    Handle<Material> Look;
    std::optional<Color> Tint;

    /// On a template of its own, which the caller destroys when it is done with the brush.
    static Handle<TileBrush> Create(std::string name, int index = 0, bool isSolid = false);

    void Paint(TileMatrix& matrix, int row, int column, int quarterTurns = 0);
};
