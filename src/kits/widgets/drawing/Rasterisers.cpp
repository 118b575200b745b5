/*
 * Turns a rounded shape or the text of an SVG into a Bitmap. Rasterise measures how far each
 * pixel's centre lies from the shape's edge and lets Coverage make alpha of it, while RasteriseSvg
 * has librsvg draw into a cairo surface and converts the result pixel by pixel. Neither keeps
 * state between calls.
 */
#include "kits/widgets/drawing/Rasterisers.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace Ui {
namespace {

float Coverage(const RoundedShape& shape, float distance)
{
    // With a blur the rim is ignored. The S-curve gives 1 at a distance of -Blur, 0.5 on the edge
    // and 0 at +Blur.
    if (shape.Blur > 0) {
        const float t = std::clamp(0.5f - distance / (2 * shape.Blur), 0.0f, 1.0f);
        return t * t * t * (t * (t * 6 - 15) + 10);
    }
    const float inside = std::clamp(0.5f - distance, 0.0f, 1.0f);
    // A rim is the shape less itself shrunk by Rim: with Rim 2, distance -1 gives 1 - 0 and
    // distance -3 gives 1 - 1.
    return shape.Rim > 0 ? inside - std::clamp(0.5f - distance - shape.Rim, 0.0f, 1.0f) : inside;
}

Bitmap::Pixel Straighten(std::uint32_t premultiplied)
{
    const std::uint32_t alpha = premultiplied >> 24;
    // A clear pixel has no colour to recover, and an alpha of 0 must not reach the division below.
    if (alpha == 0)
        return {255, 255, 255, 0};
    const auto channel = [&](int shift) {
        return static_cast<std::uint8_t>((premultiplied >> shift & 0xFF) * 255 / alpha);
    };
    return {channel(16), channel(8), channel(0), static_cast<std::uint8_t>(alpha)};
}

} // namespace

int RoundedShape::Outset() const
{
    return static_cast<int>(std::ceil(Blur));
}

int RoundedShape::Corner() const
{
    return static_cast<int>(std::ceil(std::max({Radius, Rim, Blur}))) + Outset();
}

Bitmap Rasterise(const RoundedShape& shape)
{
    const int side = 2 * shape.Corner() + 2;
    const float middle = static_cast<float>(side) / 2;
    // How far the centres of the corner circles lie from the middle. Radius 6 and Blur 4 give a
    // side of 22 and 11 - 4 - 6 = 1, so the middle two rows and columns, 0.5 away, stay on the
    // straight part.
    const float straight = middle - static_cast<float>(shape.Outset()) - shape.Radius;
    Bitmap bitmap(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = std::abs(static_cast<float>(x) + 0.5f - middle) - straight;
            const float dy = std::abs(static_cast<float>(y) + 0.5f - middle) - straight;
            const float distance =
                std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - shape.Radius;
            bitmap.At(x, y)[3] = static_cast<std::uint8_t>(std::lround(Coverage(shape, distance) * 255));
        }
    }
    return bitmap;
}

Bitmap RasteriseSvg(std::string_view svg, int side)
{
    const std::unique_ptr<RsvgHandle, void (*)(gpointer)> drawing(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr), g_object_unref);
    const std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side), cairo_surface_destroy);
    const std::unique_ptr<cairo_t, void (*)(cairo_t*)> context(cairo_create(surface.get()), cairo_destroy);
    const RsvgRectangle viewport{0, 0, static_cast<double>(side), static_cast<double>(side)};
    if (!drawing || !rsvg_handle_render_document(drawing.get(), context.get(), &viewport, nullptr))
        throw std::runtime_error("Cannot draw an SVG sprite");
    cairo_surface_flush(surface.get());

    const unsigned char* rows = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    Bitmap bitmap(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint32_t pixel = 0;
            // Cairo's rows start at the top and the Bitmap is filled from the bottom; a row may
            // also be longer than its pixels, hence the stride.
            std::memcpy(&pixel, rows + (side - 1 - y) * stride + x * 4, sizeof pixel);
            bitmap.At(x, y) = Straighten(pixel);
        }
    }
    return bitmap;
}

} // namespace Ui
