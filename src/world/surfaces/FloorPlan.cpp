/*
 * Turns a stored floor record into a grid of tiles and rotations, and back into the same JSON
 * form. The constructor parses the record, settles the size and copies the stored cells over a
 * grid of default tiles. Cells lie column after column, both in the record and in memory, so an
 * index depends on the row count.
 */
#include "world/surfaces/FloorPlan.h"

#include "runtime/Log.h"
#include "runtime/formats/Json.h"
#include "world/surfaces/SurfaceRecord.h"

namespace {

// A missing entry or one that is not a list gives no numbers.
std::vector<int> Numbers(const Json* list)
{
    std::vector<int> numbers;
    if (list && list->IsList())
        for (const Json& item : list->Items())
            numbers.push_back(item.AsInt());
    return numbers;
}

}

FloorPlan::FloorPlan(const std::string& stored, int rows, int columns, int defaultTile)
{
    // An empty record is a floor never stored, so it logs nothing. The pointers below reach into
    // `data`, which must outlive them.
    const std::optional<Json> data = stored.empty() ? std::nullopt : Json::TryParse(stored);
    const Json* tiles = data ? data->Find("tile_grid") : nullptr;
    const Json* rotations = data ? data->Find("tile_rotation_grid") : nullptr;
    // A record that is not JSON at all lacks both as much as one that names neither.
    if (!stored.empty() && !tiles)
        Log::Error("Error: Cannot read tile grid data");
    if (!stored.empty() && !rotations)
        Log::Error("Error: Cannot read tile rotation grid data");
    const bool readable = tiles && rotations;
    int dataRows = rows, dataColumns = columns;
    // Both lists must be there; a missing count also clears this below, and the requested size
    // then stands in for it.
    _wasComplete = readable;
    if (readable) {
        if (const Json* count = data->Find("tile_grid_row_count"))
            dataRows = count->AsInt();
        else
            _wasComplete = false;
        if (const Json* count = data->Find("tile_grid_column_count"))
            dataColumns = count->AsInt();
        else
            _wasComplete = false;
    }
    // Each side takes the larger size, so nothing stored is cut off: a 10 by 8 record asked for as
    // 12 by 6 becomes 12 by 8.
    _rows = std::max(rows, readable ? dataRows : rows);
    _columns = std::max(columns, readable ? dataColumns : columns);
    const std::vector<int> tileList = Numbers(tiles), rotationList = Numbers(rotations);
    _cells.assign(size_t(_rows) * size_t(_columns), {defaultTile, 0});
    if (!readable)
        return;
    for (int column = 0; column < _columns; ++column)
        for (int row = 0; row < _rows; ++row) {
            // The record is indexed by its own row count, the grid by the grown one. With 10
            // stored rows grown to 12, row 3 of column 2 is read at 23 and written at 27. Cells
            // beyond the stored data keep the default tile, and a missing rotation counts as 0.
            const size_t at = size_t(row) + size_t(column) * size_t(dataRows);
            if (column < dataColumns && row < dataRows && at < tileList.size())
                _cells[row + column * _rows] = {tileList[at], at < rotationList.size() ? rotationList[at] : 0};
        }
}

std::string FloorPlan::Serialize() const
{
    std::vector<int> tiles, rotations;
    for (const Cell& cell : _cells) {
        tiles.push_back(cell.Tile);
        rotations.push_back(cell.Rotation);
    }
    return fmt::format(R"({{"tile_grid":{}, "tile_rotation_grid":{}, )"
                       R"("tile_grid_row_count":{}, "tile_grid_column_count":{}}})",
                       SurfaceRecord::List(tiles), SurfaceRecord::List(rotations), _rows, _columns);
}

std::vector<int> FloorPlan::StoredTiles(const std::string& stored)
{
    const std::optional<Json> data = stored.empty() ? std::nullopt : Json::TryParse(stored);
    return data ? Numbers(data->Find("tile_grid")) : std::vector<int>{};
}
