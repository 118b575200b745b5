/*
 * Builds one textured quad from a sprite and leaves the drawing to BatchRenderer. The quad is
 * rebuilt for each request for bounds and each camera, so changes to the sprite or tint need no
 * notice.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "runtime/reflection/Describe.h"

Bounds SpriteRenderer::WorldBounds()
{
    // No camera is known here, so the quad is built unturned.
    Build(Quaternion::Identity);
    return BatchRenderer::WorldBounds();
}

void SpriteRenderer::Prepare(const Camera& camera)
{
    // Undoes the object's own rotation R first: R * (R inverse * C) leaves the camera's rotation
    // C.
    Build(FacesCamera ? GetTransform()->Rotation().Inverse() * camera.GetTransform()->Rotation()
                      : Quaternion::Identity);
}

void SpriteRenderer::Build(Quaternion turn)
{
    // Comes before the check, so a renderer that lost its picture does not keep the old quad.
    Clear();
    if (!Picture || !Picture->Source)
        return;
    const Sprite& sprite = *Picture;
    // With an area of 200 x 100, a centred pivot and 100 pixels per unit, the corners run from
    // (-1, -0.5) to (1, 0.5).
    const auto corner = [&](Vector2 at) {
        const Vector2 position = Vector2::Scale(at - sprite.Pivot, sprite.Area.Size()) / sprite.PixelsPerUnit;
        const Vector2 pixel = sprite.Area.Min() + Vector2::Scale(at, sprite.Area.Size());
        return BatchVertex{turn * Vector3::From(position),
                           {pixel.X / sprite.Source->Width(), pixel.Y / sprite.Source->Height()},
                           Color32::From(Tint)};
    };
    BeginBatch({.MainTexture = sprite.Source});
    // The corners go round the edge from the lower left by way of the upper left.
    AddQuads(std::array{corner({0, 0}), corner({0, 1}), corner({1, 1}), corner({1, 0})});
}

DESCRIBE(SpriteRenderer)
{
    Base<BatchRenderer>();
    FIELDS(Picture, Tint, FacesCamera);
}

DESCRIBE(Sprite)
{
    Base<SceneThing>();
}
