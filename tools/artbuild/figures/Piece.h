#pragma once

#include "artbuild/figures/Patch.h"
#include "artbuild/package/PackageWriter.h"

#include <memory>

namespace Art {

/// One finished part of a figure (the body, an eye, a dress): its two meshes, weighted to joints, and its texture.
struct Piece {
    std::string Name;
    std::string Material;
    std::string TextureName;
    MeshData Near, Far;
    std::shared_ptr<const Image> Texture;

    static Piece From(const Atlas& atlas, std::string name, std::string material, std::string textureName);

    const MeshData& Mesh(Detail detail) const { return detail == Detail::Near ? Near : Far; }
    /// As a package holds it: bound by name to the bones that it uses.
    ModelPart ToPart(Detail detail) const;
};

/// Starts a package with both meshes and the texture of a piece.
PackageWriter PackageOf(const Piece& piece, std::vector<Bone> bones = {});

} // namespace Art
