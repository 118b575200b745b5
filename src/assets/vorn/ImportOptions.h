#pragma once

#include "assets/vorn/CharacterEnums.h"
#include "engine/render/TextureFormat.h"
#include "runtime/Handle.h"

#include <map>
#include <vector>

class Texture2D;
class Transform;
class VornRootComponent;

namespace Vessa::Vorn {

/// Shader names that replace the usual choice: RGBA32 or ARGB32 for transparent materials, RGB24 for the rest.
using ShaderReplacements = std::map<TextureFormat, std::string>;

struct ImportOptions {
    bool IgnoreAsset = false; ///< Builds no scene objects, only clips.
    bool IgnoreMesh = false;
    bool IgnoreMorph = false;
    bool IgnoreTexture = false;
    /// The meshes let go of their vertices on the processor's side once uploaded (see `Mesh::MarkNoLongerReadable`),
    /// but for those that morph channels change, which stay readable.
    bool MakeNonReadable = false;
    ShaderReplacements ReplacementShaders;
    /// A package may hold an object twice, as "name@near" and as "name@far" with fewer triangles. This takes the
    /// second, and so does a `TextureMipLevel` above 0.
    bool FarDetail = false;
    int TextureMipLevel = 0;
    int MinTextureRes = 0;
    /// Pictures that the import takes in place of making its own of the same names. The package uses them and
    /// leaves them to whoever made them: it neither copies nor destroys them.
    std::vector<Handle<Texture2D>> SharedTextures;

    bool IgnoreAnimation = false;
    Handle<Transform> AnimationRoot; ///< What the paths of clips start from; without it none are built.
    AnimLayers AnimationLayers = AnimLayers::All;
    bool WithUnknownLayer = true; ///< Also takes the tracks that belong to no region of the body.
    bool CombineLayers = false; ///< One clip for all the layers.
    Handle<VornRootComponent> HeadComponent, BodyComponent, VornComponent; ///< Whose bones the tracks name.
    bool LegacyAnimation = false; ///< Twist bones keep their place and their tracks.
};

} // namespace Vessa::Vorn
