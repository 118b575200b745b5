/*
 * Looks names up in the atlas's own entries first, then in the built-in artwork, and makes sprite
 * objects from either. New entries or a new material invalidate the stage.
 */
#include "kits/widgets/Atlas.h"

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "kits/widgets/drawing/SpriteLibrary.h"
#include "kits/widgets/drawing/Stage.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>

namespace Ui {

Handle<Material> Atlas::SpriteMaterial()
{
    // The second handle marks the material as made here, so that OnDestroy destroys it but not one
    // passed in.
    if (!_material)
        _material = _ownMaterial = NewThing<Material>("Unlit/Transparent Colored");
    return _material;
}

void Atlas::SetSpriteMaterial(Handle<Material> material)
{
    _material = std::move(material);
    MarkChanged();
}

void Atlas::SetEntries(std::vector<SpriteEntry> entries)
{
    _entries = std::move(entries);
    MarkChanged();
}

const SpriteEntry* Atlas::FindEntry(std::string_view name) const
{
    // The first of duplicate names wins. The pointer lasts only until the entries are replaced.
    const auto entry = std::ranges::find(_entries, name, &SpriteEntry::Name);
    return entry == _entries.end() ? nullptr : &*entry;
}

bool Atlas::Has(const std::string& name) const
{
    return FindEntry(name) || FindArtwork(name);
}

Handle<::Sprite> Atlas::GetSprite(const std::string& name)
{
    const SpriteEntry* entry = FindEntry(name);
    const Handle<Texture> texture = entry ? SpriteMaterial()->MainTexture() : Handle<Texture>();
    if (!texture && !FindArtwork(name))
        return {};
    const auto sprite = NewThing<::Sprite>(texture);
    sprite->SetName(name);
    // Entries count Y from the top and the area from the bottom: height 256, Y 10 and entry height
    // 20 give 226.
    if (texture)
        sprite->Area = {float(entry->X), float(texture->Height() - entry->Y - entry->Height), float(entry->Width),
                        float(entry->Height)};
    return sprite;
}

void Atlas::MarkChanged()
{
    Stage::Get().Invalidate();
}

void Atlas::OnDestroy()
{
    Destroy(_ownMaterial);
    MarkChanged();
}

} // namespace Ui

DESCRIBE(Ui::Atlas)
{
    Base<Component>();
}
