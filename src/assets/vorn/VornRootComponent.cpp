/*
 * Keeps lists of the bones, renderers, meshes, materials and textures under one root object and
 * works on the package through them. OnLoaded fills the lists from the tree, while OnCopied
 * translates those of the source to the new tree. Nothing refreshes them by itself, so code that
 * swaps components, as BakeMesh does, has to update them too. Skin binding draws on a separate
 * list of source packages, and textures are made on demand and found again by name. OnDestroy
 * frees what is listed as owned, but only while CleanUpOnDestroy is set.
 */
#include "assets/vorn/VornRootComponent.h"

#include "characters/materials/MaterialComponent.h"
#include "characters/rig/MorphComponent.h"
#include "characters/rig/SkinBindComponent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/CopyMap.h"
#include "engine/scene/SceneObject.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"

using Vessa::Vorn::CosmeticPart;

namespace {

bool NameContainsAny(const std::string& name, std::initializer_list<std::string_view> parts)
{
    return std::ranges::any_of(parts, [&](std::string_view part) { return Strings::Contains(name, part); });
}

bool IsHeadPackage(const std::string& name)
{
    // Either the exact name "Head" or one of the fragments anywhere in the name. The answer
    // decides whether FindParentBone may fall back to a head bone.
    return name == "Head" || NameContainsAny(name, {".9539", ".9536", ".9544", ".9547"});
}

std::vector<Handle<Transform>> BonesBelow(const Handle<Transform>& top, bool includeInactive = false)
{
    // An object with a renderer counts as a visible part rather than a bone.
    return Filter(top->GetComponentsInChildren<Transform>(includeInactive),
                  [](const Handle<Transform>& each) { return !each->GetComponent<Renderer>(); });
}

} // namespace

void VornRootComponent::CollectComponents()
{
    // Each list is replaced, not extended, so a second call gives no duplicates. Inactive objects
    // are included.
    SkinBindComponents = GetComponentsInChildren<SkinBindComponent>(true);
    MorphComponents = GetComponentsInChildren<MorphComponent>(true);
    MaterialComponents = GetComponentsInChildren<MaterialComponent>(true);
    MeshFilters = GetComponentsInChildren<MeshFilter>(true);
    MeshRenderers = GetComponentsInChildren<MeshRenderer>(true);
    SkinnedMeshRenderers = GetComponentsInChildren<SkinnedMeshRenderer>(true);
}

void VornRootComponent::AddBone(Handle<Transform> bone)
{
    if (bone->IsInside(GetTransform()))
        Bones.Add(bone->Name(), bone);
}

void VornRootComponent::AddAllBones(Handle<Transform> bone)
{
    // A name that is taken throws part-way, and the bones added before it stay in the map.
    if (bone->IsInside(GetTransform()))
        for (const auto& each : BonesBelow(bone))
            Bones.Add(each->Name(), each);
}

void VornRootComponent::RemoveBone(Handle<Transform> bone)
{
    // Searched by handle and not by name, so a different bone of the same name is never removed by
    // mistake. A bone that is not listed is ignored.
    const auto entry = std::ranges::find_if(Bones, [&](const auto& each) { return each.second == bone; });
    if (entry != Bones.end())
        Bones.erase(entry);
}

void VornRootComponent::RemoveAllBones(Handle<Transform> bone)
{
    // BonesBelow passes over inactive transforms here, so their entries stay in the map.
    for (const auto& each : BonesBelow(bone))
        RemoveBone(each);
}

void VornRootComponent::SetLayer(int layer)
{
    for (const auto& [name, bone] : Bones)
        if (bone)
            bone->GetObject()->SetLayer(layer);
    for (const auto& object : VisualObjects)
        if (object)
            object->SetLayer(layer);
}

void VornRootComponent::AttachTo(Handle<VornRootComponent> target)
{
    if (!target)
        return Detach();
    try {
        const auto bone = FindParentBone(*target);
        // Without a matching bone the package goes on the target's root. A failure is only logged,
        // so the caller gets no sign of it.
        SetParent(GetTransform(), bone ? bone : target->GetTransform());
    } catch (const std::exception& error) {
        Log::Error("attach have error : {}", error.what());
    }
}

