/*
 * Poses a mesh by its bones, either as a palette of matrices handed to the draw list or, in Bake,
 * by moving the vertices on the processor. Both ways take their matrices from BoneToWorld. The
 * palette is rebuilt whenever bounds are asked for, so the two belong to the same pose.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/render/gl/DrawList.h"
#include "engine/scene/Transform.h"
#include "runtime/reflection/Describe.h"

// A negative bone turns into a huge unsigned number and fails the range check. The fallback leaves
// out the bind pose, so the vertices are placed as the mesh stores them.
Matrix4 SkinnedMeshRenderer::BoneToWorld(int bone)
{
    if (const Transform* transform = std::size_t(bone) < Bones.size() ? Bones[bone].Get() : nullptr)
        return transform->LocalToWorld() * SharedMesh->Data().BindPoses[bone];
    return GetTransform()->LocalToWorld();
}

Bounds SkinnedMeshRenderer::UpdatePalette()
{
    _palette.clear();
    std::optional<Bounds> bounds;
    for (const Mesh::UsedBone& bone : SharedMesh->UsedBones()) {
        const Matrix4 matrix = BoneToWorld(bone.Index);
        // The fourth row of such a matrix is always 0, 0, 0, 1 and is left out. Entries follow the
        // order of UsedBones, not the bone numbers: 5 used bones give 15 rows.
        for (int row = 0; row < 3; ++row)
            _palette.push_back(matrix.Row(row));
        if (const Bounds reach = bone.Reach.Transformed(matrix); bounds)
            bounds->Encapsulate(reach);
        else
            bounds = reach;
    }
    // With no used bones the mesh is bounded as if it were rigid.
    return bounds ? *bounds : SharedMesh->LocalBounds().Transformed(GetTransform()->LocalToWorld());
}

Bounds SkinnedMeshRenderer::WorldBounds()
{
    return SharedMesh ? UpdatePalette() : Bounds(GetTransform()->Position(), Vector3::Zero);
}

void SkinnedMeshRenderer::Submit(DrawList& list)
{
    if (!SharedMesh)
        return;
    // The palette must be fresh before AddMesh, and its bounds decide whether the mesh is added at
    // all.
    if (const Bounds bounds = UpdatePalette(); list.Sees(bounds))
        list.AddMesh(*this, *SharedMesh, GetTransform()->LocalToWorld(), bounds, _palette);
}

MeshData SkinnedMeshRenderer::Bake()
{
    MeshData baked = SharedMesh->ReadBack();
    baked.Validate();
    const Matrix4 toLocal = GetTransform()->WorldToLocal();
    std::vector<Matrix4> matrices;
    // Brings the bones into this object's space. For a missing bone the two transforms cancel out,
    // so its vertices stay put.
    for (std::size_t bone = 0; bone < baked.BindPoses.size(); ++bone)
        matrices.push_back(toLocal * BoneToWorld(bone));

    for (std::size_t vertex = 0; !matrices.empty() && vertex < baked.BoneWeights.size(); ++vertex) {
        const BoneWeight& weight = baked.BoneWeights[vertex];
        Matrix4 blend = Matrix4::Zero;
        // Weights of 0.75 and 0.25 on bones that shift by 4 and 0 shift the vertex by 3.
        for (int i = 0; i < 4; ++i)
            if (weight.Weights[i] != 0 && std::size_t(weight.Bones[i]) < matrices.size())
                for (int element = 0; element < 16; ++element)
                    blend.Elements[element] += matrices[weight.Bones[i]].Elements[element] * weight.Weights[i];
        baked.Positions[vertex] = blend.MultiplyPoint3x4(baked.Positions[vertex]);
        // A blend of rotations can shorten a vector, hence the normalising.
        if (!baked.Normals.empty())
            baked.Normals[vertex] = blend.MultiplyVector(baked.Normals[vertex]).Normalized();
        if (!baked.Tangents.empty()) {
            Vector4& tangent = baked.Tangents[vertex];
            // W holds the side of the bitangent, not a direction, so it is kept.
            tangent = Vector4::From(blend.MultiplyVector(tangent.XYZ()).Normalized(), tangent.W);
        }
    }
    // The pose is now in the positions; keeping the weights would let it be applied twice.
    baked.BoneWeights = {};
    baked.BindPoses = {};
    return baked;
}

DESCRIBE(SkinnedMeshRenderer)
{
    Base<Renderer>();
    Field("Mesh", &Type::SharedMesh);
    FIELDS(Bones);
}
