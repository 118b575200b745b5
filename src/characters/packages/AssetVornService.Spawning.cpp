/*
 * Turns packages into objects in the scene and takes them away again. A request looks first in a
 * named pool for a ready copy, then among imports prepared ahead, and reads and imports the
 * package only when neither has it. Bodies and heads then get materials of their own and, on
 * request, compressed pictures; baked items are posed on a shared rig of bones and frozen there.
 * Successful imports are remembered in one list, from which the service destroys what is left when
 * it goes. Preparing ahead helps only if the later spawn asks for the same file at the same
 * detail.
 */
#include "characters/packages/AssetVornService.h"
#include "assets/codecs/TextureEncoder.h"
#include "assets/vorn/VornAssetImporter.h"
#include "assets/vorn/VornBundle.h"
#include "assets/vorn/VornRootComponent.h"
#include "characters/materials/MaterialComponent.h"
#include "characters/materials/MaterialPropertyBlockSetter.h"
#include "characters/materials/TattooRenderer.h"
#include "characters/rig/CharacterComponent.h"
#include "device/Device.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "kits/spawning/SpawnPool.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"

using namespace Vessa::Vorn;

namespace Korrin::Services {

namespace {

// The first name is given to the new locator, the second is the bone it hangs from. Several props
// may share a bone: Bag and Basket both hang from the left forearm, each with a locator of its
// own.
constexpr std::pair<const char*, const char*> Locators[] = {
    {"Money", "Bip01 R Hand"},  {"CleanStick", "Bip01 R Hand"}, {"Hanger", "Bip01 R Hand"},
    {"Box", "Bip01 R Hand"},    {"ShoesBox", "Bip01 R Hand"},   {"Magazine", "Bip01 L Hand"},
    {"Bag", "Bip01 L Forearm"}, {"Basket", "Bip01 L Forearm"},  {"CosmeticBox", "Bip01 L Hand"},
};

}

ImportOptions AssetVornService::OptionsFor(const PartDetail& detail, const VornBundle& bundle, bool baked)
{
    // The head is known by its asset id, so it stays modifiable even when it is not baked. Any
    // other package with baked false gives modifiable false, and so MakeNonReadable true.
    const bool modifiable = baked || bundle.AssetId == VornBundle::GetAssetIdFromPath(HeadVornFileName());
    return {.MakeNonReadable = !modifiable,
            .FarDetail = detail.FarDetail,
            .TextureMipLevel = detail.TextureMipLevel,
            .MinTextureRes = detail.MinTextureRes};
}

AssetVornService::Root AssetVornService::ImportAsset(const VornBundle& bundle, const ImportOptions& options)
{
    VornAssetImporter importer;
    // Every head has the same pictures, whole: the first head's are every later one's. Where they are compressed for
    // each figure, as on a 32-bit system, each keeps its own.
    if (!Device::Is64Bit || bundle.AssetId != VornBundle::GetAssetIdFromPath(HeadVornFileName()))
        return ImportAsset(importer, bundle, options);
    // The caller's options are const, so a copy carries the pictures gathered so far. For the
    // first head that list is still empty, and the import has to make them.
    ImportOptions sharing = options;
    sharing.SharedTextures = _headPictures;
    const Root root = ImportAsset(importer, bundle, sharing);
    // Runs when this import made pictures of its own. They are noted in _headPictures before the
    // exchange empties the head's own list; the other way round there would be nothing left to
    // note. Afterwards they count as shared, so they no longer belong to one head and can outlast
    // it.
    if (root && !root->Textures.empty()) {
        Append(_headPictures, root->Textures);
        Append(root->SharedTextures, std::exchange(root->Textures, {}));
    }
    return root;
}

AssetVornService::Root AssetVornService::ImportAsset(VornAssetImporter& importer, const VornBundle& bundle,
                                                     const ImportOptions& options)
{
    ++_imports;
    try {
        // A failing import ends here: the error is logged with the package's path and the caller
        // gets an empty root, so callers test the handle and need no catch of their own.
        importer.Import(bundle, options);
    } catch (const std::exception& error) {
        Log::Error("Cannot import {}: {}", bundle.FilePath, FullText(error));
        return {};
    }
    const Root root = importer.VornComponent;
    if (!root)
        return {};
    root->SetName(bundle.AssetId);
    SetCutoff(*root, 0.95f);
    root->CleanUpOnDestroy = true;
    VornRootComponent::SetParent(root->GetTransform(), GetTransform());
    // Roots destroyed since the last import are dropped before the new one is added, so the list
    // does not grow with every spawn and despawn. OnDestroy walks it to destroy what still lives.
    std::erase(_assetPrefabs, nullptr);
    _assetPrefabs.push_back(root);
    return root;
}

AssetVornService::Root AssetVornService::ImportAsset_New(VornBundle& bundle)
{
    Log::Info("Import Asset new");
    ImportOptions options{
        .MakeNonReadable = true, .AnimationLayers = AnimLayers::All, .WithUnknownLayer = true, .CombineLayers = false};
    // Without the rig the import still goes ahead, but with no animation root, head or body set in
    // the options.
    if (const Handle<CharacterComponent> rig = FemaleBone()) {
        options.AnimationRoot = rig->GetTransform();
        options.HeadComponent = rig->Head();
        options.BodyComponent = rig->Body();
    }
    // The importer is made here because the clips are read from it after the import. The overload
    // that takes only a bundle and options keeps its importer to itself, and the clips would be
    // out of reach.
    VornAssetImporter importer;
    const Root root = ImportAsset(importer, bundle, options);
    Log::Error("NumClips:{}", importer.AnimationClips.size());
    // One set of clips is kept, and nothing else would own the others. With three sets, those at 1
    // and 2 are destroyed and the one at 0 moves to the bundle; with none or one the loop does not
    // run.
    for (std::size_t surplus = 1; surplus < importer.AnimationClips.size(); ++surplus)
        for (const auto& [layer, clip] : importer.AnimationClips[surplus])
            DestroyNow(clip);
    // Once a bundle has clips, LetGo no longer drops it from the cache, and OnDestroy destroys the
    // clips of the bundles cached there.
    if (!importer.AnimationClips.empty())
        bundle.AnimationClips.push_back(std::move(importer.AnimationClips.front()));
    return root;
}

const std::string& AssetVornService::GetHackTemplateFromTexture(const std::string& templatePath,
                                                                const std::string& texturePath)
{
    // An existing entry is left alone: asked for template T with texture A and later with B, it
    // answers A both times. The reference points into the map and holds as long as the entry does.
    return _templateToTextureMap.try_emplace(templatePath, texturePath).first->second;
}

void AssetVornService::SetCutoff(VornRootComponent& root, float value)
{
    for (const Handle<Material>& material : root.Materials)
        if (material && material->HasProperty("_AlphaTestRef"))
            material->SetFloat("_AlphaTestRef", value);
}

AssetVornService::Root AssetVornService::SpawnFromPool(std::string_view poolName, const std::string& texturePath,
                                                       const ErrorCallback& onError, PartDetail detail,
                                                       const std::function<void(const Root&)>& finish)
{
    const std::string id = VornBundle::GetAssetIdFromPath(texturePath);
    // A pooled copy is taken as it stands. Neither the detail nor `finish` is applied to it, so
    // what the scene puts into a baked pool has to be baked already.
    if (const Handle<SpawnPool> pool = SpawnPool::Find(poolName); pool && pool->Contains(id)) {
        const Handle<SceneObject> copy = pool->Spawn(id, GetTransform());
        const Root root = copy ? copy->GetComponent<VornRootComponent>() : nullptr;
        // Covers both a spawn that gave nothing and an object without the component. The caller
        // gets no handle to such a copy, so it has to be destroyed here.
        if (!root) {
            Log::Warning("The entry {} of {} is no package", id, poolName);
            Destroy(copy);
            return {};
        }
        copy->SetActive(false);
        return root;
    }
    // Prepared packages are imported as not baked, so their meshes have let go of the vertices
    // that baking needs. A request with `finish` therefore passes them by and imports afresh with
    // readable meshes.
    if (!finish)
        if (const Root prepared = TakePrepared(texturePath, detail))
            return prepared;

    const Ptr<VornBundle> bundle = GetAssetVorn(texturePath, onError);
    // The bundle may be the cached one that an earlier spawn used at another size, so both limits
    // are set again before each import.
    bundle->MinMipLevel = detail.TextureMipLevel;
    bundle->MinTextureRes = detail.MinTextureRes;
    // Nothing was read that could be imported. GetAssetVorn has already reported any failure to
    // `onError`, so it is not reported twice.
    if (bundle->PlixLoaders.empty())
        return {};
    const Root root = ImportAsset(*bundle, OptionsFor(detail, *bundle, bool(finish)));
    if (root && finish)
        finish(root);
    return root;
}

AssetVornService::Root AssetVornService::SpawnAsset(const std::string& texturePath, const ErrorCallback& onError,
                                                    int textureMipLevel, int minTextureRes)
{
    return SpawnFromPool(AssetSpawnPoolName, texturePath, onError, {textureMipLevel, minTextureRes});
}

AssetVornService::Root AssetVornService::SpawnAssetBoutique(const std::string& texturePath,
                                                            const ErrorCallback& onError, int textureMipLevel,
                                                            int minTextureRes)
{
    return SpawnFromPool(AssetBoutiqueSpawnPoolName, texturePath, onError, {textureMipLevel, minTextureRes});
}

AssetVornService::Root AssetVornService::SpawnBody(const ErrorCallback& onError, bool isMale, int textureMipLevel,
                                                   int minTextureRes, bool compressTexture, std::string_view poolName)
{
    const Root body = SpawnFromPool(poolName, isMale ? MaleBodyVornFileName() : BodyVornFileName(), onError,
                                    {textureMipLevel, minTextureRes});
    if (!body)
        return {};
    RequireCompositor();
    AddLocators(*body);
    // Has to come before CompressFigure, which changes the picture in each component's material.
    // Without a material of its own, this body would change one that others may use too.
    CreateMaterialInstances(*body);
    if (compressTexture && !Device::Is64Bit)
        CompressFigure(*body, {"_MainTex"});
    // A body without that bone still gets its shadow, with nothing to follow.
    body->AddComponent<BlobShadow>()->Follow = body->Bones.ValueOr("Bip01 Pelvis");
    return body;
}

void AssetVornService::PrepareBody(const ErrorCallback& onError, bool isMale, int textureMipLevel, int minTextureRes,
                                   std::string_view poolName)
{
    PrepareAsset(isMale ? MaleBodyVornFileName() : BodyVornFileName(), onError, {textureMipLevel, minTextureRes},
                 poolName);
}

void AssetVornService::PrepareHead(const ErrorCallback& onError, bool farMeshes)
{
    PrepareAsset(HeadVornFileName(), onError, {.FarDetail = farMeshes}, AssetSpawnPoolName);
}

void AssetVornService::PrepareAsset(const std::string& texturePath, const ErrorCallback& onError, PartDetail detail,
                                    std::string_view poolName)
{
    // Entries whose package has been destroyed go first. Otherwise a dead one would match in the
    // test below, and the package would not be prepared again.
    std::erase_if(_prepared, [](const Prepared& each) { return !each.Package; });
    if (std::ranges::any_of(_prepared,
                            [&](const Prepared& each) { return each.Path == texturePath && each.Detail == detail; }))
        return;
    // A pooled package is copied, not read.
    if (const Handle<SpawnPool> pool = SpawnPool::Find(poolName);
        pool && pool->Contains(VornBundle::GetAssetIdFromPath(texturePath)))
        return;
    const Ptr<VornBundle> bundle = GetAssetVorn(texturePath, onError);
    bundle->MinMipLevel = detail.TextureMipLevel;
    bundle->MinTextureRes = detail.MinTextureRes;
    if (bundle->PlixLoaders.empty())
        return;
    // The import is also in _assetPrefabs, so a package that nobody takes is still destroyed with
    // the service.
    if (const Root root = ImportAsset(*bundle, OptionsFor(detail, *bundle)))
        _prepared.push_back({texturePath, detail, root});
}

AssetVornService::Root AssetVornService::TakePrepared(const std::string& texturePath, PartDetail detail)
{
    // Path and all of the detail must match. A body prepared at mip level 1 and least size 128 is
    // not taken by a spawn at 1 and 256; it goes on waiting while that spawn imports another.
    for (auto each = _prepared.begin(); each != _prepared.end(); ++each)
        if (each->Path == texturePath && each->Detail == detail) {
            // The handle is copied out before the erase, which destroys the entry and invalidates
            // the iterator. Both ways on leave the loop, so the iterator is not used again. If the
            // package has been destroyed meanwhile, the answer is none and SpawnFromPool imports
            // afresh.
            const Root root = each->Package;
            _prepared.erase(each);
            if (root)
                return root;
            break;
        }
    return {};
}

AssetVornService::Root AssetVornService::SpawnHead(const ErrorCallback& onError, bool compressTexture, bool farMeshes)
{
    // Mip level and least size stay at 0, as in PrepareHead, so a head prepared with the same
    // `farMeshes` is found.
    const Root head = SpawnFromPool(AssetSpawnPoolName, HeadVornFileName(), onError, {.FarDetail = farMeshes});
    if (!head)
        return {};
    RequireCompositor();
    CreateMaterialInstances(*head);
    if (compressTexture && !Device::Is64Bit)
        CompressFigure(*head, {"_MainTex", "_PupilTex", "_Alpha"});
    if (const Handle<Transform> tongue = head->GetTransform()->FindDescendant("tougue"))
        tongue->GetObject()->SetActive(false);
    return head;
}

AssetVornService::Root AssetVornService::SpawnBakedAsset(const std::string& texturePath, const std::string& animation,
                                                         const ErrorCallback& onError, int textureMipLevel,
                                                         int minTextureRes)
{
    // The lambda may capture by reference, because SpawnFromPool calls it before returning and
    // does not keep it.
    return SpawnFromPool(AssetBakedSpawnPoolName, texturePath, onError, {textureMipLevel, minTextureRes},
                         [&](const Root& root) { Bake(root, animation); });
}

AssetVornService::Root AssetVornService::SpawnBakedAssetCloseUp(const std::string& texturePath,
                                                                const std::string& animation,
                                                                const ErrorCallback& onError, int textureMipLevel,
                                                                int minTextureRes)
{
    return SpawnFromPool(AssetBakedCloseUpSpawnPoolName, texturePath, onError, {textureMipLevel, minTextureRes},
                         [&](const Root& root) { Bake(root, animation); });
}

void AssetVornService::Bake(const Root& root, const std::string& animation)
{
    BakeMesh(root, animation);
    // Set again, since putting the package on the rig and taking it off may have left it under
    // another parent than ImportAsset gave it.
    VornRootComponent::SetParent(root->GetTransform(), GetTransform());
}

void AssetVornService::ClearSpawnPool()
{
    if (const Handle<SpawnPool> pool = SpawnPool::Find(AssetSpawnPoolName))
        pool->Clear();
}

void AssetVornService::DespawnAsset(const Root& root)
{
    if (!root)
        return;
    if (const auto setter = root->GetComponent<MaterialPropertyBlockSetter>()) {
        setter->Reset();
        // GetTexture counts all the textures of a package as one set, so releasing one of them
        // gives back the whole set; releasing each would count too many. The release may destroy
        // the set at once, so the overrides are cleared and the block updated straight after.
        if (!setter->TextureOverrides.empty())
            ReleaseTexture(setter->TextureOverrides.begin()->second);
        setter->TextureOverrides.clear();
        setter->UpdateMaterialPropertyBlock();
    }
    // Taken off a figure it would show for the rest of the frame, unbound and at the origin.
    root->GetObject()->SetActive(false);
    Destroy(root->GetObject());
}

void AssetVornService::RequireCompositor()
{
    // One compositor serves all figures: the first body or head to need it creates it, and later
    // ones find it.
    if (!TattooRenderer::Find())
        Instantiate(Resources::Require<SceneObject>("characters/TattooRenderer"), GetTransform());
}

void AssetVornService::AddLocators(VornRootComponent& body)
{
    // A prop whose bone this body lacks is passed over, and the others are still added.
    for (const auto& [name, bone] : Locators)
        if (const Handle<Transform> parent = body.Bones.ValueOr(bone))
            AddLocator(body, name, parent);
}

void AssetVornService::AddLocator(VornRootComponent& body, const std::string& name, Handle<Transform> parentBone)
{
    body.AddBone(SceneObject::Create(name, parentBone)->GetTransform());
}

void AssetVornService::CreateMaterialInstances(VornRootComponent& root)
{
    for (const Handle<MaterialComponent>& component : root.MaterialComponents)
        if (const auto renderer = component->GetComponent<Renderer>())
            component->Material = renderer->OwnMaterial();
}

Handle<Texture2D> AssetVornService::RecompressTextures(const std::string& propertyName,
                                                       const Handle<Material>& material, VornRootComponent& root)
{
    if (!material || !material->HasProperty(propertyName))
        return {};
    const Handle<Texture2D> old = material->GetTexture(propertyName).As<Texture2D>();
    if (!old)
        return {};
    const Handle<Texture2D> compressed = TextureEncoder::Compress(old);
    if (!compressed)
        return {};
    material->SetTexture(propertyName, compressed);
    // The package's list has to name the new picture before the old one is destroyed, or it would
    // keep a handle to a dead texture and not know of the compressed one.
    std::ranges::replace(root.Textures, old, compressed);
    // Destroying at once needs a picture that no other figure uses. That is why ImportAsset shares
    // the heads' pictures on 64-bit systems alone, where SpawnBody and SpawnHead do not compress.
    DestroyNow(old);
    return compressed;
}

void AssetVornService::CompressFigure(VornRootComponent& root, std::initializer_list<const char*> properties)
{
    for (const Handle<MaterialComponent>& component : root.MaterialComponents) {
        if (!component)
            continue;
        for (const char* property : properties) {
            const Handle<Texture2D> compressed = RecompressTextures(property, component->Material, root);
            // The base picture is what the material's layers are painted over.
            if (compressed && std::string_view(property) == "_MainTex")
                component->MaterialBaseTexture = compressed;
        }
    }
}

Handle<CharacterComponent> AssetVornService::FemaleBone()
{
    // A failed creation leaves _femaleBone empty, so the next call tries again, by which time the
    // missing packages may have arrived.
    return _femaleBone ? _femaleBone : CreateFemaleBone();
}

void AssetVornService::Logger(const std::string& /*message*/)
{
    Log::Info("component logging");
}

Handle<CharacterComponent> AssetVornService::CreateFemaleBone()
{
    const ImportOptions bonesOnly{
        .IgnoreMesh = true, .IgnoreMorph = true, .IgnoreTexture = true, .IgnoreAnimation = true};
    const Root body = ImportAsset(*GetAssetVorn(BodyVornFileName(), DownloadMissingFile), bonesOnly);
    const Root head = ImportAsset(*GetAssetVorn(HeadVornFileName(), DownloadMissingFile), bonesOnly);
    // The rig needs both parts. If one is missing, the other is given back, and _femaleBone is not
    // set until both are there, so no half-made rig is handed out; DespawnAsset accepts the empty
    // one.
    if (!body || !head) {
        DespawnAsset(body);
        DespawnAsset(head);
        return {};
    }

    _femaleBone = SceneObject::Create("FemaleBone", GetTransform())->AddComponent<CharacterComponent>();
    _femaleBone->LoggerInterface = Logger;
    // A pose to bake in and a root for clips, never a figure of its own.
    _femaleBone->SetEnabled(false);
    _femaleBone->SetBody(body);
    AddLocators(*body);
    _femaleBone->SetHead(head);
    body->GetTransform()->SetLocalEulerAngles({0, 180, 0});
    body->GetObject()->SetActive(true);
    head->GetObject()->SetActive(true);
    return _femaleBone;
}

void AssetVornService::BakeMesh(const Root& root, const std::string& animation)
{
    const Handle<CharacterComponent> rig = FemaleBone();
    // Without the rig the item is baked in the pose it was imported in, and the animation is not
    // used.
    if (!rig)
        return root->BakeMesh();
    // Time 0 is the clip's first frame. If the clip cannot be loaded, the rig keeps the pose it
    // already has.
    if (const auto pose = Resources::Load<AnimationClip>(animation.empty() ? StandPose : animation))
        pose->Sample(rig->GetObject(), 0);

    // The order matters: the rig is posed first, then takes the item, then its heels are set to
    // the item's heights, and only then is the mesh baked, so that it holds all of this.
    rig->Apply(root);
    rig->SetShoesParameters(root->HeelHeight, root->ShoeHeight);
    rig->ValidateHeel();
    root->BakeMesh();
    // The rig is shared by later bakes and by ImportAsset_New, so the item comes off and the heel
    // values return to 0. Otherwise a flat item baked after a high-heeled shoe would be given that
    // shoe's stance.
    rig->Unapply(root);
    rig->SetShoesParameters(0, 0);
    rig->ValidateHeel();
}

}
