/*
 * Rasterises triangle meshes into a smooth-edged picture on the CPU. Pieces wait in the order they
 * were added; rendering fits them to the shot, lights their vertices and draws their triangles on
 * a film three times as wide and high as the picture, which is then averaged down. The film keeps
 * one colour and one depth per sample, and a translucent sample writes its depth too. What should
 * show through glass must therefore be added before the glass.
 */
#include "artbuild/studio/Studio.h"

#include "engine/render/Lighting.h"

#include <algorithm>

namespace Art {
namespace {

constexpr int Samples = 3; // along each side of a pixel
constexpr float Cutoff = 0.25f;
constexpr Color Lining{0.8f, 0.76f, 0.8f};

struct Corner {
    Vector3 Pixel;
    Vector2 Uv;
    Color Shade;
    float Sheen;
};

float Step(float from, float to, float value)
{
    const float t = Math::Clamp01((value - from) / (to - from));
    return t * t * (3 - 2 * t);
}

/// As the game's surface shader lights a vertex: sky, ground and key, deepened where the form turns away.
Color Light(Vector3 normal, Vector3 toKey, Vector3 toViewer)
{
    const Lighting light;
    normal = normal.Normalized();
    // The key light reaches past the edge of shadow: a dot product of -0.35 gives 0, a surface
    // edge-on to the light still gets 0.29, and 0.85 or more gives 1.
    const float key = Math::Clamp01((Vector3::Dot(normal, toKey) + 0.35f) / 1.2f);
    const Color rim =
        Color::Lerp({0.88f, 0.82f, 0.85f}, Color::White, Step(-0.1f, 0.5f, Vector3::Dot(normal, toViewer)));
    return ((Color::Lerp(light.Ground, light.Sky, Step(-1, 0.5f, normal.Y)) + light.Key * key) * rim).WithAlpha(1);
}

/// The game's broad highlight, which gives dark skin and dark cloth their form.
float Sheen(Vector3 normal, Vector3 toKey, Vector3 toViewer)
{
    // Without the floor at 0 the even power would light surfaces that face away: -0.9 to the tenth
    // is 0.35, just as for 0.9.
    const float facing = std::max(Vector3::Dot(normal.Normalized(), (toKey + toViewer).Normalized()), 0.0f);
    return 0.4f * Lighting().Key.G * std::pow(facing, 10.0f);
}

Color Sample(const Image& image, Vector2 uv)
{
    // Coordinates repeat outside 0 to 1, and texel centres lie at halves. On an image 8 wide, a U
    // of 1.25 becomes 0.25 * 8 - 0.5 = 1.5, halfway between columns 1 and 2. Neighbours are
    // clamped, so one border does not bleed into the opposite one.
    const float x = (uv.X - std::floor(uv.X)) * image.Width - 0.5f, y = (uv.Y - std::floor(uv.Y)) * image.Height - 0.5f;
    const int left = int(std::floor(x)), bottom = int(std::floor(y));
    const auto at = [&](int column, int row) {
        return image.Pixels[std::clamp(row, 0, image.Height - 1) * image.Width + std::clamp(column, 0, image.Width - 1)]
            .ToColor();
    };
    const auto along = [&](int row) { return Color::LerpUnclamped(at(left, row), at(left + 1, row), x - left); };
    return Color::LerpUnclamped(along(bottom), along(bottom + 1), y - bottom);
}

float Cross(Vector3 a, Vector3 b, float x, float y)
{
    return (b.X - a.X) * (y - a.Y) - (b.Y - a.Y) * (x - a.X);
}

class Film {
public:
    Film(int width, int height)
        : _width(width), _height(height), _colors(width * height, Color::Clear), _depths(width * height, 1e9f)
    {
    }

    void Draw(const Corner& a, const Corner& b, const Corner& c, const Image* texture)
    {
        const float area = Cross(a.Pixel, b.Pixel, c.Pixel.X, c.Pixel.Y);
        // A triangle seen edge-on covers nothing, and its area is a divisor below.
        if (std::abs(area) < 1e-6f)
            return;
        const Vector3 low = Vector3::Min(a.Pixel, Vector3::Min(b.Pixel, c.Pixel)),
                      high = Vector3::Max(a.Pixel, Vector3::Max(b.Pixel, c.Pixel));
        for (int y = std::max(int(low.Y), 0); y <= std::min(int(high.Y), _height - 1); ++y) {
            for (int x = std::max(int(low.X), 0); x <= std::min(int(high.X), _width - 1); ++x) {
                // Dividing by the signed area makes the weights positive inside the triangle
                // whichever way its corners run.
                const float wa = Cross(b.Pixel, c.Pixel, x + 0.5f, y + 0.5f) / area,
                            wb = Cross(c.Pixel, a.Pixel, x + 0.5f, y + 0.5f) / area, wc = 1 - wa - wb;
                const float depth = a.Pixel.Z * wa + b.Pixel.Z * wb + c.Pixel.Z * wc;
                // The small tolerance keeps cracks from opening along shared edges. Smaller depth
                // is nearer; at equal depth the later triangle wins.
                if (std::min({wa, wb, wc}) < -1e-4f || depth > _depths[y * _width + x])
                    continue;
                Color color = a.Shade * wa + b.Shade * wb + c.Shade * wc;
                if (texture)
                    color = color * Sample(*texture, a.Uv * wa + b.Uv * wb + c.Uv * wc);
                const float sheen = a.Sheen * wa + b.Sheen * wb + c.Sheen * wc;
                color = Color::LerpUnclamped(color, Color{1, 0.86f, 0.78f}, sheen).WithAlpha(color.A);
                // The sign of the area tells which side is seen; a positive one is the inside of
                // the cloth and is tinted as lining.
                Expose(y * _width + x, area > 0 ? color * Lining : color, depth);
            }
        }
    }

