/*
 * Reads the skin's name and transform, then a 16-bit count and a name and pose for each bone, in
 * the order they are stored, and turns the transforms into matrices.
 */
#include "assets/plix/SkinBindingBlock.h"

#include "assets/plix/PlixMessages.h"

namespace Vessa::Plix {

void SkinBindingBlock::DeserializeCore(BlockReader& reader)
{
    PlixMessages::Trace("Deserializing skin binding block!!!");
    Name = reader.ReadString();
    SkinInitial = reader.ReadTransform(Version);
    SkinIniMatrix = Matrix4::TRS(SkinInitial.Pos, SkinInitial.Rot.Inverse(), SkinInitial.Scale);
    // BoneNames and BonePoses grow together, so one index means the same bone in both; a count of
    // 0 adds nothing.
    for (int left = reader.Read<uint16_t>(); left > 0; --left) {
        BoneNames.push_back(reader.ReadString());
        LocalTransform pose = reader.ReadTransform(Version);
        // Only version 1 poses are inverted, whereas SkinIniMatrix takes the inverse in every
        // version.
        if (Version == 1)
            pose.Rot = pose.Rot.Inverse();
        BonePoses.push_back(pose.Matrix());
    }
}

} // namespace Vessa::Plix
