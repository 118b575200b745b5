/*
 * Supplies the id, file names and unlock type that DressupAnimation asks of its row.
 */
#pragma once

#include "data/catalogue/DressupAnimation.h"

namespace Korrin::Models::DB {

/// A body animation that a character can be given in dress-up.
class Pose : public DressupAnimation<Pose> {
public:
    static const SQLite::TableMapping& Schema();

    int PoseId = 0;
    /// Obsolete.
    int FaceAnimationAssetId = 0;
    int BodyAnimationAssetId = 0;

    std::string Thumbnail() const { return fmt::format("Pose/icon/{}.png", PoseId); }
    std::string StreamingAssetPath() const
    {
        // The body animation alone names the package: pose 5 with body asset 80 needs
        // animation.80.vorn, whatever its face asset.
        return fmt::format("3DPackages/Animation/animation.{}.vorn", BodyAnimationAssetId);
    }

    int GetUnlockId() const override { return PoseId; }
    UnlockTypeEnum GetUnlockType() const override { return UnlockTypeEnum::Pose; }
};

}
