/*
 * Delays the destruction of textures so that a file shown again soon can have them back.
 * DestroyLater queues a file's textures with the time, TryRevive takes them out again, and OnFrame
 * destroys those that waited too long. The static calls reach the queue through Current.
 */
#include "bundles/loaders/TextureDestroyer.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/Time.h"
#include "runtime/reflection/Describe.h"

namespace Vessa::Loader {
namespace {

/// The enabled one; main thread only.
Handle<TextureDestroyer>& Current()
{
    static Handle<TextureDestroyer> current;
    return current;
}

void DestroyAll(const TextureDestroyer::Textures& textures)
{
    for (const auto& texture : textures)
        if (texture)
            Destroy(texture);
}

}

void TextureDestroyer::DestroyLater(const std::string& fileName, Textures textures)
{
    const auto destroyer = Current();
    if (!destroyer)
        return DestroyAll(textures);
    // Adding at the back keeps the oldest entry in front, which OnFrame relies on.
    destroyer->_pool.push_back({fileName, std::move(textures), Time::UnscaledSinceStart()});
}

TextureDestroyer::Textures TextureDestroyer::TryRevive(const std::string& fileName)
{
    const auto destroyer = Current();
    if (!destroyer)
        return {};
    auto& pool = destroyer->_pool;
    const auto found = std::ranges::find(pool, fileName, &TexturePoolElement::FileName);
    if (found == pool.end())
        return {};
    Textures textures = std::move(found->Textures);
    pool.erase(found);
    // A file comes back whole or not at all: if one of three textures is gone, the other two are
    // destroyed and the caller gets none.
    if (std::ranges::any_of(textures, [](const Handle<Texture2D>& texture) { return !texture; })) {
        DestroyAll(textures);
        return {};
    }
    return textures;
}

void TextureDestroyer::OnEnable()
{
    if (!Current())
        Current() = Handle<TextureDestroyer>(this);
}

void TextureDestroyer::OnDisable()
{
    if (Current() == Handle<TextureDestroyer>(this))
        Current() = {};
    for (const auto& element : std::exchange(_pool, {}))
        DestroyAll(element.Textures);
}

void TextureDestroyer::OnFrame()
{
    const float now = Time::UnscaledSinceStart();
    // With a WaitingTime of 8, textures queued at 10 go in the first frame after 18. The loop
    // stops at the first entry that is still young enough.
    while (!_pool.empty() && _pool.front().Time + WaitingTime < now) {
        DestroyAll(_pool.front().Textures);
        _pool.pop_front();
    }
}

}

DESCRIBE(Vessa::Loader::TextureDestroyer)
{
    Base<Component>();
    FIELDS(WaitingTime);
}
