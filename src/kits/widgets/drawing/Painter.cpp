/*
 * Turns a widget's shapes, glyphs and pictures into quads in screen pixels, grouped into runs by
 * texture and material. Begin has to come first for each widget: it sets the transform, scale,
 * clip and alpha that the drawing methods share, and drops the last widget's mask and vertices.
 * Rounded shapes, artwork and glyphs take their bitmaps from the Sheet, while textures are used
 * directly. All of them end in AddPolygon, which applies mask and clip in local space, and AddFan,
 * which writes the vertices.
 */
#include "kits/widgets/drawing/Painter.h"

#include "kits/widgets/Theme.h"
#include "kits/widgets/drawing/Rasterisers.h"
#include "kits/widgets/drawing/Sheet.h"
#include "kits/widgets/drawing/SpriteLibrary.h"
#include "kits/widgets/text/Font.h"
#include "runtime/Numbers.h"

#include <algorithm>

namespace Ui {
namespace {

// In local units, like the drop below; DrawShadow multiplies the blur by the scale to get pixels.
constexpr float ShadowBlur = 8;
constexpr float ShadowDrop = 3;
/// In ems.
constexpr float BoldThickening = 0.04f;
/// The places within a pixel for which a glyph is rasterised.
constexpr int GlyphPhases = 3;
/// Anything larger is stretched, so that it cannot fill the sheet.
constexpr int LargestBitmap = 640;
// Steps to a quarter circle. With both ends that makes 9 points a corner, or 36 for an outline in
// DrawTexture.
constexpr int CornerSteps = 8;

Rect Grown(const Rect& area, float amount)
{
    return Insets{-amount, -amount, -amount, -amount}.Inside(area);
}

// The sheet's keys hold whole numbers, so lengths go in as quarter pixels: 2.5 becomes 10. Lengths
// that round to the same quarter share a bitmap.
int Quarters(float pixels)
{
    return RoundAway(pixels * 4);
}

} // namespace

void Painter::Begin(const Affine& toScreen, float pixelsPerUnit, const Rect& clip, float alpha)
{
    _toScreen = toScreen;
    _toLocal = toScreen.Inverse();
    // A few steps of magnification only: a scale tween must not rasterise anew in every frame.
    const float magnification = toScreen.YAxis.Magnitude() / pixelsPerUnit;
    // With 2 pixels to a unit and a Y axis of length 2.4, the magnification is 1.2, and things are
    // rasterised at 3 pixels to a unit.
    _scale = pixelsPerUnit * (magnification > 1.6f    ? 2
                              : magnification > 1.15f ? 1.5f
                              : magnification > 0.55f ? 1
                                                      : 0.5f);
    // Snapping needs an upright map whose scale equals the raster scale. A turn, a mirrored axis
    // or a size between the steps switches it off.
    _snaps =
        (toScreen.XAxis - Vector2{_scale, 0}).Magnitude() + (toScreen.YAxis - Vector2{0, _scale}).Magnitude() < 0.002f;
    _clip = clip;
    _alpha = alpha;
    _mask.reset();
    // The spans and runs handed out for the last widget end here, so they have to be used before
    // the next Begin.
    _vertices.clear();
    _runs.clear();
}

void Painter::Use(const Handle<Texture>& texture, const Handle<Material>& material)
{
    // A run reaches from its first vertex to that of the next run, so Use has to be called before
    // the vertices it is meant for are added.
    if (_runs.empty() || _runs.back().Source != texture || _runs.back().CustomMaterial != material)
        _runs.push_back({texture, material, _vertices.size()});
}

Vector2 Painter::Snap(Vector2 point) const
{
    if (!_snaps)
        return point;
    // The bias keeps both edges of a rectangle that lies on half pixels from rounding apart.
    const Vector2 pixel = _toScreen(point);
    // Edges meant for 10.5 and 20.5 may arrive as 10.499 and 20.501. Both still go up, to 11 and
    // 21, and the width stays 10; plain rounding would make it 11.
    return _toLocal(Vector2{std::floor(pixel.X + 0.52f), std::floor(pixel.Y + 0.52f)});
}

float Painter::RadiusInPixels(const Rect& area, float radius) const
{
    // The radius is held to half the shorter side, so opposite corners cannot overlap. The 0.05
    // makes up for a product that falls just short: 5.96 becomes 6, not 5.
    const float pixels = std::min({radius, area.Width / 2, area.Height / 2}) * _scale;
    return std::clamp(std::floor(pixels + 0.05f), 0.0f, LargestBitmap / 2.0f);
}

void Painter::FillRounded(const Rect& area, float radius, const Tint& tint)
{
    const Rect snapped = Snap(area);
    AddRounded(snapped, {RadiusInPixels(snapped, radius)}, tint, false);
}

void Painter::StrokeRounded(const Rect& area, float radius, float width, Color color)
{
    const Rect snapped = Snap(area);
    // A border is at least one pixel wide: 0.3 at scale 1 would otherwise round to nothing. The
    // middle piece is left out, as a border has nothing to show there.
    AddRounded(snapped, {RadiusInPixels(snapped, radius), std::max(1.0f, std::round(width * _scale))}, color, true);
}

void Painter::DrawShadow(const Rect& area, float radius, float opacity)
{
    // Looked up at the first shadow and kept from then on.
    static const Color shade = Theme::ColorOf("shadow");
    const Rect dropped = Snap({area.X, area.Y - ShadowDrop, area.Width, area.Height});
    const RoundedShape shape{RadiusInPixels(dropped, radius), 0, std::round(ShadowBlur * _scale)};
    // The middle may go only when the shape above is fully opaque with the ancestors' alpha
    // counted in; below 1 the gap would show through.
    AddRounded(dropped, shape, shade.WithAlpha(shade.A * opacity), opacity * _alpha >= 1);
}

void Painter::AddRounded(const Rect& area, const RoundedShape& shape, const Tint& tint, bool hollow)
{
    if (area.IsEmpty())
        return;
    Use();
    // Neither size nor colour is in the key, so rectangles that differ only in these share one
    // bitmap, which AddSlices stretches between its corners.
    const Sheet::Key key{nullptr, {Quarters(shape.Radius), Quarters(shape.Rim), Quarters(shape.Blur)}};
    const Sheet::Cell cell = Sheet::Get().Find(key, [&] { return Rasterise(shape); });
    if (cell.Box.IsEmpty())
        return;
    const float corner = static_cast<float>(shape.Corner()) / _scale;
    const Vector2 texel{cell.Uv.Width / cell.Box.Width, cell.Uv.Height / cell.Box.Height};
    // Without corners, only the very middle is sampled: the edge would blend with the clear frame.
    const float inset = static_cast<float>(shape.Corner()) + (shape.Corner() == 0 ? 1 : 0);
    const Rect inner = Insets{inset * texel.X, inset * texel.Y, inset * texel.X, inset * texel.Y}.Inside(cell.Uv);
    // A blurred shape reaches beyond its area, so the quads are grown by the outset, turned from
    // pixels into units.
    AddSlices(Grown(area, static_cast<float>(shape.Outset()) / _scale), {corner, corner, corner, corner}, cell.Uv,
              inner, tint, hollow);
}

void Painter::DrawArtwork(const Artwork& artwork, const Rect& area, Vector2 flip, const Tint& tint)
{
    const int pixels = RoundAway(std::min(area.Width, area.Height) * _scale);
    if (pixels <= 0)
        return;
    Use();
    // Only the bitmap is limited, not the drawn size: a picture of 800 pixels is rasterised at 640
    // and stretched.
    const int side = std::min(pixels, LargestBitmap);
    const Sheet::Cell cell = Sheet::Get().Find({&artwork, {side}}, [&] { return artwork.Draw(side); });
    const Vector2 size = Vector2::One * (static_cast<float>(pixels) / _scale);
    // One corner is enough to snap: the size is already whole pixels, so the opposite corner falls
    // on whole pixels too.
    const Vector2 corner = Snap(area.Center() - size / 2);
    // A flip of -1 makes this half negative, which swaps the two ends of the texture coordinates
    // and so mirrors the picture.
    const Vector2 half = Vector2::Scale(cell.Uv.Size(), flip) / 2;
    // A picture that is not grey keeps its own colours and takes only the top alpha of the tint.
    AddQuad(Rect::FromMinMax(corner, corner + size), Rect::FromMinMax(cell.Uv.Center() - half, cell.Uv.Center() + half),
            cell.IsGrey ? tint : Tint(Color::White.WithAlpha(tint.Top.A)));
}

void Painter::DrawGlyph(const TextLayout::Glyph& glyph, Vector2 pen, float fontSize, float outline, const Tint& tint)
{
    Use();
    pen += Vector2{glyph.OffsetX, glyph.OffsetY} * fontSize;
    int phase = 0;
    if (_snaps) {
        const Vector2 pixel = _toScreen(pen);
        phase = RoundAway((pixel.X - std::floor(pixel.X)) * GlyphPhases);
        // A phase of 3 belongs to the next pixel: at 12.99 the pen moves on to 13 and the phase
        // wraps to 0. Vertically the pen goes to whole pixels, without phases.
        pen = _toLocal(Vector2{std::floor(pixel.X) + static_cast<float>(phase / GlyphPhases), std::round(pixel.Y)});
        phase %= GlyphPhases;
    }
    const float size = std::min<float>(fontSize * _scale, LargestBitmap);
    // The outline counts twice because it grows on both sides of a stroke.
    const float thickening = (glyph.Style.Bold ? BoldThickening * size : 0) + 2 * outline * _scale;
    // Phase and slant share one number without clashing: phase 2 in italics gives 5, upright 4.
    const Sheet::Key key{
        glyph.Face,
        {static_cast<int>(glyph.Index), Quarters(size), Quarters(thickening), phase * 2 + glyph.Style.Italic}};
    const Sheet::Cell cell = Sheet::Get().Find(key, [&] {
        return glyph.Face->Rasterise(glyph.Index,
                                     {size, static_cast<float>(phase) / GlyphPhases, thickening, glyph.Style.Italic});
    });
    // Leads from bitmap pixels back to units. A font size of 20 at scale 2 is rasterised at 40, so
    // a pixel is 0.5 units; past the size limit the unit grows and stretches the glyph.
    const float unit = fontSize / size;
    AddQuad(Rect::FromMinMax(pen + cell.Box.Min() * unit, pen + cell.Box.Max() * unit), cell.Uv, tint);
}

void Painter::DrawTexture(const Handle<Texture>& texture, const Handle<Material>& material, const Rect& area,
                          const Rect& uv, const Tint& tint, float radius)
{
    Use(texture, material);
    const Rect snapped = Snap(area);
    // An area without width or height ends with a radius of 0 and leaves through AddQuad, so the
    // divisions by its sides below never meet a zero.
    radius = std::min({radius, snapped.Width / 2, snapped.Height / 2});
    if (radius <= 0)
        return AddQuad(snapped, uv, tint);

    const Rect centers = Grown(snapped, -radius);
    std::vector<Corner> outline;
    float angle = 0;
    // The corners follow counter-clockwise from the top right, each going on at the angle where
    // the last one stopped. This gives the convex outline that cutting and AddFan rely on.
    for (const Vector2 center :
         {centers.Max(), Vector2{centers.X, centers.YMax()}, centers.Min(), Vector2{centers.XMax(), centers.Y}}) {
        for (int step = 0; step <= CornerSteps; ++step) {
            const float turn = angle + static_cast<float>(step) * Math::Pi / 2 / CornerSteps;
            const Vector2 point = center + Vector2{std::cos(turn), std::sin(turn)} * radius;
            const Vector2 share{(point.X - snapped.X) / snapped.Width, (point.Y - snapped.Y) / snapped.Height};
            outline.push_back({point, uv.Min() + Vector2::Scale(uv.Size(), share)});
        }
        angle += Math::Pi / 2;
    }
    AddPolygon(outline, tint);
}

void Painter::DrawSliced(const Handle<Texture>& texture, const Rect& area, const Insets& border, const Rect& uv,
                         const Insets& uvBorder, const Tint& tint)
{
    Use(texture);
    const Rect inner = Rect::FromMinMax(uv.Min() + Vector2{uvBorder.Left, uvBorder.Bottom},
                                        uv.Max() - Vector2{uvBorder.Right, uvBorder.Top});
    AddSlices(Snap(area), border, uv, inner, tint, false);
}

void Painter::AddSlices(const Rect& area, Insets border, const Rect& uv, const Rect& innerUv, const Tint& tint,
                        bool hollow)
{
    const Vector2 sum = border.Sum();
    // Borders too large for the area shrink together: two of 8 in a width of 10 are scaled by
    // 0.625 to 5 each, and the middle column closes up.
    const Vector2 squeeze{sum.X > area.Width ? area.Width / sum.X : 1, sum.Y > area.Height ? area.Height / sum.Y : 1};
    const std::array xs{area.X, area.X + border.Left * squeeze.X, area.XMax() - border.Right * squeeze.X, area.XMax()};
    const std::array ys{area.Y, area.Y + border.Bottom * squeeze.Y, area.YMax() - border.Top * squeeze.Y, area.YMax()};
    const std::array us{uv.X, innerUv.X, innerUv.XMax(), uv.XMax()};
    const std::array vs{uv.Y, innerUv.Y, innerUv.YMax(), uv.YMax()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (hollow && row == 1 && column == 1)
                continue;
            const std::array<Corner, 4> corners{{{{xs[column], ys[row]}, {us[column], vs[row]}},
                                                 {{xs[column], ys[row + 1]}, {us[column], vs[row + 1]}},
                                                 {{xs[column + 1], ys[row + 1]}, {us[column + 1], vs[row + 1]}},
                                                 {{xs[column + 1], ys[row]}, {us[column + 1], vs[row]}}}};
            // Drops the pieces that have closed up or had no border.
            if (xs[column + 1] > xs[column] && ys[row + 1] > ys[row])
                AddPolygon(corners, tint);
        }
    }
}

