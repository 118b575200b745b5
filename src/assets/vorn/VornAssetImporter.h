#pragma once

#include "assets/vorn/ClipSet.h"
#include "assets/vorn/ImportOptions.h"
#include "assets/vorn/VornPackage.h"
#include "runtime/Routine.h"

class SceneObject;

namespace Vessa::Plix {
struct HierarchyNode;
}

namespace Vessa::Vorn {

/// Turns a package that has been read into scene objects and clips, which belong to the caller. The root
/// object is left inactive. An import that fails destroys its objects and throws. Main thread only.
class VornAssetImporter {
public:
    /// Those of the package's last model file.
    Handle<SceneObject> VornStagepiece;
    Handle<Transform> VornTransform;
    Handle<VornRootComponent> VornComponent;
    /// Each import adds to these.
    std::vector<ClipSet> AnimationClips;

    void Import(const VornPackage& package, ImportOptions options = {});
    /// One node of the hierarchy to a step. The importer must outlive the routine; the package need not.
    Routine ImportCoroutine(const VornPackage& package, ImportOptions options = {});
    /// Builds clips from all animation files that this importer has met.
    void ImportAnimationClips(const ImportOptions& options);
    /// For an import that is given up half-way.
    void DestroyCreatedObjects();

    /// Each twist bone, with the limb that it follows.
    static const OrderedMap<std::string, std::string>& TwistBones();

private:
    using ObjectMap = std::map<int, Handle<SceneObject>>;

    Routine Steps(VornPackage package);
    Routine CreateAsset(Ptr<const Plix::PlixLoader> plix);
    ObjectMap CreateObjects(const Plix::PlixLoader& plix);
    void CreateRoot(const std::string& plixName, Handle<SceneObject> root);
    /// Answers whether the node's children are nodes of the scene too.
    bool ImportNode(const Plix::PlixLoader& plix, const Plix::HierarchyNode& node, const ObjectMap& objects);
    void PlaceUnderParent(SceneObject& object, const Plix::HierarchyNode& node, const ObjectMap& objects) const;
    void MoveTwistBones() const;
    void FinishRoot(const AssetXMLParser* definition) const;

    ImportOptions _options;
    std::string _assetId;
    Ptr<const Imaging::DecodedTextures> _textures;
    std::vector<Ptr<const Plix::PlixLoader>> _animationFiles;
    std::vector<Handle<SceneObject>> _createdObjects;
};

} // namespace Vessa::Vorn