    Image Develop() const
    {
        Image picture(_width / Samples, _height / Samples);
        for (int i = 0; i < std::ssize(picture.Pixels); ++i) {
            // The stored colours are premultiplied, so dividing by the summed alpha restores the
            // true colour. If 3 of 9 samples are opaque red, the pixel is full red with an alpha
            // of 3 / 9.
            Color sum = Color::Clear;
            for (int k = 0; k < Samples * Samples; ++k)
                sum = sum + _colors[(i / picture.Width * Samples + k / Samples) * _width + i % picture.Width * Samples +
                                    k % Samples];
            // Empty pixels are light, so that scaling the picture leaves no dark fringe on a card.
            picture.Pixels[i] = Color32::From(sum.A > 0 ? (sum / sum.A).WithAlpha(sum.A / (Samples * Samples))
                                                        : Color::White.WithAlpha(0));
        }
        return picture;
    }

private:
    void Expose(int index, Color color, float depth)
    {
        // A cut-out sample must leave the depth alone as well, or it would hide what is drawn
        // behind it later.
        if (color.A < Cutoff)
            return;
        // Clamped before averaging, so that one very bright sample can't outweigh its neighbours
        // on an edge.
        const Color clamped{std::min(color.R, 1.0f), std::min(color.G, 1.0f), std::min(color.B, 1.0f)};
        _colors[index] = Color::Lerp(_colors[index], clamped, color.A);
        _depths[index] = depth;
    }

    int _width, _height;
    std::vector<Color> _colors; // premultiplied
    std::vector<float> _depths;
};

} // namespace

void Studio::Add(MeshData mesh, std::shared_ptr<const Image> texture, Color tint)
{
    _pieces.push_back({std::move(mesh), std::move(texture), tint});
}

Matrix4 Studio::ToPixels(const Shot& shot, Quaternion toCamera) const
{
    Vector3 low = Vector3::One * 1e9f, high = -low;
    for (const Piece& piece : _pieces) {
        for (Vector3 position : piece.Mesh.Positions) {
            low = Vector3::Min(low, toCamera * position);
            high = Vector3::Max(high, toCamera * position);
        }
    }
    // Only the centre of a given subject is turned; its size is taken as it stands for the width
    // and height seen.
    const Bounds seen =
        shot.Subject ? Bounds(toCamera * shot.Subject->Center, shot.Subject->Size()) : Bounds::FromMinMax(low, high);
    // The tighter side decides. For 256 by 256 pixels, a margin of 0.05 and a subject 0.6 wide and
    // 1.8 high, this is 3 * 0.9 * 256 / 1.8 = 384 samples per unit, so the height fills 691 of 768
    // samples.
    const float scale =
        Samples * (1 - 2 * shot.Margin) * std::min(shot.Width / seen.Size().X, shot.Height / seen.Size().Y);
    return Matrix4::TRS(Vector3{float(shot.Width), float(shot.Height)} * Samples / 2 - seen.Center * scale, toCamera,
                        Vector3::One * scale);
}

Image Studio::Render(const Shot& shot) const
{
    const Quaternion camera = Quaternion::Euler(shot.Pitch, shot.Yaw, 0);
    const Matrix4 toPixels = ToPixels(shot, camera.Inverse());
    // The normals stay in model space, so both directions are turned into it. The key light thus
    // moves with the camera, and a model is lit from the same side of the picture at any yaw.
    const Vector3 toKey = camera * Lighting().KeyDirection.Normalized(), toViewer = camera * Vector3{0, 0, -1};

    Film film(shot.Width * Samples, shot.Height * Samples);
    for (const auto& [mesh, texture, tint] : _pieces) {
        std::vector<Corner> corners;
        for (size_t i = 0; i < mesh.Positions.size(); ++i) {
            // A mesh with too few normals throws here instead of being read past its end.
            const Vector3 normal = mesh.Normals.at(i);
            corners.push_back(
                {toPixels.MultiplyPoint3x4(mesh.Positions[i]), mesh.Uv.empty() ? Vector2() : mesh.Uv[i],
                 Light(normal, toKey, toViewer) * tint * (mesh.Colors.empty() ? Color::White : mesh.Colors[i]),
                 Sheen(normal, toKey, toViewer)});
        }
        for (const auto& triangles : mesh.SubMeshes)
            for (size_t i = 0; i + 2 < triangles.size(); i += 3)
                film.Draw(corners.at(triangles[i]), corners.at(triangles[i + 1]), corners.at(triangles[i + 2]),
                          texture.get());
    }
    return film.Develop();
}

} // namespace Art
