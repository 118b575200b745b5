#pragma once

#include "engine/math/Color.h"
#include "engine/render/PropertyId.h"
#include "engine/render/Texture.h"

#include <vector>

/// Values for shader properties. Set on a renderer, it overrides the material without copying it.
class MaterialPropertyBlock {
public:
    void SetFloat(PropertyId id, float value) { SetVector(id, {value, 0, 0, 0}); }
    void SetColor(PropertyId id, Color value) { SetVector(id, value.ToVector()); }
    void SetVector(PropertyId id, Vector4 value);
    void SetTexture(PropertyId id, Handle<Texture> texture);
    /// Of a value, so that the material's shows again.
    void RemoveVector(PropertyId id);

    /// Null when it was never set.
    const Vector4* FindVector(PropertyId id) const;
    /// None when it was never set, or has been destroyed.
    Handle<Texture> GetTexture(PropertyId id) const;
    Texture* FindTexture(PropertyId id) const;

    bool IsEmpty() const { return _vectors.empty() && _textures.empty(); }
    void Clear();

private:
    std::vector<std::pair<PropertyId, Vector4>> _vectors;
    std::vector<std::pair<PropertyId, Handle<Texture>>> _textures;
};
