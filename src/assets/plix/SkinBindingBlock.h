#pragma once

#include "assets/plix/BlockResource.h"

namespace Vessa::Plix {

/// The bones that deform a mesh, by name, each with its bind pose.
class SkinBindingBlock : public BlockResource {
public:
    LocalTransform SkinInitial; ///< As stored.
    Matrix4 SkinIniMatrix; ///< Built with the inverse of the stored rotation.
    std::vector<std::string> BoneNames;
    std::vector<Matrix4> BonePoses;

    std::string_view ClassName() const override { return "SkinBindingBlock"; }

protected:
    void DeserializeCore(BlockReader& reader) override;
};

} // namespace Vessa::Plix
