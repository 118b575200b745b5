/*
 * Fills a list of bones by looking up names in other packages' bone maps and hands it to the
 * skinned renderer on the same object. Mesh commands either edit the shown mesh in place or read
 * it back, edit the copy and let the renderer show that. Separately, while baking is on, each late
 * frame builds a subdivided, smoothed mesh from the current pose. The component owns the meshes
 * that it makes: a new one displaces the one before, and release destroys the last.
 */
#include "characters/rig/SkinBindComponent.h"

#include "assets/vorn/VornRootComponent.h"
#include "characters/rig/MeshHelper.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Transform.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "runtime/reflection/Describe.h"

using namespace Vessa::Vorn;

namespace {

// Vertices that share a position but not a normal move apart.
void Inflate(MeshData& mesh, float distance)
{
    for (std::size_t vertex = 0; vertex < mesh.Positions.size(); ++vertex)
        mesh.Positions[vertex] += mesh.Normals.at(vertex) * distance;
}

}

void SkinBindComponent::ApplySkinBind(const std::vector<Handle<VornRootComponent>>& boneSources)
{
    bool changed = Bones.size() != BoneNames.size();
    if (changed)
        Bones.assign(BoneNames.size(), {});
    // The unbound slots are listed once, before any source is tried. A later source can therefore
    // replace what an earlier one found in this call, but not a bone bound before it.
    for (const int index : GetUnappliedBones())
        for (const Handle<VornRootComponent>& source : boneSources) {
            if (!source)
                continue;
            if (const auto bone = source->Bones.find(BoneNames[index]); bone != source->Bones.end()) {
                Bones[index] = bone->second;
                changed = true;
            }
        }
    // A call that binds nothing new leaves the renderer as it is.
    if (changed)
        UpdateSkinMeshRenderer();
}

void SkinBindComponent::ResetSkinBind()
{
    Bones.assign(BoneNames.size(), {});
    UpdateSkinMeshRenderer();
}

// Goes by the length of `Bones`, so while that is empty nothing is reported, even if there are
// names.
std::vector<int> SkinBindComponent::GetUnappliedBones() const
{
    std::vector<int> unbound;
    for (int index = 0; index < std::ssize(Bones); ++index)
        if (!Bones[index])
            unbound.push_back(index);
    return unbound;
}

void SkinBindComponent::UpdateSkinMeshRenderer()
{
    if (const auto skin = GetComponent<SkinnedMeshRenderer>())
        skin->Bones = Bones;
    else
        Vessa::VessaDebugTrace::TaggedError("SkinBindComponent",
                                            "Unable to apply: Cannot find the skinned mesh renderer!!!!");
}

void SkinBindComponent::SetPose()
{
    if (!GetComponent<SkinnedMeshRenderer>())
        return;
    for (std::size_t index = 0; index < std::min(Bones.size(), BoneNames.size()); ++index) {
        if (!Bones[index])
            continue;
        // The inverted bind pose places the bone, and the parent's matrix brings that into the
        // parent's space. The parent is read as it stands now, so the outcome depends on the order
        // of the bones.
        const Matrix4 local = Bones[index]->Parent()->WorldToLocal() * BonePoses.at(index).Inverse();
        Bones[index]->SetLocalRotation(QuaternionFromMatrix(local));
    }
}

Quaternion SkinBindComponent::QuaternionFromMatrix(const Matrix4& matrix)
{
    return Quaternion::LookRotation(matrix.Column(2).XYZ(), matrix.Column(1).XYZ());
}

Vector3 SkinBindComponent::PosFromMatrix(const Matrix4& matrix)
{
    return matrix.Column(3).XYZ();
}

void SkinBindComponent::EditMesh(const std::function<void(MeshData&)>& edit)
{
    const auto skin = GetComponent<SkinnedMeshRenderer>();
    if (!skin || !skin->SharedMesh)
        return;
    // A mesh that let go of its vertices is edited as a copy made from the driver's.
    if (!skin->SharedMesh->IsReadable())
        return ReplaceMesh(edit);
    edit(skin->SharedMesh->Edit());
}

void SkinBindComponent::MakeFatMesh()
{
    EditMesh([](MeshData& mesh) { Inflate(mesh, 0.005f); });
}

