/*
 * Places the pictures from left to right in rows, lets cairo paint the white ground and the
 * labels, then writes the pictures straight into the surface's memory. The sheet's size comes out
 * of the placing, so every place is worked out before the surface is made. Labels and pictures are
 * drawn in two passes, which find a tile's place by its index.
 */
#include "artbuild/frame/ContactSheet.h"

#include "runtime/Error.h"
#include "runtime/ScopeExit.h"

#include <cairo.h>

namespace Art {
namespace {

constexpr int SheetWidth = 1800;
/// Wider pictures are shown smaller, so that a sheet of many backdrops stays within what cairo can make.
constexpr int WidestTile = 600;
constexpr int Gap = 6;
constexpr int LabelHeight = 16;
constexpr Color Paper = Color::FromHex(0xE9DDF0);

struct Place {
    int Left, Top;
};

/// Every how many pixels one is shown.
int StepOf(const Image& picture)
{
    // Rounds up: a width of 600 gives 1, while 601 gives 2 and is shown 300 wide. A width of 0
    // gives 0, which the callers raise to 1 before they divide.
    return (picture.Width + WidestTile - 1) / WidestTile;
}

int ShownWidth(const Image& picture)
{
    return picture.Width / std::max(1, StepOf(picture));
}

int ShownHeight(const Image& picture)
{
    return picture.Height / std::max(1, StepOf(picture));
}

void PasteOver(cairo_surface_t* sheet, const Image& picture, Place place)
{
    const int step = std::max(1, StepOf(picture));
    for (int y = 0; y < ShownHeight(picture); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(sheet) +
                                                (place.Top + y) * cairo_image_surface_get_stride(sheet));
        for (int x = 0; x < ShownWidth(picture); ++x) {
            // A picture's bottom row comes first in Pixels, so the sheet's rows read it from the
            // end.
            const Color pixel = picture.Pixels[(picture.Height - 1 - y * step) * picture.Width + x * step].ToColor();
            const Color32 shown = Color32::From(Color::Lerp(Paper, pixel, pixel.A));
            // An RGB24 pixel is one native 32-bit word, 0xRRGGBB, without alpha. That is why
            // transparency is blended with Paper first.
            row[place.Left + x] = shown.R << 16 | shown.G << 8 | shown.B;
        }
    }
}

cairo_status_t AppendTo(void* file, const unsigned char* data, unsigned size)
{
    static_cast<Bytes*>(file)->insert(static_cast<Bytes*>(file)->end(), data, data + size);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

Bytes DrawContactSheet(const std::vector<const Output::Tile*>& tiles)
{
    std::vector<Place> places;
    Place next{Gap, Gap};
    int width = 0, height = 0;
    for (const auto* tile : tiles) {
        // Two pictures 600 wide leave next.Left at 1218; a third would end at 1818, so it opens a
        // row below the lowest label so far. The first test keeps a row from staying empty.
        if (next.Left > Gap && next.Left + ShownWidth(tile->Picture) > SheetWidth)
            next = {Gap, height};
        places.push_back(next);
        next.Left += ShownWidth(tile->Picture) + Gap;
        width = std::max(width, next.Left);
        height = std::max(height, next.Top + ShownHeight(tile->Picture) + LabelHeight + Gap);
    }

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(sheet) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(sheet);
        throw StateError("A contact sheet of {} x {} pixels is too large", width, height);
    }
    cairo_t* pen = cairo_create(sheet);
    const ScopeExit release([&] {
        cairo_destroy(pen);
        cairo_surface_destroy(sheet);
    });
    cairo_set_source_rgb(pen, 1, 1, 1);
    cairo_paint(pen);
    cairo_set_source_rgb(pen, 0.23, 0.16, 0.25);
    cairo_select_font_face(pen, "Quicksand", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(pen, 12);
    for (size_t i = 0; i < tiles.size(); ++i) {
        cairo_move_to(pen, places[i].Left, places[i].Top + ShownHeight(tiles[i]->Picture) + LabelHeight - 3);
        cairo_show_text(pen, tiles[i]->Label.c_str());
    }
    // Writing to the pixels directly needs a flush before it and a mark_dirty after it, or cairo
    // may work from stale contents.
    cairo_surface_flush(sheet);
    for (size_t i = 0; i < tiles.size(); ++i)
        PasteOver(sheet, tiles[i]->Picture, places[i]);
    cairo_surface_mark_dirty(sheet);

    Bytes file;
    cairo_surface_write_to_png_stream(sheet, AppendTo, &file);
    return file;
}

} // namespace Art
