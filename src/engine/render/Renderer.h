#pragma once

#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <limits>

class DrawList;

/// Something that cameras draw while it is enabled and active. Material i draws sub-mesh i.
class Renderer : public Component {
public:
    /// Reading these copies nothing, so a change to one shows wherever it is used.
    std::vector<Handle<Material>> SharedMaterials;

    Handle<Material> SharedMaterial() const
    {
        return SharedMaterials.empty() ? Handle<Material>() : SharedMaterials.front();
    }
    void SetSharedMaterial(Handle<Material> material);
    /// The renderer's own copy for a slot, made on first access and destroyed with the renderer.
    Handle<Material> OwnMaterial(std::size_t slot = 0);
    std::vector<Handle<Material>> OwnMaterials();

    /// A block is copied and replaces the earlier one whole. That of a slot holds over the renderer's.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
    void SetPropertyBlock(const MaterialPropertyBlock& block, std::size_t slot);
    const MaterialPropertyBlock& GetPropertyBlock() const { return _block; }
    const MaterialPropertyBlock& GetPropertyBlock(std::size_t slot) const;

    virtual Bounds WorldBounds() = 0;
    /// Whether it lies in the view of an enabled camera.
    bool IsVisible();

    /// For the renderer: the enabled ones, oldest first. Entries may be null.
    static const std::vector<Renderer*>& Enabled();
    /// Adds what this renderer shows to the list of one camera.
    virtual void Submit(DrawList& list) = 0;
    /// For the renderer: whether it is drawn at `model` having stood elsewhere during the last few frames. What moves
    /// is drawn anew each frame, so that the picture kept of what stands still can stay.
    bool Moves(const Matrix4& model) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCopied(const Component& source, const CopyMap& map) override;
    void Release() override;

private:
    MaterialPropertyBlock _block;
    std::vector<MaterialPropertyBlock> _slotBlocks;
    std::vector<Handle<Material>> _ownMaterials;
    std::size_t _place = 0;
    mutable std::optional<Matrix4> _drawnAt;
    mutable int _movedInFrame = std::numeric_limits<int>::min() / 2;
};
