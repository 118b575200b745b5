#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

/// Draws a mesh bent by bones, which may lie anywhere in the scene. Vertices of a missing or destroyed bone stay
/// where the mesh has them, relative to this object.
class SkinnedMeshRenderer : public Renderer {
public:
    Handle<Mesh> SharedMesh;
    /// One for each bind pose of the mesh.
    std::vector<Handle<Transform>> Bones;

    /// The current pose as a static mesh in this object's space. It works on an inactive object too.
    MeshData Bake();

    Bounds WorldBounds() override;
    void Submit(DrawList& list) override;

private:
    Matrix4 BoneToWorld(int bone);
    Bounds UpdatePalette();

    /// Three rows for each used bone.
    std::vector<Vector4> _palette;
};
