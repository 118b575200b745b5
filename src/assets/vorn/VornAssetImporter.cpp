/*
 * Turns a package into a tree of scene objects and a list of animation clips. ImportCoroutine
 * stores the options and resets the object list, then Steps takes the files in order: animation
 * files are set aside, while each model file has its objects created flat, its root set up, and
 * its hierarchy walked from the top to parent and fill them. The root is finished and the clips
 * are built after the last file. Objects are listed as they are created, so that a failure can
 * destroy them.
 */
#include "assets/vorn/VornAssetImporter.h"

#include "assets/plix/AnimationBlock.h"
#include "assets/plix/HierarchyBlock.h"
#include "assets/plix/PlixLoader.h"
#include "assets/vorn/AnimationClipBuilder.h"
#include "assets/vorn/AssetXMLParser.h"
#include "assets/vorn/VisualObjectBuilder.h"
#include "assets/vorn/VornRootComponent.h"
#include "engine/scene/SceneObject.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/text/Strings.h"

namespace Vessa::Vorn {
namespace {

constexpr std::string_view NearSuffix = "@near", FarSuffix = "@far";

} // namespace

const OrderedMap<std::string, std::string>& VornAssetImporter::TwistBones()
{
    static const OrderedMap<std::string, std::string> bones = {
        {"Bip01 RCalfTwist", "Bip01 R Calf"},      {"Bip01 LCalfTwist", "Bip01 L Calf"},
        {"Bip01 RUpArmTwist", "Bip01 R UpperArm"}, {"Bip01 LUpArmTwist", "Bip01 L UpperArm"},
        {"Bip01 R ForeTwist", "Bip01 R Forearm"},  {"Bip01 L ForeTwist", "Bip01 L Forearm"},
    };
    return bones;
}

void VornAssetImporter::Import(const VornPackage& package, ImportOptions options)
{
    ImportCoroutine(package, std::move(options)).RunToEnd();
}

Routine VornAssetImporter::ImportCoroutine(const VornPackage& package, ImportOptions options)
{
    // This is a plain function, so the state is set at the call and not at the first step. Another
    // import must not start before the routine has ended, for both would share these members.
    _options = std::move(options);
    _assetId = package.AssetId;
    _textures = _options.IgnoreTexture ? nullptr : package.DecompressedTextures;
    _createdObjects.clear();
    return Steps(package);
}

Routine VornAssetImporter::Steps(VornPackage package)
{
    try {
        for (const auto& plix : package.PlixLoaders) {
            // Animation files are gathered even when assets are ignored, for clips have their own
            // switch.
            if (plix->IsAnimation())
                _animationFiles.push_back(plix);
            else if (!_options.IgnoreAsset)
                for (const Routine steps = CreateAsset(plix); steps.Step();)
                    co_yield Nothing{};
        }
        if (VornComponent && !_options.IgnoreAsset)
            FinishRoot(package.AssetDefinition.get());
        ImportAnimationClips(_options);
    } catch (const std::exception&) {
        DestroyCreatedObjects();
        throw;
    }
}

void VornAssetImporter::ImportAnimationClips(const ImportOptions& options)
{
    if (options.IgnoreAnimation || !options.AnimationRoot || _animationFiles.empty())
        return;
    const AnimationClipBuilder builder(_assetId, options);
    for (const auto& file : _animationFiles)
        if (ClipSet clips = builder.CreateAnimationClips(file->AnimBlock()->Tracks); !clips.empty())
            AnimationClips.push_back(std::move(clips));
}

void VornAssetImporter::DestroyCreatedObjects()
{
    // An import that stops half-way has not reached FinishRoot, so its roots collect their
    // components here, before the first object is destroyed. The exchange then empties the list,
    // which leaves nothing for a second call.
    for (const auto& object : _createdObjects)
        if (const auto root = object ? object->GetComponent<VornRootComponent>() : nullptr)
            root->CollectComponents();
    for (const auto& object : std::exchange(_createdObjects, {}))
        DestroyNow(object);
}

Routine VornAssetImporter::CreateAsset(Ptr<const Plix::PlixLoader> plix)
{
    if (!plix->RootHierarchy()) {
        Log::Warning("No root hierarchy");
        co_return;
    }
    const ObjectMap objects = CreateObjects(*plix);
    // The stack walks the tree depth first, one node per step. Children are pushed only after
    // their parent was handled, so the parent is in place before them.
    std::vector<const Plix::HierarchyNode*> stack = {plix->RootHierarchy()->RootNode};
    if (!objects.contains(stack.back()->ResId))
        throw FormatError("The root of {} is no object", plix->Filename);
    CreateRoot(plix->Filename, objects.at(stack.back()->ResId));
    while (!stack.empty()) {
        const Plix::HierarchyNode& node = *stack.back();
        stack.pop_back();
        if (ImportNode(*plix, node, objects))
            Append(stack, node.Children);
        co_yield Nothing{};
    }
    // Waits for the whole walk, since PlaceUnderParent would otherwise put the bones back under
    // their hierarchy parents.
    if (!_options.LegacyAnimation)
        MoveTwistBones();
}

VornAssetImporter::ObjectMap VornAssetImporter::CreateObjects(const Plix::PlixLoader& plix)
{
    ObjectMap objects;
    // Chooses between near and far variants; a texture mip level above 0 counts as far too. With
    // near wanted, "Arm@near" becomes an object named "Arm", "Arm@far" gets no object, and a name
    // with neither suffix is taken as it is.
    const bool isFar = _options.FarDetail || _options.TextureMipLevel > 0;
    const auto create = [&](const Plix::ObjectBlock* block) {
        std::string_view name = block->Name;
        if (name.ends_with(isFar ? NearSuffix : FarSuffix))
            return;
        if (name.ends_with(isFar ? FarSuffix : NearSuffix))
            name = name.substr(0, name.rfind('@'));
        const auto object = objects[block->ResourceId()] = SceneObject::Create(std::string(name));
        object->SetActive(false);
        _createdObjects.push_back(object);
    };
    std::ranges::for_each(plix.TransformObjectBlocks, create);
    std::ranges::for_each(plix.VisualObjectBlocks, create);
    return objects;
}

void VornAssetImporter::CreateRoot(const std::string& plixName, Handle<SceneObject> root)
{
    // Asset "7", file "a" and object "Hips" give "7:a:::Hips".
    root->SetName(fmt::format("{}:{}:::{}", _assetId, plixName, root->Name()));
    VornStagepiece = root;
    VornTransform = root->GetTransform();
    VornComponent = root->AddComponent<VornRootComponent>();
    VornComponent->AddSkinBindBoneSource(VornComponent);
    VornComponent->MinTextureRes = _options.MinTextureRes;
    VornComponent->TextureMipLevel = _options.TextureMipLevel;
    VornComponent->SharedTextures = _options.SharedTextures;
}

bool VornAssetImporter::ImportNode(const Plix::PlixLoader& plix, const Plix::HierarchyNode& node,
                                   const ObjectMap& objects)
{
    const auto* block = plix.Find<Plix::ObjectBlock>(node.ResId);
    if (!block) {
        const auto* other = plix.Find(node.ResId);
        Log::Warning("Cannot find game object: {}:::{}", other ? other->Name : "", node.ResId);
        return false;
    }
    // An object of the other detail has a block but no entry; false drops its whole subtree.
    if (!objects.contains(node.ResId))
        return false;
    const Handle<SceneObject> object = objects.at(node.ResId);
    PlaceUnderParent(*object, node, objects);
    // Set after the parent, because the pose is relative to it.
    object->GetTransform()->SetLocalPose(block->Local.Pos, block->Local.Rot, block->Local.Scale);
    if (plix.Find<Plix::TransformObjectBlock>(node.ResId)) {
        VornComponent->Bones.Add(block->Name, object->GetTransform());
        return true;
    }
    VornComponent->VisualObjects.push_back(object);
    VisualObjectBuilder(*VornComponent, *object, _options, _textures.get()).Build(plix, node);
    // The children of a visual object are the blocks that Build has just used, so the walk must
    // not go into them.
    return false;
}

void VornAssetImporter::PlaceUnderParent(SceneObject& object, const Plix::HierarchyNode& node,
                                         const ObjectMap& objects) const
{
    // An object without a parent stays inactive, as does one with several, which is also left
    // unattached. A sole parent that has no object makes `at` throw, which ends the import.
    if (node.Parents.size() == 1) {
        object.GetTransform()->SetParent(objects.at(node.Parents.front()->ResId)->GetTransform(), false);
        object.SetActive(true);
    } else if (node.Parents.size() > 1) {
        std::vector<std::string> names;
        for (const Plix::HierarchyNode* parent : node.Parents)
            if (objects.contains(parent->ResId))
                names.push_back(objects.at(parent->ResId)->Name());
        Log::Warning("Too many parents: {} -> {}", object.Name(), Strings::Join(",", names));
    }
}

void VornAssetImporter::MoveTwistBones() const
{
    const auto& bones = VornComponent->Bones;
    for (const auto& [twist, limb] : TwistBones())
        if (bones.contains(twist) && bones.contains(limb))
            bones.at(twist)->SetParent(bones.at(limb));
}

void VornAssetImporter::FinishRoot(const AssetXMLParser* definition) const
{
    VornRootComponent& root = *VornComponent;
    if (definition) {
        // An empty parent node leaves the component's own value; the other fields are copied as
        // they are.
        if (!definition->ParentNode.empty())
            root.ParentNode = definition->ParentNode;
        root.HasHeelHeight = definition->HasHeelHeight;
        root.HeelHeight = definition->HeelHeight;
        root.ToeOffset = definition->ToeOffset;
        root.HasShoeHeight = definition->HasShoeHeight;
        root.ShoeHeight = definition->ShoeHeight;
    }
    root.CollectComponents();
    root.ApplySkinBind();
    // Shoppers wear no face shape, and must not be left with every slider at 0.
    root.ApplyMorph({});
}

} // namespace Vessa::Vorn
