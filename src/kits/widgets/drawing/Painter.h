#pragma once

#include "engine/render/BatchRenderer.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/drawing/Affine.h"
#include "kits/widgets/text/TextLayout.h"

namespace Ui {

struct Artwork;
struct RoundedShape;

/// A colour that fades from the top of an area to its bottom.
struct Tint {
    Tint(Color color) : Top(color), Bottom(color) {}
    Tint(std::pair<Color, Color> colors, const Rect& area) : Top(colors.first), Bottom(colors.second), Area(area) {}

    Color At(float y) const { return Top == Bottom ? Top : Color::Lerp(Bottom, Top, (y - Area.Y) / Area.Height); }

    Color Top;
    Color Bottom;
    Rect Area;
};

/// Turns what one widget draws in its local space into clipped quads in screen pixels. Shapes, glyphs and icons are
/// rasterised for the window's real size, and lie on whole pixels unless the widget is scaled or turned.
class Painter {
public:
    /// The points p with Dot(p - Point, Inward) >= 0.
    struct HalfPlane {
        Vector2 Point;
        Vector2 Inward;
    };
    using Region = std::vector<HalfPlane>;

    /// Quads with one texture and material; none is the sheet.
    struct Run {
        Handle<Texture> Source;
        Handle<Material> CustomMaterial;
        std::size_t FirstVertex = 0;
    };

    /// Starts a widget. `pixelsPerUnit` is the scale of its root, and `clip` is in pixels.
    void Begin(const Affine& toScreen, float pixelsPerUnit, const Rect& clip, float alpha);
    std::span<const BatchVertex> Vertices() const { return _vertices; }
    const std::vector<Run>& Runs() const { return _runs; }

    /// Until the next widget, draws only inside these convex regions of the local space, which must not overlap.
    void Mask(std::vector<Region> regions) { _mask = std::move(regions); }
    void ClipTo(const Rect& area) { _clip = _clip.Intersection(_toScreen(area)); }

    void FillRounded(const Rect& area, float radius, const Tint& tint);
    void StrokeRounded(const Rect& area, float radius, float width, Color color);
    /// The one soft shadow of the theme. Under an opaque shape its middle is left out.
    void DrawShadow(const Rect& area, float radius, float opacity);
    /// As large as fits, in the middle; `flip` is -1 for an axis that is mirrored.
    void DrawArtwork(const Artwork& artwork, const Rect& area, Vector2 flip, const Tint& tint);
    void DrawGlyph(const TextLayout::Glyph& glyph, Vector2 pen, float fontSize, float outline, const Tint& tint);

    void DrawTexture(const Handle<Texture>& texture, const Handle<Material>& material, const Rect& area, const Rect& uv,
                     const Tint& tint, float radius = 0);
    /// Nine pieces: the corners keep their size, given in units and as parts of the texture.
    void DrawSliced(const Handle<Texture>& texture, const Rect& area, const Insets& border, const Rect& uv,
                    const Insets& uvBorder, const Tint& tint);

private:
    struct Corner {
        Vector2 Position;
        Vector2 Uv;
    };

    static void Cut(std::vector<Corner>& polygon, const HalfPlane& plane);
    void Use(const Handle<Texture>& texture = {}, const Handle<Material>& material = {});
    Vector2 Snap(Vector2 point) const;
    Rect Snap(const Rect& area) const { return Rect::FromMinMax(Snap(area.Min()), Snap(area.Max())); }
    float RadiusInPixels(const Rect& area, float radius) const;
    void AddRounded(const Rect& area, const RoundedShape& shape, const Tint& tint, bool hollow);
    void AddSlices(const Rect& area, Insets border, const Rect& uv, const Rect& innerUv, const Tint& tint, bool hollow);
    void AddQuad(const Rect& area, const Rect& uv, const Tint& tint);
    void AddPolygon(std::span<const Corner> corners, const Tint& tint);
    void AddClipped(std::vector<Corner> polygon, const Tint& tint);
    void AddFan(std::span<const Corner> corners, const Tint& tint);

    Affine _toScreen;
    Affine _toLocal;
    /// The pixels to a unit for which things are rasterised.
    float _scale = 1;
    bool _snaps = false;
    Rect _clip;
    float _alpha = 1;
    std::optional<std::vector<Region>> _mask;
    std::vector<BatchVertex> _vertices;
    std::vector<Run> _runs;
};

} // namespace Ui
