#include "engine/render/BlobShadow.h"

#include "engine/render/gl/DrawList.h"
#include "engine/scene/Transform.h"
#include "runtime/reflection/Describe.h"

Vector3 BlobShadow::Center() const
{
    return Follow ? Offset + GetTransform()->InverseTransformPoint(Follow->Position()).WithY(0) : Offset;
}

Bounds BlobShadow::WorldBounds()
{
    return Bounds(Center(), {Size.X, 0, Size.Y}).Transformed(GetTransform()->LocalToWorld());
}

void BlobShadow::Submit(DrawList& list)
{
    if (!list.Sees(WorldBounds()))
        return;
    // The shader reads the part of each axis that is fully dark from red and green. The soft edge is equally wide all
    // round.
    const float edge = std::min(Size.X, Size.Y) * (1 - Math::Clamp(Squareness, 0.f, 0.95f));
    const Color32 shape = Color32::From({1 - edge / Size.X, 1 - edge / Size.Y, 0, Strength});
    const Vector3 center = Center();
    const auto corner = [&](float x, float z) {
        return BatchVertex{
            GetTransform()->TransformPoint(center + Vector3{x * Size.X, 0, z * Size.Y} / 2), {x, z}, shape};
    };
    const std::array corners{corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1)};
    // Three corners place the quad, and the tint gives its shape.
    Matrix4 placed;
    for (int column = 0; column < 3; ++column)
        placed.SetColumn(column, Vector4::From(corners[column * 3 / 2].Position, 0));
    placed.SetColumn(3, {float(shape.R), float(shape.G), float(shape.A), 1});
    list.AddShadow(corners, Moves(placed));
}

DESCRIBE(BlobShadow)
{
    Base<Renderer>();
    FIELDS(Size, Offset, Squareness, Strength, Follow);
}
