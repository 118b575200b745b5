#pragma once

#include <optional>
#include <string>
#include <vector>

/// A floor as it is stored: a tile index and quarter turns for each cell. It may be larger than the floor on show.
class FloorPlan {
public:
    struct Cell {
        int Tile = 0;
        int Rotation = 0;

        bool operator==(const Cell&) const = default;
    };

    FloorPlan() = default;
    /// Reads a stored record, grown to at least the given size with the default tile. An unreadable one is all default.
    FloorPlan(const std::string& stored, int rows, int columns, int defaultTile);

    /// False when the record lacked something and should be saved again.
    bool WasComplete() const { return _wasComplete; }
    std::string Serialize() const;
    /// The tile indexes of a stored record, whatever its size.
    static std::vector<int> StoredTiles(const std::string& stored);

    Cell& At(int row, int column) { return _cells.at(row + column * _rows); }
    const std::vector<Cell>& Cells() const { return _cells; }

private:
    int _rows = 0;
    int _columns = 0;
    std::vector<Cell> _cells;
    bool _wasComplete = false;
};
