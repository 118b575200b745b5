#pragma once

#include "artbuild/package/Model.h"
#include "artbuild/scenery/Workshop.h"

namespace Art {

/// A row of the furniture sheet, with its model.
class FurniturePiece {
public:
    FurniturePiece(const Workshop& workshop, const Row& row);

    void Stage(Studio& studio, const Matrix4& placement = {}, size_t variation = 0) const;
    /// The archive and the thumbnail.
    void Write(Output& output) const;

    const Prop& Model() const { return _prop; }

private:
    struct Variation {
        std::string Name;
        Image Texture;
    };

    Shot ThumbnailShot() const;

    const Workshop& _workshop;
    std::string _name, _resourcePath;
    Vector3 _footprint;
    bool _blocksTheWay;
    Prop _prop;
    std::vector<Variation> _variations;
    std::vector<Bone> _bones;
};

} // namespace Art