void Painter::AddQuad(const Rect& area, const Rect& uv, const Tint& tint)
{
    const std::array<Corner, 4> corners{{{area.Min(), uv.Min()},
                                         {{area.X, area.YMax()}, {uv.X, uv.YMax()}},
                                         {area.Max(), uv.Max()},
                                         {{area.XMax(), area.Y}, {uv.XMax(), uv.Y}}}};
    if (!area.IsEmpty())
        AddPolygon(corners, tint);
}

void Painter::AddPolygon(std::span<const Corner> corners, const Tint& tint)
{
    if (!_mask) {
        // The clip is a rectangle and the polygon convex, so when the corners lie inside, all of
        // it does and the cutting can be skipped.
        const bool inside = std::ranges::all_of(
            corners, [&](const Corner& corner) { return _clip.Contains(_toScreen(corner.Position)); });
        return inside ? AddFan(corners, tint) : AddClipped({corners.begin(), corners.end()}, tint);
    }
    // Each region cuts its own copy, so an overlap would be painted twice. A mask without regions
    // draws nothing.
    for (const Region& region : *_mask) {
        std::vector<Corner> polygon(corners.begin(), corners.end());
        for (const HalfPlane& plane : region)
            Cut(polygon, plane);
        AddClipped(std::move(polygon), tint);
    }
}