void SkinBindComponent::MakeThinMesh()
{
    EditMesh([](MeshData& mesh) { Inflate(mesh, -0.005f); });
}

// Starts from what the renderer shows now, so commands build on each other, and the earlier copy
// may go only once the new one is in place. If `edit` throws, the renderer still has its mesh.
void SkinBindComponent::ReplaceMesh(const std::function<void(MeshData&)>& edit)
{
    const auto skin = GetComponent<SkinnedMeshRenderer>();
    if (!skin || !skin->SharedMesh)
        return;
    MeshData copy = skin->SharedMesh->ReadBack();
    edit(copy);
    const Handle<Mesh> made = NewThing<Mesh>(std::move(copy));
    made->SetName(skin->SharedMesh->Name());
    skin->SharedMesh = made;
    // The copy that an earlier command made, which the renderer showed until now; the package's own mesh stays.
    DestroyNow(std::exchange(_editedMesh, made));
}

// Level 2 is a single cut of each triangle into four. The copy has no tangents until they are
// recalculated.
void SkinBindComponent::SubdivideMesh()
{
    ReplaceMesh([](MeshData& mesh) { MeshHelper::Subdivide(mesh, 2); });
}

void SkinBindComponent::RecalNorms()
{
    EditMesh([](MeshData& mesh) { MeshHelper::RecalculateNormals(mesh, 60); });
}

void SkinBindComponent::SmoothMesh()
{
    ReplaceMesh([&](MeshData& mesh) { Smooth(mesh); });
}

void SkinBindComponent::RecalculateTangents()
{
    ReplaceMesh(MeshHelper::CalculateMeshTangents);
}

void SkinBindComponent::Smooth(MeshData& mesh) const
{
    // With alpha 0 the reference has no weight; vertices are pushed back towards their old
    // positions alone.
    mesh.Positions = Laplacian ? MeshHelper::LaplacianFilter(mesh.Positions, mesh.Triangles())
                               : MeshHelper::HcFilter(mesh.Positions, mesh.Positions, mesh.Triangles(), 0, 0.5f);
}

void SkinBindComponent::OnLateFrame()
{
    const auto skin = DoBake ? GetComponent<SkinnedMeshRenderer>() : nullptr;
    if (!skin)
        return;
    // Normals come last, because the steps before them add and move vertices. The default level of
    // 5 cuts each edge into 6 parts, so every frame handles 36 triangles for each one of the mesh.
    MeshData mesh = skin->Bake();
    MeshHelper::Subdivide(mesh, SubDivideLevel);
    Smooth(mesh);
    MeshHelper::RecalculateNormals(mesh, SmoothingAngle);
    // Each frame makes a new mesh; without this they would pile up.
    DestroyNow(std::exchange(_bakedMesh, NewThing<Mesh>(std::move(mesh))));
    GetOrAddComponent<MeshFilter>()->SharedMesh = _bakedMesh;
    GetOrAddComponent<MeshRenderer>()->SetSharedMaterial(skin->SharedMaterial());
}

// `BonePoses` is not among the fields described below, so it is carried over here. The meshes made
// by the source stay with it, as its own release destroys them.
void SkinBindComponent::OnCopied(const Component& source, const CopyMap&)
{
    BonePoses = static_cast<const SkinBindComponent&>(source).BonePoses;
}

void SkinBindComponent::Release()
{
    DestroyNow(_bakedMesh);
    DestroyNow(_editedMesh);
}

DESCRIBE(SkinBindComponent)
{
    Base<Component>();
    FIELDS(BoneNames, Bones, DoBake, Laplacian, SmoothingAngle, SubDivideLevel);
    // Under the labels that the tools show.
    Method("Update Skin Mesh Renderer", &Type::UpdateSkinMeshRenderer);
    Method("Make Fat", &Type::MakeFatMesh);
    Method("Make Thin", &Type::MakeThinMesh);
    Method("Set Pose", &Type::SetPose);
    Method("Subdivide Mesh", &Type::SubdivideMesh);
    Method("RecalculateNorm", &Type::RecalNorms);
    Method("SmoothMesh", &Type::SmoothMesh);
    Method("RecalculateTangents", &Type::RecalculateTangents);
}