Handle<Transform> VornRootComponent::FindParentBone(const VornRootComponent& target) const
{
    const auto bone = target.Bones.ValueOr(ParentNode);
    // Other packages return an empty bone here, which AttachTo turns into the target's root. Only
    // head packages go on to the report and the fallback.
    if (bone || !IsHeadPackage(Name()))
        return bone;
    // "NoParent" means that no bone was named; "NotInHierarchy" means that one was named but the
    // target lacks it.
    const std::string problem = ParentNode.empty() ? "NoParent" : "NotInHierarchy";
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogEvent("VornError", problem, ParentNode);
    Log::Error("Log error to GA, VornError:{}", problem);
    return target.Bones.ValueOr("Bip01 Head");
}

void VornRootComponent::Detach()
{
    SetParent(GetTransform(), nullptr);
}

void VornRootComponent::SetParent(Handle<Transform> transform, Handle<Transform> parent)
{
    transform->SetParent(parent, false);
    // Has to follow the change of parent, so that the cleared pose is relative to the new one.
    transform->ResetLocalPose();
}

void VornRootComponent::AddSkinBindBoneSource(Handle<VornRootComponent> source)
{
    // A source is listed at most once, which is why removing the first match is enough in
    // RemoveSkinBindBoneSource.
    if (!Contains(_skinBindBoneSources, source))
        _skinBindBoneSources.push_back(source);
}

void VornRootComponent::RemoveSkinBindBoneSource(Handle<VornRootComponent> source)
{
    RemoveFirst(_skinBindBoneSources, source);
}

void VornRootComponent::ApplySkinBind()
{
    // Adding or removing a source only edits the list; this call hands it to the bindings, in the
    // order the sources were added.
    for (const auto& binding : SkinBindComponents)
        binding->ApplySkinBind(_skinBindBoneSources);
}

void VornRootComponent::ResetSkinBind()
{
    for (const auto& binding : SkinBindComponents)
        binding->ResetSkinBind();
}

int VornRootComponent::CheckSkinBind() const
{
    // Counted per binding: two bindings with 2 and 3 unapplied bones give 5, even if they lack the
    // same bone.
    return Sum(SkinBindComponents, [](const Handle<SkinBindComponent>& binding) {
        return static_cast<int>(binding->GetUnappliedBones().size());
    });
}

void VornRootComponent::ResetMorphChannelParameters()
{
    for (const auto& morph : MorphComponents)
        morph->ResetMorphChannelParameters();
}

void VornRootComponent::ApplyMorph(const CaseBlindMap<float>& parameters)
{
    // The stored map accumulates while the components get only the new values. With a=1 stored and
    // b=0.5 passed in, the map then holds both, but the morphs receive just b.
    for (const auto& [name, value] : parameters)
        MorphChannelParameters.insert_or_assign(name, value);
    for (const auto& morph : MorphComponents)
        morph->ApplyMorph(parameters);
}

void VornRootComponent::BakeMesh()
{
    // The list is emptied before the loop, so it never holds a renderer that has been destroyed.
    // Object, material and baked mesh are all taken from the renderer while it still exists.
    for (const auto& skinned : std::exchange(SkinnedMeshRenderers, {})) {
        const auto object = skinned->GetObject();
        const auto material = skinned->SharedMaterial();
        const auto baked = NewThing<Mesh>(skinned->Bake());
        baked->SetName(skinned->SharedMesh->Name() + "_baked");
        // The source mesh goes only if this component owns it; otherwise copies or a template may
        // still be drawing it.
        if (CleanUpOnDestroy)
            DestroyNow(skinned->SharedMesh);
        // Destroyed at once, so that the object does not carry two renderers when the static one
        // is added next.
        DestroyNow(skinned);
        MeshRenderers.push_back(object->AddComponent<MeshRenderer>());
        MeshRenderers.back()->SetSharedMaterial(material);
        MeshFilters.push_back(object->AddComponent<MeshFilter>());
        MeshFilters.back()->SharedMesh = baked;
        baked->MarkNoLongerReadable();
    }
    // Bindings and morphs have no skinned mesh left to act on. With the lists empty, CheckSkinBind
    // answers 0 from here on.
    std::ranges::for_each(std::exchange(SkinBindComponents, {}), DestroyNow);
    std::ranges::for_each(std::exchange(MorphComponents, {}), DestroyNow);
    _skinBindBoneSources = {this};
}

