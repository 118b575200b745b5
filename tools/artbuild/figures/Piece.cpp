/*
 * Makes a piece out of an atlas and turns it into what a package holds. The atlas is meshed at
 * both details but painted once, so both parts refer to one texture by name, and PackageOf adds
 * that image under the same name.
 */
#include "artbuild/figures/Piece.h"

#include "runtime/Collections.h"

namespace Art {

Piece Piece::From(const Atlas& atlas, std::string name, std::string material, std::string textureName)
{
    return {std::move(name),          std::move(material),     std::move(textureName),
            atlas.Mesh(Detail::Near), atlas.Mesh(Detail::Far), std::make_shared<Image>(atlas.Paint())};
}

ModelPart Piece::ToPart(Detail detail) const
{
    ModelPart part{.Name = Name + (detail == Detail::Near ? "@near" : "@far"),
                   .Mesh = Mesh(detail),
                   .Material = Material,
                   .Texture = TextureName};

    // Joint numbers become places in `used`, in the order in which they are first met: joints 12
    // and then 10 become 0 and 1. BoneNames and BindPoses must keep that order. A slot without
    // weight points to 0 and adds no bone.
    std::vector<int> used;
    for (auto& [bones, weights] : part.Mesh.BoneWeights) {
        for (size_t i = 0; i < bones.size(); ++i) {
            if (weights[i] > 0 && !Contains(used, bones[i]))
                used.push_back(bones[i]);
            bones[i] = weights[i] > 0 ? IndexOf(used, bones[i]) : 0;
        }
    }
    for (int joint : used) {
        part.BoneNames.push_back(Skeleton::Rest().at(joint).Name);
        part.Mesh.BindPoses.push_back(Skeleton::BindPoses().at(joint));
    }
    return part;
}

PackageWriter PackageOf(const Piece& piece, std::vector<Bone> bones)
{
    PackageWriter package;
    package.SetModel({std::move(bones), {piece.ToPart(Detail::Near), piece.ToPart(Detail::Far)}});
    package.AddImage(piece.TextureName, *piece.Texture);
    return package;
}

} // namespace Art
