#pragma once

#include "engine/math/Matrix4.h"
#include "engine/scene/Component.h"

class Mesh;
class VornRootComponent;
struct MeshData;

/// Binds the skinned mesh of its object, by name, to bones that other packages provide.
class SkinBindComponent : public Component {
public:
    /// In the order of the mesh's bone indices. An empty or destroyed bone is unbound.
    std::vector<std::string> BoneNames;
    std::vector<Matrix4> BonePoses;
    std::vector<Handle<Transform>> Bones;

    /// For trying out shapes: each frame, also shows the posed mesh subdivided and smoothed.
    bool DoBake = false;
    bool Laplacian = false;
    float SmoothingAngle = 90;
    int SubDivideLevel = 5;

    /// Fills what is unbound; the last source that has a name wins.
    void ApplySkinBind(const std::vector<Handle<VornRootComponent>>& boneSources);
    void ResetSkinBind();
    std::vector<int> GetUnappliedBones() const;
    void UpdateSkinMeshRenderer();
    /// The turn that looks along the third column, the second being up.
    static Quaternion QuaternionFromMatrix(const Matrix4& matrix);
    /// The fourth column.
    static Vector3 PosFromMatrix(const Matrix4& matrix);

    /// Commands for developer tools. The first turns every bound bone to its bind pose; the rest change the mesh:
    /// making it fat or thin and its normals in place, subdividing, smoothing and its tangents in a copy that the
    /// renderer then shows.
    void SetPose();
    void MakeFatMesh();
    void MakeThinMesh();
    void SubdivideMesh();
    void RecalNorms();
    void SmoothMesh();
    void RecalculateTangents();

protected:
    void OnCopied(const Component& source, const CopyMap& map) override;
    void Release() override;

private:
    void OnLateFrame() override;
    void EditMesh(const std::function<void(MeshData&)>& edit);
    void ReplaceMesh(const std::function<void(MeshData&)>& edit);
    void Smooth(MeshData& mesh) const;

    Handle<Mesh> _bakedMesh;
    Handle<Mesh> _editedMesh;
};
