/*
 * Keeps textures and animation clips that several users share, under string keys with a reference
 * counter. A get that finds its entry adds a user; one that misses loads the package, builds the
 * thing and enters it with one user, save for GetLoadedAnimationClip, which only looks. When the
 * last user lets go, the handler attached on entry takes the entry out of its map and destroys
 * what it held. The two texture caches are separate, so a texture must go back through the release
 * call that matches its get.
 */
#include "characters/packages/AssetVornService.h"
#include "assets/vorn/VornAssetImporter.h"
#include "assets/vorn/VornBundle.h"
#include "assets/vorn/VornRootComponent.h"
#include "characters/rig/CharacterComponent.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Transform.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"

using namespace Vessa::Vorn;

namespace Korrin::Services {

namespace {

/// Enters a thing with one user; `released` is told when the last lets go.
template <class Cache, class Thing>
void Enter(Cache& cache, const std::string& key, Thing thing, std::function<void(Vessa::ReferenceCounter&)> released)
{
    // Callers look the key up first: for a key already present emplace keeps the old entry, and
    // the new thing would be left out of the cache with no one to destroy it.
    auto& counter = cache.emplace(key, typename Cache::mapped_type{Vessa::ReferenceCounter(key), std::move(thing)})
                        .first->second.Counter;
    counter.Retain();
    counter.OnAllReleased.Add(std::move(released));
}

/// Enters a thing with one user. When the last lets go, it leaves the cache and is given to `destroy`.
template <class Cache, class Thing, class Destroyer>
void Share(Cache& cache, const std::string& key, Thing thing, Destroyer destroy)
{
    // The cache holds the counter, so it outlives this handler.
    Enter(cache, key, std::move(thing),
          [&cache, key, destroy](Vessa::ReferenceCounter&) { destroy(cache.extract(key).mapped().Thing); });
}

/// One texture for each surface of the package's first image.
std::vector<Handle<Texture2D>> MakeTextures(VornBundle& bundle, int textureMipLevel, int minTextureRes)
{
    std::vector<Handle<Texture2D>> textures;
    if (bundle.DecompressedTextures->empty())
        return textures;
    // Only the first entry of the map is used; its surfaces come out in order, so index 0 is the
    // main picture and 1 the alpha, as GetTexture names them.
    Vessa::Imaging::TextureDecoder& image = *bundle.DecompressedTextures->begin()->second;
    for (int surface = 0; surface < image.TextureCount(); ++surface)
        textures.push_back(image.CreateTexture(false, true, surface, textureMipLevel, minTextureRes));
    return textures;
}

/// Those of the package's first animation file.
ClipSet ImportClips(const VornBundle& bundle, const ImportOptions& options)
{
    VornAssetImporter importer;
    importer.Import(bundle, options);
    // The caller receives the first set alone, so the others are destroyed while they can still be
    // reached: of three sets, 1 and 2 go.
    for (std::size_t surplus = 1; surplus < importer.AnimationClips.size(); ++surplus)
        for (const auto& [layer, clip] : importer.AnimationClips[surplus])
            DestroyNow(clip);
    return importer.AnimationClips.empty() ? ClipSet() : importer.AnimationClips.front();
}

}

std::vector<Handle<Texture2D>> AssetVornService::GetTexture(const std::string& texturePath,
                                                            const ErrorCallback& onError, int textureMipLevel,
                                                            int minTextureRes)
{
    const std::string id = VornBundle::GetAssetIdFromPath(texturePath);
    // One picture asked for at 256 and at 512 makes two entries, each with its own textures and
    // count.
    const std::string key = fmt::format("{}:{}", id, minTextureRes);
    if (const auto shared = _textureSets.find(key); shared != _textureSets.end()) {
        shared->second.Counter.Retain();
        return shared->second.Thing;
    }

    std::vector<Handle<Texture2D>> textures =
        MakeTextures(*GetTextureVorn(texturePath, onError), textureMipLevel, minTextureRes);
    if (textures.empty())
        return {};
    // For id 77 at 256 the names are 77_Main:256 and 77_Alpha:256, and plain 77 from the third
    // surface on.
    for (std::size_t surface = 0; surface < textures.size(); ++surface)
        textures[surface]->SetName(
            surface > 1 ? id : fmt::format("{}_{}:{}", id, surface == 0 ? "Main" : "Alpha", minTextureRes));
    Share(_textureSets, key, textures,
          [](const std::vector<Handle<Texture2D>>& set) { std::ranges::for_each(set, DestroyNow); });
    return textures;
}

// A get adds one user for the whole set, so release it once, through any one of its textures, and
// not once for each. The return right after Release matters: the last release removes the entry
// from the map that the loop is walking.
void AssetVornService::ReleaseTexture(const Handle<Texture>& texture)
{
    if (!texture)
        return;
    for (auto& [key, set] : _textureSets)
        if (std::ranges::any_of(set.Thing, [&](const Handle<Texture2D>& member) { return member == texture; }))
            return set.Counter.Release();
    Log::Info("Unable to find the ref counter!!:{}", texture->Name().substr(0, texture->Name().rfind('_')));
}

// The key is the id alone, so the first request's mip level and resolution decide what later users
// get while the set lives. The textures keep the names they were made with.
std::vector<Handle<Texture2D>> AssetVornService::GetTexture_Old(const std::string& texturePath,
                                                                const ErrorCallback& onError, int textureMipLevel,
                                                                int minTextureRes)
{
    Log::Info("AssetVORN GetTexture:{}", textureMipLevel);
    const std::string id = VornBundle::GetAssetIdFromPath(texturePath);
    if (const auto shared = _textures.find(id); shared != _textures.end()) {
        shared->second.Counter.Retain();
        return shared->second.Thing;
    }
    std::vector<Handle<Texture2D>> textures =
        MakeTextures(*GetTextureVorn(texturePath, onError), textureMipLevel, minTextureRes);
    if (textures.empty())
        return {};
    Enter(_textures, id, textures, Weak(this, &AssetVornService::OnTextureAllReleased));
    return textures;
}

void AssetVornService::ReleaseTexture_Old(const Handle<Texture>& texture)
{
    // A set is known by any of its textures, whatever names its picture gave them.
    for (auto& [id, set] : _textures)
        if (texture && Contains(set.Thing, texture))
            return set.Counter.Release();
}

// Looks only among the sets from GetTexture_Old; one from GetTexture is not found here.
bool AssetVornService::IsReferenceCounted(const Handle<Texture>& texture) const
{
    return texture &&
           std::ranges::any_of(_textures, [&](const auto& entry) { return Contains(entry.second.Thing, texture); });
}

void AssetVornService::OnTextureAllReleased(Vessa::ReferenceCounter& counter)
{
    // The cache holds the counter: take what is needed before the entry goes.
    auto entry = _textures.extract(std::string(counter.Identifier));
    std::ranges::for_each(entry.mapped().Thing, DestroyNow);
}

void AssetVornService::OnAnimationClipAllReleased(Vessa::ReferenceCounter& counter)
{
    auto entry = _animationClips.extract(std::string(counter.Identifier));
    DestroyNow(entry.mapped().Thing);
}

// Empty when FemaleBone gives no rig, and then the callers import nothing.
std::optional<ImportOptions> AssetVornService::ClipOptions()
{
    const Handle<CharacterComponent> rig = FemaleBone();
    if (!rig)
        return std::nullopt;
    return ImportOptions{.IgnoreAsset = true,
                         .IgnoreTexture = true,
                         .AnimationRoot = rig->GetTransform(),
                         .HeadComponent = rig->Head(),
                         .BodyComponent = rig->Body()};
}

// Imports the clips against the character rig and, for an item, again against animationRoot, which
// is unused when itemRoot is empty. An import without clips adds no entry, so a single new entry
// can come from either.
void AssetVornService::ImportAnimation(VornBundle& bundle, const Root& itemRoot, Handle<Transform> animationRoot)
{
    std::optional<ImportOptions> options = ClipOptions();
    if (!options)
        return;
    options->VornComponent = itemRoot;
    const auto importFor = [&](Handle<Transform> root) {
        options->AnimationRoot = root;
        if (ClipSet clips = ImportClips(bundle, *options); !clips.empty())
            bundle.AnimationClips.push_back(std::move(clips));
    };
    importFor(options->AnimationRoot);
    if (itemRoot)
        importFor(animationRoot);
}

Handle<AnimationClip> AssetVornService::GetAnimationClip(const std::string& animationPath, AnimLayers layer,
                                                         const ErrorCallback& onError)
{
    const std::string name = GetAnimationClipNameByPath(animationPath, layer);
    if (const auto shared = _animationClips.find(name); shared != _animationClips.end()) {
        shared->second.Counter.Retain();
        return shared->second.Thing;
    }

    const Bundle bundle = GetAnimationVorn(animationPath, onError);
    std::optional<ImportOptions> options = bundle->HasAnimations() ? ClipOptions() : std::nullopt;
    if (!options)
        return {};
    options->AnimationLayers = layer;
    const ClipSet clips = ImportClips(*bundle, *options);
    // The cache takes one layer under this name; clips built for others have no owner and would be
    // left behind.
    for (const auto& [builtLayer, clip] : clips)
        if (builtLayer != layer)
            DestroyNow(clip);
    if (!clips.empty())
        Enter(_animationClips, name, clips.ValueOr(layer), Weak(this, &AssetVornService::OnAnimationClipAllReleased));
    return clips.ValueOr(layer);
}

// Never loads: an unknown name gives an empty handle. A hit adds a user, who must release the
// clip.
Handle<AnimationClip> AssetVornService::GetLoadedAnimationClip(const std::string& name)
{
    const auto shared = _animationClips.find(name);
    if (shared == _animationClips.end())
        return {};
    shared->second.Counter.Retain();
    return shared->second.Thing;
}

// The clip's own name serves as the key, so it must still be the one it was cached under; a
// renamed clip is not found and ReleaseAnimationClip then does nothing. The handles are compared
// as well, because another clip may bear the same name.
bool AssetVornService::IsReferenceCounted(const Handle<AnimationClip>& clip) const
{
    const auto shared = clip ? _animationClips.find(clip->Name()) : _animationClips.end();
    return shared != _animationClips.end() && shared->second.Thing == clip;
}

void AssetVornService::ReleaseAnimationClip(const Handle<AnimationClip>& clip)
{
    if (IsReferenceCounted(clip))
        _animationClips.at(clip->Name()).Counter.Release();
}

std::string AssetVornService::GetAnimationPath(int animationAssetId)
{
    return fmt::format("3DPackages/Animation/animation.{}.vorn", animationAssetId);
}

std::string AssetVornService::GetAnimationClipNameByPath(const std::string& animationPath, AnimLayers layers)
{
    return fmt::format("{}:{}", VornBundle::GetAssetIdFromPath(animationPath), layers);
}

std::vector<std::string> AssetVornService::GetAnimationClipNamesByPath(const std::string& animationPath,
                                                                       AnimLayers layers)
{
    std::vector<std::string> names;
    // Tries one bit at a time, lowest first, so a mask of two flags gives two names. Flags above
    // Other1 are not looked at.
    for (int bit = 1; bit <= int(AnimLayers::Other1); bit <<= 1)
        if (HasFlag(layers, AnimLayers(bit)))
            names.push_back(GetAnimationClipNameByPath(animationPath, AnimLayers(bit)));
    return names;
}

// The counts are not consulted: things still in use go too. Each map is emptied before its
// contents are destroyed, so a release that comes later finds no entry and nothing is destroyed
// twice.
void AssetVornService::DestroyCaches()
{
    for (const auto& [id, set] : std::exchange(_textures, {}))
        for (const Handle<Texture2D>& texture : set.Thing)
            Destroy(texture);
    for (const auto& [key, set] : std::exchange(_textureSets, {}))
        for (const Handle<Texture2D>& texture : set.Thing)
            Destroy(texture);
    for (const auto& [name, clip] : std::exchange(_animationClips, {}))
        Destroy(clip.Thing);
    for (const Handle<Texture2D>& picture : std::exchange(_headPictures, {}))
        Destroy(picture);
}

}
