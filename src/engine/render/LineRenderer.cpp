/*
 * Rebuilds a list of points into flat quads for the camera that is about to draw, each turned to
 * face it. Prepare picks the pairs of points, WorldPoint brings them into world space, and
 * AddSegment widens each pair into a ribbon.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "runtime/reflection/Describe.h"

void LineRenderer::SetBox(const Bounds& box)
{
    const auto corner = [&](int bits) {
        return box.Min() + Vector3::Scale(box.Size(), {float(bits & 1), float(bits >> 1 & 1), float(bits >> 2 & 1)});
    };
    Separate = true;
    Points.clear();
    // Bits 1, 2 and 4 of a corner choose the far side in x, y and z. Each edge is added once, from
    // the end whose bit is clear: corner 5 adds only 5 to 7. That makes 12 pairs.
    for (int from = 0; from < 8; ++from)
        for (const int axis : {1, 2, 4})
            if (!(from & axis))
                Points.insert(Points.end(), {corner(from), corner(from | axis)});
}

Vector3 LineRenderer::WorldPoint(std::size_t index) const
{
    return UseWorldSpace ? Points[index] : GetTransform()->TransformPoint(Points[index]);
}

Bounds LineRenderer::WorldBounds()
{
    Bounds bounds(Points.empty() ? GetTransform()->Position() : WorldPoint(0), Vector3::Zero);
    for (std::size_t i = 1; i < Points.size(); ++i)
        bounds.Encapsulate(WorldPoint(i));
    return bounds;
}

Matrix4 LineRenderer::Placement()
{
    // The vertices are already in world space, so a transform here would be applied a second time.
    return Matrix4::Identity;
}

void LineRenderer::Prepare(const Camera& camera)
{
    Clear();
    // Separate pairs step by two, so an odd last point is left out: five points give 0-1 and 2-3.
    for (std::size_t i = 1; i < Points.size(); i += Separate ? 2 : 1)
        AddSegment(camera, WorldPoint(i - 1), WorldPoint(i));
    // With two points the closing line would only repeat the first.
    if (Loop && !Separate && Points.size() > 2)
        AddSegment(camera, WorldPoint(Points.size() - 1), WorldPoint(0));
}

void LineRenderer::AddSegment(const Camera& camera, Vector3 from, Vector3 to)
{
    const Transform& eye = *camera.GetTransform();
    const Vector3 forward = eye.Forward();
    const auto halfWidthAt = [&](Vector3 point) {
        const Vector3 sight = camera.Orthographic ? forward : point - eye.Position();
        const float halfHeight = camera.Orthographic ? camera.OrthographicSize
                                                     : Vector3::Dot(sight, forward) *
                                                           std::tan(camera.ShownFieldOfView() * Math::DegToRad / 2);
        // The view is 2 * halfHeight tall, so half of a width in pixels is Width * halfHeight /
        // PixelHeight. With a half height of 5, 1000 pixels and Width 4, that is 0.02 to each
        // side.
        return Vector3::Cross(to - from, sight).Normalized() * Width *
               (WidthInPixels ? halfHeight / camera.PixelHeight() : 0.5f);
    };
    const Vector3 atStart = halfWidthAt(from);
    const Vector3 atEnd = halfWidthAt(to);
    const Color32 tint = Color32::From(Tint);
    const BatchVertex corners[] = {{from - atStart, {0, 0}, tint},
                                   {from + atStart, {0, 1}, tint},
                                   {to + atEnd, {1, 1}, tint},
                                   {to - atEnd, {1, 0}, tint}};
    AddQuads(corners);
}

DESCRIBE(LineRenderer)
{
    Base<BatchRenderer>();
    FIELDS(Points, Separate, Loop, UseWorldSpace, Width, WidthInPixels, Tint);
}
