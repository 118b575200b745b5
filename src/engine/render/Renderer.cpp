/*
 * Keeps each renderer's materials and property blocks, tells whether it moved or is in view, and
 * holds one list of the enabled renderers. A renderer remembers its place in that list, so
 * disabling blanks one entry and enabling appends, sometimes closing the gaps first. Material
 * copies made on request are noted in _ownMaterials, which tells them from shared ones when the
 * renderer is copied or released.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/render/gl/Frustum.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>

namespace {

/// A thing that stood still for this many frames counts as still again. Something that moves every other frame, as
/// a clip of few keys may, must not take turns between the two.
constexpr int FramesToSettle = 10;

std::vector<Renderer*> enabledRenderers;
std::size_t gaps = 0;

}

void Renderer::SetSharedMaterial(Handle<Material> material)
{
    SharedMaterials.resize(std::max<std::size_t>(SharedMaterials.size(), 1));
    SharedMaterials.front() = material;
}

// The copy takes over the slot, so the next call finds it in _ownMaterials and returns it as it
// is. Two slots that share one material get a copy each.
Handle<Material> Renderer::OwnMaterial(std::size_t slot)
{
    if (slot >= SharedMaterials.size() || !SharedMaterials[slot])
        return {};
    Handle<Material>& material = SharedMaterials[slot];
    if (std::ranges::find(_ownMaterials, material) == _ownMaterials.end()) {
        material = material->Copy();
        material->SetName(material->Name() + " (Instance)");
        _ownMaterials.push_back(material);
    }
    return material;
}

std::vector<Handle<Material>> Renderer::OwnMaterials()
{
    for (std::size_t slot = 0; slot < SharedMaterials.size(); ++slot)
        OwnMaterial(slot);
    return SharedMaterials;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, std::size_t slot)
{
    // Never shrinks the list; slots skipped on the way get default blocks.
    _slotBlocks.resize(std::max(_slotBlocks.size(), slot + 1));
    _slotBlocks[slot] = block;
}

const MaterialPropertyBlock& Renderer::GetPropertyBlock(std::size_t slot) const
{
    static const MaterialPropertyBlock empty;
    return slot < _slotBlocks.size() ? _slotBlocks[slot] : empty;
}

// A move in frame 100 gives true up to frame 109 and false from 110 on. The initial _movedInFrame
// lies so far back that a renderer which has not moved yet is far outside that span.
bool Renderer::Moves(const Matrix4& model) const
{
    // The first place it is drawn at is no move.
    if (_drawnAt && *_drawnAt != model)
        _movedInFrame = Time::FrameCount();
    _drawnAt = model;
    return unsigned(Time::FrameCount() - _movedInFrame) < FramesToSettle;
}

bool Renderer::IsVisible()
{
    if (!IsActiveAndEnabled())
        return false;
    const Bounds bounds = WorldBounds();
    return std::ranges::any_of(Camera::Enabled(), [&](const Camera* camera) {
        return camera->CullingMask.Contains(GetObject()->Layer()) &&
               Frustum(camera->ProjectionMatrix() * camera->WorldToCameraMatrix()).Touches(bounds);
    });
}

const std::vector<Renderer*>& Renderer::Enabled()
{
    return enabledRenderers;
}

void Renderer::OnEnable()
{
    // With 10 entries, 6 gaps are closed but 5 are left. The survivors need their new _place, or
    // OnDisable would blank another renderer's entry.
    if (gaps > enabledRenderers.size() / 2) {
        std::erase(enabledRenderers, nullptr);
        for (std::size_t place = 0; Renderer * renderer : enabledRenderers)
            renderer->_place = place++;
        gaps = 0;
    }
    _place = enabledRenderers.size();
    enabledRenderers.push_back(this);
}

void Renderer::OnDisable()
{
    // Blanked rather than erased, since erasing would shift the places of all later renderers.
    enabledRenderers.at(_place) = nullptr;
    ++gaps;
}

// Only slots that hold one of the source's own copies get a new one; other materials stay shared.
void Renderer::OnCopied(const Component& source, const CopyMap&)
{
    // The source's own materials die with it, so a copy cannot share them.
    const auto& owned = static_cast<const Renderer&>(source)._ownMaterials;
    for (Handle<Material>& material : SharedMaterials)
        if (material && std::ranges::find(owned, material) != owned.end())
            material = _ownMaterials.emplace_back(material->Copy());
}

void Renderer::Release()
{
    for (const Handle<Material>& material : _ownMaterials)
        DestroyNow(material);
}

DESCRIBE(Renderer)
{
    Base<Component>();
    Field("Materials", &Type::SharedMaterials);
}