void Painter::AddClipped(std::vector<Corner> polygon, const Tint& tint)
{
    // The local directions in which the screen's x and y grow.
    const Vector2 right{_toScreen.XAxis.X, _toScreen.YAxis.X};
    const Vector2 up{_toScreen.XAxis.Y, _toScreen.YAxis.Y};
    // The cutting is done in local space, where the corners still are. The directions need not
    // have length 1, because Cut uses only the sign of a depth and the ratio of two.
    const Vector2 least = _toLocal(_clip.Min());
    const Vector2 most = _toLocal(_clip.Max());
    for (const HalfPlane& plane :
         {HalfPlane{least, right}, HalfPlane{least, up}, HalfPlane{most, -right}, HalfPlane{most, -up}})
        Cut(polygon, plane);
    AddFan(polygon, tint);
}

void Painter::Cut(std::vector<Corner>& polygon, const HalfPlane& plane)
{
    const auto depth = [&](const Corner& corner) { return Vector2::Dot(corner.Position - plane.Point, plane.Inward); };
    // An empty polygon also returns here, which keeps the remainder below from dividing by zero.
    if (std::ranges::all_of(polygon, [&](const Corner& corner) { return depth(corner) >= 0; }))
        return;
    std::vector<Corner> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Corner& from = polygon[i];
        const Corner& to = polygon[(i + 1) % polygon.size()];
        if (depth(from) >= 0)
            kept.push_back(from);
        if ((depth(from) >= 0) != (depth(to) >= 0)) {
            // Depths of 3 and -1 give 0.75, the share of the way at which the edge meets the
            // plane. The signs differ here, so the divisor is not zero.
            const float t = depth(from) / (depth(from) - depth(to));
            kept.push_back({Vector2::Lerp(from.Position, to.Position, t), Vector2::Lerp(from.Uv, to.Uv, t)});
        }
    }
    polygon = std::move(kept);
}

void Painter::AddFan(std::span<const Corner> corners, const Tint& tint)
{
    // Four vertices are written for every two triangles around corner 0. Five corners give 0, 1,
    // 2, 3 and then 0, 3, 4, 4, where the repeated last corner closes a lone triangle. Fewer than
    // three corners, as after a complete cut, give nothing.
    for (std::size_t next = 1; next + 1 < corners.size(); next += 2) {
        for (const std::size_t index : {std::size_t{0}, next, next + 1, std::min(next + 2, corners.size() - 1)}) {
            const Corner& corner = corners[index];
            // The colour is taken after the cutting, at the corner's own height, so a clipped
            // gradient keeps its course.
            const Color color = tint.At(corner.Position.Y);
            _vertices.push_back({Vector3::From(_toScreen(corner.Position)), corner.Uv,
                                 Color32::From(color.WithAlpha(Math::Clamp01(color.A) * _alpha))});
        }
    }
}

} // namespace Ui
