#include "characters/packages/AssetVornService.h"
#include "assets/vorn/VornAssetImporter.h"
#include "assets/vorn/VornBundle.h"
#include "assets/vorn/VornRootComponent.h"
#include "characters/rig/CharacterComponent.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Transform.h"
#include "runtime/Log.h"

using namespace Vessa::Vorn;

namespace Korrin::Services {

namespace {

/// Enters a thing with one user. When the last lets go, it leaves the cache and is given to `destroy`.
template <class Cache, class Thing, class Destroyer>
void Share(Cache& cache, const std::string& key, Thing thing, Destroyer destroy)
{
    auto& counter = cache.emplace(key, typename Cache::mapped_type{Vessa::ReferenceCounter(key), std::move(thing)})
                        .first->second.Counter;
    counter.Retain();
    // The cache holds the counter, so it outlives this handler.
    counter.OnAllReleased.Add(
        [&cache, key, destroy](Vessa::ReferenceCounter&) { destroy(cache.extract(key).mapped().Thing); });
}

/// Those of the package's first animation file.
ClipSet ImportClips(const VornBundle& bundle, const ImportOptions& options)
{
    VornAssetImporter importer;
    importer.Import(bundle, options);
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
    const std::string key = fmt::format("{}:{}", id, minTextureRes);
    if (const auto shared = _textureSets.find(key); shared != _textureSets.end()) {
        shared->second.Counter.Retain();
        return shared->second.Thing;
    }

    const Bundle bundle = GetTextureVorn(texturePath, onError);
    if (bundle->DecompressedTextures->empty())
        return {};
    Vessa::Imaging::TextureDecoder& image = *bundle->DecompressedTextures->begin()->second;
    std::vector<Handle<Texture2D>> textures;
    for (int surface = 0; surface < image.TextureCount(); ++surface) {
        textures.push_back(image.CreateTexture(false, true, surface, textureMipLevel, minTextureRes));
        textures.back()->SetName(
            surface > 1 ? id : fmt::format("{}_{}:{}", id, surface == 0 ? "Main" : "Alpha", minTextureRes));
    }
    Share(_textureSets, key, textures,
          [](const std::vector<Handle<Texture2D>>& set) { std::ranges::for_each(set, DestroyNow); });
    return textures;
}

void AssetVornService::ReleaseTexture(const Handle<Texture>& texture)
{
    if (!texture)
        return;
    for (auto& [key, set] : _textureSets)
        if (std::ranges::any_of(set.Thing, [&](const Handle<Texture2D>& member) { return member == texture; }))
            return set.Counter.Release();
    Log::Info("Unable to find the ref counter!!:{}", texture->Name().substr(0, texture->Name().rfind('_')));
}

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
    for (const auto& [builtLayer, clip] : clips)
        if (builtLayer != layer)
            DestroyNow(clip);
    if (!clips.empty())
        Share(_animationClips, name, clips.ValueOr(layer), DestroyNow);
    return clips.ValueOr(layer);
}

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
    for (int bit = 1; bit <= int(AnimLayers::Other1); bit <<= 1)
        if (HasFlag(layers, AnimLayers(bit)))
            names.push_back(GetAnimationClipNameByPath(animationPath, AnimLayers(bit)));
    return names;
}

void AssetVornService::DestroyCaches()
{
    for (const auto& [key, set] : std::exchange(_textureSets, {}))
        for (const Handle<Texture2D>& texture : set.Thing)
            Destroy(texture);
    for (const auto& [name, clip] : std::exchange(_animationClips, {}))
        Destroy(clip.Thing);
}

}