std::vector<Handle<MaterialComponent>> VornRootComponent::CustomisableMaterials() const
{
    return Filter(MaterialComponents, [](const Handle<MaterialComponent>& each) {
        // Both spellings, "tongue" and "tougue", are matched; dropping either would let materials
        // of that name be customised.
        return !NameContainsAny(each->Name(), {"tongue", "tougue", "tooth"});
    });
}

void VornRootComponent::RenderMaterials(CosmeticPart specificPart)
{
    for (const auto& component : MaterialsToRender(specificPart))
        component->RenderMaterial();
}

std::vector<Handle<MaterialComponent>> VornRootComponent::MaterialsToRender(CosmeticPart specificPart) const
{
    // These three values select every customisable material. Any other value is compared by its
    // enumerator's name with MaterialName, so renaming an enumerator changes which materials
    // match.
    const bool all = specificPart == CosmeticPart::None || specificPart == CosmeticPart::FullBody ||
                     specificPart == CosmeticPart::All;
    return Filter(CustomisableMaterials(), [&](const Handle<MaterialComponent>& component) {
        return all || component->MaterialName == EnumName(specificPart);
    });
}

void VornRootComponent::SetRenderQuality(const RenderQuality& quality)
{
    for (const auto& component : CustomisableMaterials())
        component->SetRenderQuality(quality);
}

void VornRootComponent::ApplyMaterialCustomizers(const Ptr<Vessa::Vorn::MaterialCustomizer>& customizer, bool isUndo)
{
    if (!customizer)
        return;
    std::unordered_set<Handle<Material>> handled;
    // Components can share a material, and insert reports true only the first time. Three
    // components of which two share a material lead to two Apply calls.
    for (const auto& component : CustomisableMaterials())
        if (handled.insert(component->Material).second)
            component->Apply(customizer, isUndo);
}

Handle<Texture2D> VornRootComponent::FindTexture(const std::string& key) const
{
    const auto named = [&](const Handle<Texture2D>& each) {
        return each && Strings::EqualsIgnoreCase(each->Name(), key);
    };
    // The package's own textures are searched first, so one of them hides a shared texture of the
    // same name.
    const Handle<Texture2D> own = FirstOrDefault(Textures, named);
    return own ? own : FirstOrDefault(SharedTextures, named);
}

Handle<Texture2D> VornRootComponent::CreateTexture(const std::string& textureName,
                                                   const Vessa::Imaging::DecodedTextures* decompressedTextures,
                                                   TextureWrapMode wrapMode, int textureIndex, const std::string& key)
{
    // The key names the result, while textureName picks the image. To keep two surfaces of one
    // image, give each its own key: without keys, asking for index 1 after index 0 returns the
    // texture made for index 0.
    const std::string& name = key.empty() ? textureName : key;
    // Without a table this is a pure lookup. A texture found here is returned as it is, whatever
    // wrap mode or index was asked for.
    if (const auto existing = FindTexture(name); existing || !decompressedTextures)
        return existing;
    const auto decoder = decompressedTextures->size() == 1 ? decompressedTextures->begin()->second
                                                           : decompressedTextures->ValueOr(textureName);
    // Indices start at 0, so with two surfaces index 2 is already refused.
    if (!decoder || textureIndex >= decoder->TextureCount()) {
        if (decoder)
            Vessa::VessaDebugTrace::TaggedWarning("VornRootComponent", "texture count: {0}\n", decoder->TextureCount());
        else
            Vessa::VessaDebugTrace::TaggedWarning("VornRootComponent", "DecompressedTextures: {0}, {1}", textureName,
                                                  Strings::Join(", ", decompressedTextures->Keys()));
        return nullptr;
    }

    // A mip chain only where the decoder allows one. The decoder keeps the pixels, so the texture lets go of its own
    // once drawn.
    const auto texture = decoder->CreateTexture(decoder->MipMap, true, textureIndex, TextureMipLevel, MinTextureRes);
    // Judged by the size of the finished texture: 512 by 256 keeps the requested wrap mode, while
    // 512 by 300 is clamped.
    const bool canRepeat = decoder->IsPowerOfTwo(texture->Width()) && decoder->IsPowerOfTwo(texture->Height());
    // FindTexture and RemoveTexture compare this name, so without it the next request would make
    // the texture again.
    texture->SetName(name);
    texture->WrapMode = canRepeat ? wrapMode : TextureWrapMode::Clamp;
    texture->AnisoLevel = 9;
    texture->Filter = FilterMode::Trilinear;
    // Being in this list makes the texture owned, and OnDestroy frees it.
    Textures.push_back(texture);
    return texture;
}

