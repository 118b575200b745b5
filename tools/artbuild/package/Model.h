#pragma once

#include "engine/render/MeshData.h"

#include <string>

namespace Art {

struct Bone {
    std::string Name;
    int Parent = -1; ///< An earlier bone, or -1 for the root of the package.
    Vector3 Position; ///< Relative to the parent.
    Quaternion Rotation;
    Vector3 Scale = Vector3::One;
};

struct MorphShape {
    std::string Name;
    std::vector<Vector3> Positions; ///< With the slider at 100. It rests at 50.
};

/// One mesh with one material. It is skinned when it names bones, which other packages may supply.
struct ModelPart {
    std::string Name;
    MeshData Mesh; ///< Needs normals and UVs; a skinned one also a bind pose for each named bone.
    std::vector<std::string> BoneNames;
    std::string Material;
    std::string Texture; ///< An image of the package, without its extension.
    std::vector<MorphShape> Morphs;
};

struct Model {
    std::vector<Bone> Bones;
    std::vector<ModelPart> Parts;
};

/// The keys of one bone, relative to its parent. A channel is empty or has a key for each time.
struct BoneTrack {
    std::string Bone;
    std::vector<float> Times;
    std::vector<Vector3> Positions;
    std::vector<Quaternion> Rotations;
    std::vector<Vector3> Scales;
};

} // namespace Art
