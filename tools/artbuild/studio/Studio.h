#pragma once

#include "engine/render/Image.h"
#include "engine/render/MeshData.h"

#include <memory>
#include <optional>

namespace Art {

/// Where a picture is taken from. The lens is orthographic.
struct Shot {
    int Width = 256;
    int Height = 256;
    /// Degrees. At 0 and 0 the camera looks along +z; a positive yaw walks it round towards -x, a positive pitch lifts
    /// it.
    float Yaw = 0;
    float Pitch = 0;
    /// What must fit into the picture; by default, everything.
    std::optional<Bounds> Subject;
    float Margin = 0.05f; ///< Of the picture, on each side.
};

/// Takes pictures of models on the CPU, lit as the game lights them: the same bytes on every machine and thread.
class Studio {
public:
    /// The mesh needs normals. Its vertex colours, the texture and the tint are multiplied; alpha below a quarter is
    /// cut out.
    void Add(MeshData mesh, std::shared_ptr<const Image> texture = {}, Color tint = Color::White);
    /// On a transparent ground, with smooth edges.
    Image Render(const Shot& shot) const;

private:
    struct Piece {
        MeshData Mesh;
        std::shared_ptr<const Image> Texture;
        Color Tint;
    };

    Matrix4 ToPixels(const Shot& shot, Quaternion toCamera) const;

    std::vector<Piece> _pieces;
};

} // namespace Art