void VornRootComponent::RemoveTexture(const std::string& key)
{
    // Only a picture of its own: a shared one is others' too.
    if (const auto texture = FirstOrDefault(Textures, [&](const Handle<Texture2D>& each) {
            return each && Strings::EqualsIgnoreCase(each->Name(), key);
        })) {
        RemoveFirst(Textures, texture);
        DestroyNow(texture);
    }
}

void VornRootComponent::OnLoaded()
{
    CleanUpOnDestroy = false;
    CollectComponents();
    AddSkinBindBoneSource(this);
    // When several bones share a name the first one is kept; Add would throw instead.
    for (const auto& bone : BonesBelow(GetTransform(), true))
        Bones.try_emplace(bone->Name(), bone);
    for (const auto& renderer : GetComponentsInChildren<Renderer>(true)) {
        VisualObjects.push_back(renderer->GetObject());
        // A material used by several renderers is listed once.
        for (const auto& material : renderer->SharedMaterials)
            if (!Contains(Materials, material))
                Materials.push_back(material);
    }
}

void VornRootComponent::OnCopied(const Component& source, const CopyMap& map)
{
    const auto& original = static_cast<const VornRootComponent&>(source);
    // Handles into the source's tree are translated by the map. Materials and SharedTextures are
    // assigned unchanged, so both objects go on using the same ones.
    for (const auto& [name, bone] : original.Bones)
        Bones.Add(name, map(bone));
    MorphChannelParameters = original.MorphChannelParameters;
    VisualObjects = map(original.VisualObjects);
    Materials = original.Materials;
    SharedTextures = original.SharedTextures;
    SkinBindComponents = map(original.SkinBindComponents);
    MorphComponents = map(original.MorphComponents);
    MaterialComponents = map(original.MaterialComponents);
    MeshFilters = map(original.MeshFilters);
    MeshRenderers = map(original.MeshRenderers);
    SkinnedMeshRenderers = map(original.SkinnedMeshRenderers);
    // Translated as well, so that a source that refers to the original itself becomes the copy.
    _skinBindBoneSources = map(original._skinBindBoneSources);
}

void VornRootComponent::OnDestroy()
{
    if (!CleanUpOnDestroy)
        return;
    for (const auto& filter : MeshFilters)
        if (filter)
            Destroy(std::exchange(filter->SharedMesh, nullptr));
    for (const auto& renderer : SkinnedMeshRenderers)
        if (renderer)
            Destroy(std::exchange(renderer->SharedMesh, nullptr));
    for (const auto& material : Materials) {
        // A main texture with this name part goes together with its material, and must be fetched
        // before the material is destroyed. Other textures are freed only through the Textures
        // list.
        if (const auto shown = material ? material->MainTexture() : nullptr;
            shown && Strings::Contains(shown->Name(), "TattooRendered"))
            Destroy(shown);
        Destroy(material);
    }
    for (const auto& texture : Textures)
        Destroy(texture);
    for (const auto& binding : SkinBindComponents)
        Destroy(binding);
    for (const auto& morph : MorphComponents)
        Destroy(morph);
    for (const auto& material : MaterialComponents)
        Destroy(material);
}

DESCRIBE(VornRootComponent)
{
    Base<Component>();
    // Bones, Materials and the component lists are not described here; OnLoaded and OnCopied fill
    // them.
    FIELDS(ParentNode, HasShoeHeight, ShoeHeight, HasHeelHeight, HeelHeight, ToeOffset, CleanUpOnDestroy,
           TextureMipLevel, MinTextureRes, Textures);
}
