/*
 * Declares a short-lived builder for one scene object: Build is the entry, and the private methods
 * each turn one kind of block into components on that object.
 */
#pragma once

#include "assets/imaging/TextureDecoder.h"
#include "assets/vorn/ImportOptions.h"

class Mesh;
class SceneObject;

namespace Vessa::Plix {
class MaterialBlock;
class MeshBlock;
class MorphChannelBlock;
class PlixLoader;
class SkinBindingBlock;
struct HierarchyNode;
} // namespace Vessa::Plix

namespace Vessa::Vorn {

/// Gives one object of an import its mesh, morph channels and material.
class VisualObjectBuilder {
public:
    VisualObjectBuilder(VornRootComponent& root, SceneObject& object, const ImportOptions& options,
                        const Imaging::DecodedTextures* textures)
        : _root(root), _object(object), _options(options), _textures(textures)
    {
    }

    void Build(const Plix::PlixLoader& plix, const Plix::HierarchyNode& node);

private:
    Handle<Mesh> CreateMesh(const Plix::MeshBlock& block, const Plix::SkinBindingBlock* skin);
    void CreateMorphChannel(const Plix::MorphChannelBlock& block, const Plix::MeshBlock& mesh);
    void CreateMaterial(const Plix::MaterialBlock& block);

    // Held by reference, not owned: root, object and options must outlive the builder.
    VornRootComponent& _root;
    SceneObject& _object;
    const ImportOptions& _options;
    // Null when the import ignores textures; passed on as it is to the material builder.
    const Imaging::DecodedTextures* _textures;
};

} // namespace Vessa::Vorn
