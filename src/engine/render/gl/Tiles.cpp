/*
 * Turns touched areas of a picture into a short list of rectangles. Areas are marked, call after
 * call, in a grid of one byte per square, stored by rows; the marks are then read back as runs and
 * joined downwards. Both steps derive the row length from the width, so they need the same size,
 * and a grid that already holds columns times rows.
 */
#include "engine/render/gl/Tiles.h"

#include <algorithm>
#include <cmath>

void MarkTiles(std::vector<unsigned char>& tiles, int width, int height, Rect pixels, float reach)
{
    const Rect reached = Rect::FromMinMax(pixels.Min() - Vector2::One * reach, pixels.Max() + Vector2::One * reach)
                             .Intersection({0, 0, float(width), float(height)});
    if (reached.IsEmpty())
        return;
    const int columns = (width + TileSide - 1) / TileSide;
    // The far edge is exclusive: with a reach of 2, pixels from x 30 to 62 widen to 28 to 64, and
    // ceil(64 / 32) - 1 stops at column 1, since column 2 begins at 64.
    const int lastColumn = std::min(columns - 1, int(std::ceil(reached.XMax() / TileSide)) - 1);
    const int lastRow = std::min((height + TileSide - 1) / TileSide - 1, int(std::ceil(reached.YMax() / TileSide)) - 1);
    for (int row = int(reached.Y) / TileSide; row <= lastRow; ++row)
        for (int column = int(reached.X) / TileSide; column <= lastColumn; ++column)
            tiles[std::size_t(row) * columns + column] = 1;
}

void JoinTiles(const std::vector<unsigned char>& tiles, int width, int height, std::vector<Rect>& rects)
{
    const int columns = (width + TileSide - 1) / TileSide;
    const int rows = (height + TileSide - 1) / TileSide;
    const Rect area{0, 0, float(width), float(height)};
    rects.clear();
    // As many as there are squares, once: a frame that reaches more rectangles than the last allocates nothing.
    rects.reserve(std::size_t(columns) * rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns;) {
            if (!tiles[std::size_t(row) * columns + column]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns && tiles[std::size_t(row) * columns + column])
                ++column;
            // At a width of 100 the fourth square has only 4 pixels, so a run of columns 2 and 3
            // is cut from 64 pixels to 36.
            const Rect run = Rect{float(first * TileSide), float(row * TileSide), float((column - first) * TileSide),
                                  float(TileSide)}
                                 .Intersection(area);
            const auto below = std::ranges::find_if(rects, [&](const Rect& change) {
                return change.X == run.X && change.Width == run.Width && change.YMax() == run.Y;
            });
            if (below != rects.end())
                below->Height += run.Height;
            else
                rects.push_back(run);
        }
}
