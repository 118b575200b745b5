/*
 * Keeps shader values in two flat lists, one of vectors and one of textures, each searched from
 * its front by id. Setting an id again overwrites its entry, so an id occurs at most once in a
 * list.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace {

template <class Entries> auto* FindValue(Entries& entries, PropertyId id)
{
    for (auto& [key, value] : entries)
        if (key == id)
            return &value;
    // A null pointer to the value type, const when the list is. `front` stands inside `decltype`
    // and is never run, so an empty list is fine here.
    return decltype(&entries.front().second)();
}

template <class Entries, class T> void SetValue(Entries& entries, PropertyId id, const T& value)
{
    if (T* existing = FindValue(entries, id))
        *existing = value;
    else
        entries.emplace_back(id, value);
}

}

void MaterialPropertyBlock::SetVector(PropertyId id, Vector4 value)
{
    SetValue(_vectors, id, value);
}

void MaterialPropertyBlock::RemoveVector(PropertyId id)
{
    std::erase_if(_vectors, [id](const auto& entry) { return entry.first == id; });
}

void MaterialPropertyBlock::SetTexture(PropertyId id, Handle<Texture> texture)
{
    SetValue(_textures, id, texture);
}

const Vector4* MaterialPropertyBlock::FindVector(PropertyId id) const
{
    return FindValue(_vectors, id);
}

Handle<Texture> MaterialPropertyBlock::GetTexture(PropertyId id) const
{
    return FindTexture(id);
}

Texture* MaterialPropertyBlock::FindTexture(PropertyId id) const
{
    const Handle<Texture>* texture = FindValue(_textures, id);
    return texture ? texture->Get() : nullptr;
}

void MaterialPropertyBlock::Clear()
{
    _vectors.clear();
    _textures.clear();
}
