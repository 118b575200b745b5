/*
 * Turns surfaces, which are functions of two parameters, into meshes and the textures that fit
 * them. A patch pairs a surface with the knots at which it gets vertices and with a painter, and
 * an atlas gives each patch a cell in one square image. The constructor measures and packs the
 * patches first; meshing and painting then read the same cells and parameter ranges, which is what
 * keeps texture coordinates and pixels in step. Coarse and fine meshes therefore share one
 * texture.
 */
#include "artbuild/figures/Patch.h"

#include "runtime/Collections.h"

#include <numeric>

namespace Art {
namespace {

// Pixels painted beyond each side of a cell, so that texture filtering at its edge does not pick
// up a neighbour. Pack reserves this room and PaintCell fills it.
constexpr int Gutter = 4;

// The range that a patch's cell covers, for both details. The far knots count only when there are
// no near ones, so at least one grid must be filled.
const Patch::Grid& RangeOf(const Patch& patch)
{
    return patch.Near.U.empty() ? patch.Far : patch.Near;
}

/// The patch at `steps` + 1 even places each way, row by row.
std::vector<SurfacePoint> Survey(const Patch& patch, int steps)
{
    const auto& [us, vs] = RangeOf(patch);
    std::vector<SurfacePoint> points;
    for (float v : Evenly(vs.front(), vs.back(), steps))
        for (float u : Evenly(us.front(), us.back(), steps))
            points.push_back(patch.Shape(u, v, Detail::Near));
    return points;
}

// The greatest length of 13 lines each way along the surface, so a patch that narrows, like a ball
// at its poles, gets a cell fit for its widest part.
Vector2 Measure(const Patch& patch)
{
    constexpr int Steps = 12;
    const auto points = Survey(patch, Steps);
    Vector2 size;
    for (int line = 0; line <= Steps; ++line) {
        Vector2 lengths;
        for (int i = 0; i < Steps; ++i) {
            lengths.X +=
                Vector3::Distance(points[line * (Steps + 1) + i].Position, points[line * (Steps + 1) + i + 1].Position);
            lengths.Y += Vector3::Distance(points[i * (Steps + 1) + line].Position,
                                           points[(i + 1) * (Steps + 1) + line].Position);
        }
        size = Vector2::Max(size, lengths);
    }
    return size;
}

// Takes the normal from differences to both sides. They are scaled up first because the product of
// two small ones is tiny: 0.001 by 0.001 is only 0.000001. The sign depends on how the surface is
// laid out, so callers must settle which way is out.
Vector3 NormalAt(const Surface& surface, float u, float v, Vector2 step, Detail detail)
{
    const auto at = [&](float du, float dv) { return surface(u + du * step.X, v + dv * step.Y, detail).Position; };
    return Vector3::Cross((at(0, 1) - at(0, -1)) * 1e4f, (at(1, 0) - at(-1, 0)) * 1e4f).Normalized();
}

// Swapping two corners of a triangle reverses its winding, and with it the side it faces.
void TurnOver(MeshData& mesh)
{
    for (size_t i = 0; i < mesh.SubMeshes[0].size(); i += 3)
        std::swap(mesh.SubMeshes[0][i], mesh.SubMeshes[0][i + 1]);
}

// Judges the patch as a whole by whether its normals point away from its middle on balance.
// Winding and normals are turned together, since MeshPatch makes them agree. The mesh must have
// vertices, as the middle is an average.
void FaceOutwards(MeshData& mesh)
{
    const Vector3 middle = Sum(mesh.Positions) / float(mesh.Positions.size());
    float outwardness = 0;
    for (size_t i = 0; i < mesh.Positions.size(); ++i)
        outwardness += Vector3::Dot(mesh.Normals[i], mesh.Positions[i] - middle);
    if (outwardness >= 0)
        return;
    TurnOver(mesh);
    for (Vector3& normal : mesh.Normals)
        normal = -normal;
}

// Negating x alone would turn the triangles inside out, so their winding is reversed as well.
// Weights go to the joints of the other side; texture coordinates stay, so both halves show the
// same pixels.
MeshData MirrorImage(MeshData mesh)
{
    TurnOver(mesh);
    for (size_t i = 0; i < mesh.Positions.size(); ++i) {
        mesh.Positions[i].X *= -1;
        mesh.Normals[i].X *= -1;
        for (int& bone : mesh.BoneWeights[i].Bones)
            bone = Index(Skeleton::Mirrored(Joint(bone)));
    }
    return mesh;
}

void AddTo(MeshData& whole, const MeshData& part, Vector3 offset)
{
    // Indices are shifted by the number of vertices already there, so this must come before the
    // positions are added.
    for (int index : part.SubMeshes[0])
        whole.SubMeshes[0].push_back(index + int(whole.Positions.size()));
    for (Vector3 position : part.Positions)
        whole.Positions.push_back(position + offset);
    Append(whole.Normals, part.Normals);
    Append(whole.Uv, part.Uv);
    Append(whole.BoneWeights, part.BoneWeights);
}

} // namespace

Knots Evenly(float from, float to, int steps)
{
    return Refined({from, to}, steps);
}

// Knots closer than 0.001 to an end are dropped, so the ends neither repeat nor leave slivers. The
// leg's heights between 0.1 and 0.57 become 0.1, 0.17, 0.38, 0.49, 0.57.
Knots Between(const Knots& knots, float from, float to)
{
    Knots between = Filter(knots, [&](float knot) { return knot > from + 1e-3f && knot < to - 1e-3f; });
    between.insert(between.begin(), from);
    between.push_back(to);
    return between;
}

// Splits each interval evenly and keeps the given knots: n of them become (n - 1) * parts + 1. The
// list must not be empty.
Knots Refined(const Knots& knots, int parts)
{
    Knots refined = {knots.front()};
    for (size_t i = 1; i < knots.size(); ++i)
        for (int part = 1; part <= parts; ++part)
            refined.push_back(Mix(knots[i - 1], knots[i], float(part) / parts));
    return refined;
}

Patch& Patch::On(Knots u, Knots v, int finerU, int finerV)
{
    // Near is made first because the next line moves the knots away. Every far vertex is also a
    // near one, so the two outlines agree at the knots.
    Near = {Refined(u, finerU), Refined(v, finerV)};
    Far = {std::move(u), std::move(v)};
    return *this;
}

// Far stays as it was; where it is empty, Mesh leaves the patch out at a distance.
Patch& Patch::NearOnly(Knots u, Knots v)
{
    Near = {std::move(u), std::move(v)};
    return *this;
}

Patch& Patch::Mirrored()
{
    IsMirrored = true;
    return *this;
}

// For surfaces whose first parameter is an angle in degrees: the point half a turn away shows
// which side is out. The surface must therefore accept angles beyond 180.
Surface Inflated(Surface surface, std::function<float(float, float)> distance)
{
    return [=](float u, float v, Detail detail) {
        SurfacePoint point = surface(u, v, detail);
        const Vector3 normal = NormalAt(surface, u, v, {2, 0.004f}, detail);
        const bool facesOut = Vector3::Dot(normal, point.Position - surface(u + 180, v, detail).Position) > 0;
        point.Position += normal * (facesOut ? distance(u, v) : -distance(u, v));
        return point;
    };
}

Surface Tube(Profile<5> path, std::function<BoneWeight(float, Vector3)> weight)
{
    return [=](float angle, float v, Detail) {
        const auto centreAt = [&](float key) {
            const auto row = path(key);
            return Vector3{row[0], row[1], row[2]};
        };
        const auto row = path(v);
        // The direction of the path, from points slightly before and after. It must not run along
        // z, or the cross product below has no direction.
        const Vector3 centre = centreAt(v), along = (centreAt(v + 0.01f) - centreAt(v - 0.01f)).Normalized();
        const Vector3 across = Vector3::Cross(Vector3::Forward, along).Normalized(),
                      forward = Vector3::Cross(across, along);
        // For a path that leads downwards, angle 0 faces -z and 90 faces +x. The chart measures
        // round the tube as if its radius were 0.04, so 90 degrees is about 0.063.
        return SurfacePoint{centre + across * (row[3] * Sin(angle)) + forward * (row[4] * Cos(angle)),
                            weight(v, centre),
                            {angle * Math::DegToRad * 0.04f, -v, angle}};
    };
}

Surface Ball(Vector3 centre, Vector3 radii, Joint joint, float squareness)
{
    // The second angle runs from 0 at the top to 180 at the bottom, and the chart is the offset
    // from the centre.
    return [=](float angle, float fromTop, Detail) {
        const Vector2 ring = Round(angle, squareness), rise = Round(fromTop, squareness);
        const Vector3 offset = Vector3::Scale(radii, {ring.X * rise.X, rise.Y, -ring.Y * rise.X});
        return SurfacePoint{centre + offset, Art::On(joint), offset};
    };
}

Atlas::Atlas(std::vector<Patch> patches, int side) : _patches(std::move(patches)), _side(side)
{
    const auto sizes = Mapped(_patches, Measure);
    // The first scale would give the first patch the image's whole height, which leaves no room
    // for gutters, so it shrinks by 2% until all cells fit. There must be a first patch, and its
    // height must not be 0.
    for (float scale = side / sizes.front().Y; !Pack(sizes, scale);)
        scale *= 0.98f;
}

// Lays the cells on shelves from left to right, tallest first, so that little height is wasted.
// Returns false when the last shelf ends below the image; the cells are then placed afresh at the
// next scale.
bool Atlas::Pack(const std::vector<Vector2>& sizes, float scale)
{
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    SortBy(order, [&](size_t index) { return -sizes[index].Y; });
    _cells.assign(sizes.size(), {});
    int x = 0, y = 0, shelfEnd = 0;
    for (size_t index : order) {
        // Capping the width lets even a very long, thin patch fit across the image, so only the
        // height can make packing fail. At least 8 pixels are kept each way.
        const int width = std::clamp(int(sizes[index].X * scale), 8, _side - 2 * Gutter),
                  height = std::max(int(sizes[index].Y * scale), 8);
        if (x + width + 2 * Gutter > _side)
            std::tie(x, y) = std::pair(0, shelfEnd);
        // The last value is the size of a texel on the surface, 1 / scale, widened by 30%;
        // painters receive it as TexelSize.
        _cells[index] = {x + Gutter, y + Gutter, width, height, 1.3f / scale};
        x += width + 2 * Gutter;
        shelfEnd = std::max(shelfEnd, y + height + 2 * Gutter);
    }
    return shelfEnd <= _side;
}

MeshData Atlas::MeshPatch(size_t index, Detail detail) const
{
    const Patch& patch = _patches[index];
    const Cell& cell = _cells[index];
    const auto& [us, vs] = detail == Detail::Near ? patch.Near : patch.Far;
    const Vector2 low{RangeOf(patch).U.front(), RangeOf(patch).V.front()},
        high{RangeOf(patch).U.back(), RangeOf(patch).V.back()};
    // 0.8% of the range. Below, v is held this far from its ends, because at a ball's pole all
    // angles meet and there is no normal. Going past the ends of u is harmless where the surface
    // closes round, and gives both sides of the seam the same normal.
    const Vector2 step = (high - low) * 0.008f;

    MeshData mesh{.SubMeshes = {{}}};
    std::vector<Vector3> leans;
    for (float v : vs) {
        for (float u : us) {
            const SurfacePoint point = patch.Shape(u, v, detail);
            mesh.Positions.push_back(point.Position);
            mesh.BoneWeights.push_back(point.Weight);
            mesh.Normals.push_back(
                NormalAt(patch.Shape, u, std::clamp(v, low.Y + step.Y, high.Y - step.Y), step, detail));
            mesh.Uv.push_back(Vector2{cell.X + cell.Width * Math::InverseLerp(low.X, high.X, u),
                                      cell.Y + cell.Height * Math::InverseLerp(low.Y, high.Y, v)} /
                              float(_side));
            leans.push_back(point.Lean);
        }
    }
    const int stride = int(us.size());
    // Each vertex is the lower left corner of two triangles, except in the last row, where the
    // loop stops, and in the last column.
    for (int corner = 0; corner + stride < std::ssize(mesh.Positions); ++corner) {
        const int right = corner + 1, above = corner + stride;
        // The diagonals lean the same way on both halves, so that the figure is symmetrical.
        if (right % stride != 0)
            Append(mesh.SubMeshes[0], corner % stride < stride / 2
                                          ? std::array{corner, above, above + 1, corner, above + 1, right}
                                          : std::array{corner, above, right, right, above, above + 1});
    }
    // Must come before the leans, which are already given in their final direction and would
    // otherwise be reversed along with the normals.
    FaceOutwards(mesh);
    // The longer the lean, the smaller the share of the surface's own normal: a length of 0.8
    // leaves 0.2 of it, and 1 replaces it.
    for (size_t i = 0; i < leans.size(); ++i)
        mesh.Normals[i] = (mesh.Normals[i] * (1 - leans[i].Magnitude()) + leans[i]).Normalized();
    return mesh;
}

MeshData Atlas::Mesh(Detail detail) const
{
    MeshData whole{.SubMeshes = {{}}};
    for (size_t index = 0; index < _patches.size(); ++index) {
        const Patch& patch = _patches[index];
        if ((detail == Detail::Near ? patch.Near : patch.Far).U.empty())
            continue;
        // Meshed once and then copied to every offset, so all copies use the same cell of the
        // texture.
        const MeshData part = MeshPatch(index, detail);
        for (Vector3 offset : patch.Offsets) {
            AddTo(whole, part, offset);
            if (patch.IsMirrored)
                AddTo(whole, MirrorImage(part), offset.WithX(-offset.X));
        }
    }
    return whole;
}

void Atlas::PaintCell(Image& image, size_t index, const Painter& painter) const
{
    const Cell& cell = _cells[index];
    const auto& [us, vs] = RangeOf(_patches[index]);
    // The surface is evaluated on a coarse grid, about one square to 6 pixels, and interpolated
    // between: a cell of 120 pixels gets 20 steps, one of 500 the maximum of 72.
    const int steps = std::clamp(std::max(cell.Width, cell.Height) / 6, 8, 72);
    const auto points = Survey(_patches[index], steps);
    for (int y = -Gutter; y < cell.Height + Gutter; ++y) {
        for (int x = -Gutter; x < cell.Width + Gutter; ++x) {
            // Pixels in the gutter are clamped to the cell's edge and so repeat its colour.
            const float u = Math::Clamp01((x + 0.5f) / cell.Width), v = Math::Clamp01((y + 0.5f) / cell.Height);
            // At u or v = 1 the last square is used, since the points one further on are read as
            // well.
            const int column = std::min(int(u * steps), steps - 1), row = std::min(int(v * steps), steps - 1);
            const SurfacePoint *below = &points[row * (steps + 1) + column], *above = below + steps + 1;
            const auto between = [&](Vector3 SurfacePoint::* member) {
                const float across = u * steps - column;
                return Vector3::Lerp(Vector3::Lerp(below[0].*member, below[1].*member, across),
                                     Vector3::Lerp(above[0].*member, above[1].*member, across), v * steps - row);
            };
            const Texel texel{Mix(us.front(), us.back(), u), Mix(vs.front(), vs.back(), v),
                              between(&SurfacePoint::Position), between(&SurfacePoint::Chart), cell.TexelSize};
            image.Pixels[(cell.Y + y) * _side + cell.X + x] = Color32::From(painter(texel));
        }
    }
}

// The ground colour is the first patch's, taken at its middle (the fifth of nine points) and made
// opaque, so space between cells does not stand out at a distance.
Image Atlas::Paint() const
{
    const SurfacePoint sample = Survey(_patches.front(), 2).at(4);
    Image image(_side, _side,
                Color32::From(_patches.front().Paint({0, 0, sample.Position, sample.Chart, 1}).WithAlpha(1)));
    for (size_t index = 0; index < _patches.size(); ++index)
        PaintCell(image, index, _patches[index].Paint);
    return image;
}

// Only the first patch is painted and the rest stays blank, so a patch that is to take overlays
// must head the list.
Image Atlas::PaintOverlay(const Painter& painter, Color blank) const
{
    Image image(_side, _side, Color32::From(blank));
    PaintCell(image, 0, painter);
    return image;
}

} // namespace Art
