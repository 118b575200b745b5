// Moves the geometry of skinned meshes and of their morph targets into the space of their skin binding.

#include "assets/plix/PlixLoader.h"

#include "assets/plix/HierarchyBlock.h"
#include "assets/plix/MeshBlock.h"
#include "assets/plix/MorphChannelBlock.h"
#include "assets/plix/PlixLoaderException.h"
#include "assets/plix/PlixMessages.h"
#include "assets/plix/SkinBindingBlock.h"

#include <fmt/core.h>

namespace Vessa::Plix {
namespace {

// Works in place, so whoever shares the vector sees the moved points.
void Move(std::vector<Vector3>& points, const Matrix4& matrix)
{
    if (matrix != Matrix4::Identity)
        for (Vector3& point : points)
            point = matrix.MultiplyPoint3x4(point);
}

// Vertices that a channel owns are moved here. Those taken by reference were already moved when
// their block was met, so they are only shared; moving them again would apply a binding twice. A
// name that is not found is reported and loading goes on.
void PrecalculateChannel(MorphChannelBlock& channel, const std::map<std::string, SharedVertices>& references,
                         const Matrix4& binding)
{
    for (auto& target : channel.Targets) {
        if (!channel.IsReference) {
            if (target.Vertices)
                Move(*target.Vertices, binding);
        } else if (const auto found = references.find(target.Reference.value()); found != references.end()) {
            target.Vertices = found->second;
        } else {
            PlixMessages::Error(
                fmt::format("{} cannot find morph reference {}", channel.ChannelName, *target.Reference));
        }
    }
}

} // namespace

// Null comes back only when SkipCheckLinkReference is set, so callers have to allow for it.
BlockResource* PlixLoader::LinkedBlock(int resourceId) const
{
    BlockResource* block = BlockAt(resourceId);
    if (!block && !Options.SkipCheckLinkReference)
        throw MissingLinkReferenceException(fmt::format("Cannot find resource {}", resourceId));
    return block;
}

// Keeps no record of visited nodes, because HierarchyBlock has refused cycles and oversized
// graphs. The descent stops at a visual object, whose children are handled together. The last
// child is popped first, and reference names found so far carry over to the visual objects that
// follow.
void PlixLoader::Precalculate()
{
    MorphReferences references;
    std::vector<const HierarchyNode*> stack = {_hierarchy->RootNode};
    while (!stack.empty()) {
        const HierarchyNode& node = *stack.back();
        stack.pop_back();
        BlockResource* block = LinkedBlock(node.ResId);
        if (dynamic_cast<VisualObjectBlock*>(block))
            PrecalculateVisualObject(node, references);
        else if (block)
            stack.insert(stack.end(), node.Children.begin(), node.Children.end());
    }
}

// The order of the children matters. In the list mesh A, channel, mesh B, channel, the first
// channel moves by the matrix of A and the second by that of B. A reference block has to be met
// before the channels that name it.
void PlixLoader::PrecalculateVisualObject(const HierarchyNode& node, MorphReferences& references)
{
    Matrix4 binding; // of the last mesh listed so far
    for (const HierarchyNode* child : node.Children) {
        BlockResource* block = LinkedBlock(child->ResId);
        if (auto* mesh = dynamic_cast<MeshBlock*>(block)) {
            binding = PrecalculateMesh(*mesh);
        } else if (auto* channel = dynamic_cast<MorphChannelBlock*>(block)) {
            PrecalculateChannel(*channel, references, binding);
        } else if (auto* reference = dynamic_cast<MorphChannelReferenceBlock*>(block)) {
            Move(*reference->Vertices, binding);
            references[reference->Name] = reference->Vertices;
        }
    }
}

Matrix4 PlixLoader::PrecalculateMesh(MeshBlock& mesh)
{
    if (mesh.SkinBindId == NoBlockId)
        return Matrix4::Identity;
    // Using BlockAt instead of LinkedBlock lets the message name the mesh.
    BlockResource* block = BlockAt(mesh.SkinBindId);
    if (!block) {
        if (!Options.SkipCheckLinkReference)
            throw MissingLinkReferenceException(
                fmt::format("mesh {} cannot find skin bind resource {}", mesh.ResourceId(), mesh.SkinBindId));
        return Matrix4::Identity;
    }
    // An id that belongs to another kind of block throws std::bad_cast, which Parse wraps.
    const auto& skin = dynamic_cast<SkinBindingBlock&>(*block);
    Move(mesh.Vertices, skin.SkinIniMatrix);
    // Normals are directions, so translation does not concern them. Scaling changes their length,
    // hence the normalizing.
    if (skin.SkinInitial.Rot != Quaternion::Identity || skin.SkinInitial.Scale != Vector3::One)
        for (Vector3& normal : mesh.Normals)
            normal = Vector3::Scale(skin.SkinInitial.Scale, skin.SkinInitial.Rot * normal).Normalized();
    return skin.SkinIniMatrix;
}

} // namespace Vessa::Plix
