#include "features/dressup/OrthographicCameraSetup.h"

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/templates/TemplateBuilder.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>
#include <cmath>

namespace {

/// How far in front of the figure the camera stands; an orthographic view has no perspective to lose. It looks down a
/// little, as at a model on a runway, so that her shadow lies on the floor.
constexpr float Distance = 6;
constexpr Vector3 Eye{0, 0.7f, Distance};
/// Seconds to cover most of the way to a new framing.
constexpr float Glide = 0.18f;

}

Handle<RenderTexture> OrthographicCameraSetup::Picture()
{
    if (!_picture) {
        _picture = NewThing<RenderTexture>(PictureWidth, PictureHeight, 24, RenderTextureFormat::ARGB32, 4);
        if (Camera)
            Camera->TargetTexture = _picture;
    }
    return _picture;
}

void OrthographicCameraSetup::SetZoom(int level)
{
    _zoom = std::clamp(level, 0, 3);
}

void OrthographicCameraSetup::SetPan(int level)
{
    _pan = std::clamp(level, 0, 2);
}

void OrthographicCameraSetup::PlayDressupParticleSystem()
{
    if (DressupParticle)
        DressupParticle->Play();
}

void OrthographicCameraSetup::ResetCameraSettings()
{
    _zoom = 0;
    _pan = 0;
    Apply(Wanted());
}

OrthographicCameraSetup::Framing OrthographicCameraSetup::Wanted() const
{
    switch (_zoom) {
    case 1: {
        // Each pan level moves the frame down by most of its own height.
        const float top = (WholeCentre.Y + FaceCentre.Y) * 0.5f + 0.1f;
        return {{WholeCentre.X, top - 0.5f * static_cast<float>(_pan), 0}, 0.62f};
    }
    case 2: return {{FaceCentre.X, FaceCentre.Y - 0.1f, 0}, 0.36f};
    case 3: return {WholeCentre, WholeSize / 0.85f};
    default: return {WholeCentre, WholeSize};
    }
}

void OrthographicCameraSetup::Apply(const Framing& framing)
{
    if (!Camera)
        return;
    const auto root = GetTransform()->Position();
    Camera->Orthographic = true;
    Camera->OrthographicSize = framing.Size;
    Camera->GetTransform()->SetPosition(root + framing.Centre + Eye);
    Camera->GetTransform()->LookAt(root + framing.Centre);
}

void OrthographicCameraSetup::OnEnable()
{
    if (Camera) {
        Camera->CullingMask = LayerMask::Of(Layers::Define(FigureLayer));
        Camera->SetAspect(float(PictureWidth) / float(PictureHeight));
        Picture();
    }
    ResetCameraSettings();
}

void OrthographicCameraSetup::OnFrame()
{
    if (!Camera)
        return;
    const Framing wanted = Wanted();
    const auto root = GetTransform()->Position();
    const Vector3 now = Camera->GetTransform()->Position() - root - Eye;
    const float step = 1 - std::exp(-Time::Delta() / Glide);
    const float size = Camera->OrthographicSize + (wanted.Size - Camera->OrthographicSize) * step;
    Apply({now + (wanted.Centre - now) * step, size});
}

void OrthographicCameraSetup::OnLateFrame()
{
    if (CharacterRoot)
        CharacterRoot->GetObject()->SetLayerRecursively(Layers::Define(FigureLayer));
}

void OrthographicCameraSetup::OnDestroy()
{
    if (_picture)
        Destroy(_picture);
}

DESCRIBE(OrthographicCameraSetup)
{
    Base<Component>();
    FIELDS(Camera, CharacterRoot, DressupParticle, WholeSize, WholeCentre);
    Mark(OptionalReferences{{"DressupParticle"}});
}
