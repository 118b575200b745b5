#pragma once

#include "assets/imaging/TextureDecoder.h"
#include "assets/vorn/CharacterEnums.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

class Material;
class MaterialComponent;
class MeshFilter;
class MeshRenderer;
class MorphComponent;
class SkinBindComponent;
class SkinnedMeshRenderer;
struct RenderQuality;

namespace Vessa::Vorn {
class MaterialCustomizer;
}

/// Sits on the root of an imported package, knows its bones and parts, and owns its meshes, materials
/// and textures. Copies of the object share those, so turn `CleanUpOnDestroy` off where copies live on.
/// In a template it fills itself: every object without a renderer is a bone, and it owns nothing.
class VornRootComponent : public Component {
public:
    std::string ParentNode; ///< The bone of another package to attach to.
    bool HasShoeHeight = false;
    float ShoeHeight = 0;
    bool HasHeelHeight = false;
    float HeelHeight = 0;
    float ToeOffset = 0;
    bool CleanUpOnDestroy = true;
    int TextureMipLevel = 0;
    int MinTextureRes = 0;

    CaseBlindMap<Handle<Transform>> Bones;
    CaseBlindMap<float> MorphChannelParameters;
    std::vector<Handle<SceneObject>> VisualObjects;
    std::vector<Handle<Texture2D>> Textures;
    /// Pictures of the package that others use too (`ImportOptions::SharedTextures`); not destroyed with it.
    std::vector<Handle<Texture2D>> SharedTextures;
    std::vector<Handle<Material>> Materials;
    std::vector<Handle<SkinBindComponent>> SkinBindComponents;
    std::vector<Handle<MorphComponent>> MorphComponents;
    std::vector<Handle<MaterialComponent>> MaterialComponents;
    std::vector<Handle<MeshFilter>> MeshFilters;
    std::vector<Handle<MeshRenderer>> MeshRenderers;
    std::vector<Handle<SkinnedMeshRenderer>> SkinnedMeshRenderers;

    /// Fills the six lists of components from the tree below.
    void CollectComponents();

    /// These ignore a transform outside the package; a name that is taken throws.
    void AddBone(Handle<Transform> bone);
    /// Every active transform from `bone` down that has no renderer.
    void AddAllBones(Handle<Transform> bone);
    void RemoveBone(Handle<Transform> bone);
    void RemoveAllBones(Handle<Transform> bone);
    void SetLayer(int layer);

    /// Sits exactly on the target's bone `ParentNode`, or else on its root. Never throws.
    void AttachTo(Handle<VornRootComponent> target);
    void Detach();
    /// Leaves the transform at its parent's origin.
    static void SetParent(Handle<Transform> transform, Handle<Transform> parent);

    void AddSkinBindBoneSource(Handle<VornRootComponent> source);
    void RemoveSkinBindBoneSource(Handle<VornRootComponent> source);
    void ApplySkinBind();
    void ResetSkinBind();
    /// The number of bones that are still unbound.
    int CheckSkinBind() const;
    void ResetMorphChannelParameters();
    void ApplyMorph(const CaseBlindMap<float>& parameters);
    /// Turns every skinned mesh into a static one in its present pose.
    void BakeMesh();

    /// These three pass over tongues and teeth.
    void RenderMaterials(Vessa::Vorn::CosmeticPart specificPart = Vessa::Vorn::CosmeticPart::None);
    /// What RenderMaterials paints, in its order.
    std::vector<Handle<MaterialComponent>>
    MaterialsToRender(Vessa::Vorn::CosmeticPart specificPart = Vessa::Vorn::CosmeticPart::None) const;
    void SetRenderQuality(const RenderQuality& quality);
    void ApplyMaterialCustomizers(const Ptr<Vessa::Vorn::MaterialCustomizer>& customizer, bool isUndo);

    /// The package's texture of that key (by default the name), made on first use from surface `textureIndex`
    /// of the image. A table's only image stands in for any name. None when there is no such image or surface.
    Handle<Texture2D> CreateTexture(const std::string& textureName,
                                    const Vessa::Imaging::DecodedTextures* decompressedTextures,
                                    TextureWrapMode wrapMode = TextureWrapMode::Clamp, int textureIndex = 0,
                                    const std::string& key = {});
    void RemoveTexture(const std::string& key);

protected:
    void OnLoaded() override;
    void OnCopied(const Component& source, const CopyMap& map) override;
    void OnDestroy() override;
    bool AlwaysNeedsDestroyStep() const override { return true; }

private:
    Handle<Transform> FindParentBone(const VornRootComponent& target) const;
    Handle<Texture2D> FindTexture(const std::string& key) const;
    std::vector<Handle<MaterialComponent>> CustomisableMaterials() const;

    std::vector<Handle<VornRootComponent>> _skinBindBoneSources;
};
