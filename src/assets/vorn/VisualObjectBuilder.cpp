/*
 * Fills one visual object from the child blocks of its hierarchy node. Build makes the mesh and
 * its renderer first, then walks the children: morph channels take the mesh's vertices and the
 * renderer, and materials are set on the renderer. Components land on the object, while morph
 * parameters go to the import's root, whose materials are searched first so that equal names share
 * one. Build should run once per object, since it adds mesh and material components without
 * looking for earlier ones.
 */
#include "assets/vorn/VisualObjectBuilder.h"

#include "assets/plix/HierarchyBlock.h"
#include "assets/plix/MaterialBlock.h"
#include "assets/plix/MeshBlock.h"
#include "assets/plix/MorphChannelBlock.h"
#include "assets/plix/PlixLoader.h"
#include "assets/plix/SkinBindingBlock.h"
#include "assets/vorn/MaterialBuilder.h"
#include "assets/vorn/VornRootComponent.h"
#include "characters/materials/MaterialComponent.h"
#include "characters/rig/MorphComponent.h"
#include "characters/rig/SkinBindComponent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "runtime/Collections.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Vessa::Vorn {
namespace {

MeshData ToMeshData(const Plix::MeshBlock& block, const Plix::SkinBindingBlock* skin)
{
    MeshData data{.Positions = block.Vertices,
                  .Normals = block.Normals,
                  .Tangents = block.Tangents,
                  .Uv = block.UV,
                  .Uv2 = block.UV2,
                  .SubMeshes = {block.Triangles}};
    if (skin) {
        data.BindPoses = skin->BonePoses;
        // An initial skin matrix other than identity makes the block's stored tangents give way to
        // ones computed from its vertices, triangles, normals and UVs.
        if (skin->SkinIniMatrix != Matrix4::Identity)
            data.Tangents =
                Plix::MeshBlock::CalculateMeshTangents(block.Vertices, block.Triangles, block.Normals, block.UV);
        data.BoneWeights.reserve(block.BoneWeights.size());
        // Four influences per vertex, regrouped from pairs of bone and weight into four bones
        // followed by four weights.
        for (const auto& w : block.BoneWeights)
            data.BoneWeights.push_back(
                {{w[0].Bone, w[1].Bone, w[2].Bone, w[3].Bone}, {w[0].Weight, w[1].Weight, w[2].Weight, w[3].Weight}});
    }
    data.Validate();
    return data;
}

/// The number after "_layer_" or "_layer" in a material's name.
std::optional<int> RenderQueueOf(const std::string& materialName)
{
    const std::string name = Strings::ToLower(materialName);
    // The longer marker is tried first: "Hair_Layer_12" gives 12, whereas "_layer" would leave
    // "_12" to parse. Text that is no number gives 0; a name with no marker gives nothing, and the
    // material keeps its queue.
    for (const std::string_view marker : {"_layer_", "_layer"})
        if (const size_t position = name.find(marker); position != name.npos)
            return TryParseInt(name.substr(position + marker.size())).value_or(0);
    return std::nullopt;
}

} // namespace

void VisualObjectBuilder::Build(const Plix::PlixLoader& plix, const Plix::HierarchyNode& node)
{
    // The mesh comes first wherever it is listed, for the rest needs its renderer.
    const auto* meshNode = FirstOrDefault(node.Children, [&](const Plix::HierarchyNode* child) {
        return plix.Find<Plix::MeshBlock>(child->ResId) != nullptr;
    });
    // With the mesh ignored or absent, morph channels are skipped too, but materials are still
    // made.
    const auto* mesh = meshNode && !_options.IgnoreMesh ? plix.Find<Plix::MeshBlock>(meshNode->ResId) : nullptr;
    Handle<Mesh> made;
    if (mesh)
        made = CreateMesh(*mesh, plix.Find<Plix::SkinBindingBlock>(mesh->SkinBindId));

    for (const Plix::HierarchyNode* child : node.Children) {
        if (const auto* channel = plix.Find<Plix::MorphChannelBlock>(child->ResId);
            channel && mesh && !_options.IgnoreMorph)
            CreateMorphChannel(*channel, *mesh);
        // Each child has its own try, so a material that fails is logged and the remaining
        // children are still built.
        try {
            if (const auto* material = plix.Find<Plix::MaterialBlock>(child->ResId))
                CreateMaterial(*material);
        } catch (const std::exception& error) {
            VessaDebugTrace::TaggedError("VornLoader", "Exception creating material: {}", FullText(error));
        }
    }
    // An object with morph channels keeps its mesh readable, whatever the option says.
    if (made && _options.MakeNonReadable && !_object.GetComponent<MorphComponent>())
        made->MarkNoLongerReadable();
}

Handle<Mesh> VisualObjectBuilder::CreateMesh(const Plix::MeshBlock& block, const Plix::SkinBindingBlock* skin)
{
    const auto mesh = NewThing<Mesh>(ToMeshData(block, skin));
    mesh->SetName(block.Name);
    if (!skin) {
        _object.AddComponent<MeshFilter>()->SharedMesh = mesh;
        _object.AddComponent<MeshRenderer>();
        return mesh;
    }
    _object.AddComponent<SkinnedMeshRenderer>()->SharedMesh = mesh;
    const auto binding = _object.AddComponent<SkinBindComponent>();
    binding->BoneNames = skin->BoneNames;
    binding->BonePoses = skin->BonePoses;
    binding->ResetSkinBind();
    return mesh;
}

void VisualObjectBuilder::CreateMorphChannel(const Plix::MorphChannelBlock& block, const Plix::MeshBlock& mesh)
{
    auto morph = _object.GetComponent<MorphComponent>();
    // The first channel makes the component, with a copy of the undeformed vertices; later
    // channels of the object join it. The renderer can be found here because Build has already
    // made the mesh.
    if (!morph) {
        morph = _object.AddComponent<MorphComponent>();
        morph->Renderer = _object.GetComponent<Renderer>();
        morph->BaseVertices = New<std::vector<Vector3>>(mesh.Vertices);
    }
    MorphChannel channel{.Name = block.ChannelName};
    for (const auto& target : block.Targets) {
        channel.TargetPercentages.push_back(target.Percentage);
        channel.Targets.push_back({target.Vertices});
    }
    // An existing parameter of the same name keeps its value. This must precede the move below,
    // after which the channel's name is no longer reliable.
    _root.MorphChannelParameters.try_emplace(channel.Name, channel.ParameterValue);
    morph->AddMorphChannel(std::move(channel));
}

void VisualObjectBuilder::CreateMaterial(const Plix::MaterialBlock& block)
{
    // Names are compared without regard to case, and a match is reused with the shader and
    // textures it already has.
    auto material = FirstOrDefault(_root.Materials, [&](const Handle<Material>& each) {
        return Strings::EqualsIgnoreCase(each->Name(), block.Name);
    });
    if (!material)
        material = MaterialBuilder::CreateMaterial(_root, block, _options.ReplacementShaders, _textures);

    const auto component = _object.AddComponent<MaterialComponent>();
    component->MaterialName = material->Name();
    component->VornComponent = &_root;
    component->Material = material;
    component->MaterialBaseColor = material->MainColor();
    component->MaterialBaseTexture = material->MainTexture();
    // The queue is set on the material itself, so objects that share it are affected alike.
    if (const auto queue = RenderQueueOf(material->Name())) {
        component->RenderQueue = *queue;
        material->SetRenderQueue(*queue);
    }
    if (const auto renderer = _object.GetComponent<Renderer>())
        renderer->SetSharedMaterial(material);
}

} // namespace Vessa::Vorn
