/*
 * Supplies the id, file names and unlock type that DressupAnimation asks of its row.
 */
#pragma once

#include "data/catalogue/DressupAnimation.h"

namespace Korrin::Models::DB {

/// A face animation that a character can be given in dress-up.
class Expression : public DressupAnimation<Expression> {
public:
    static const SQLite::TableMapping& Schema();

    int ExpressionId = 0;
    int FaceAnimationAssetId = 0;

    std::string Thumbnail() const { return fmt::format("Expression/icon/{}.png", ExpressionId); }
    std::string StreamingAssetPath() const
    {
        // Named by the animation, not the expression: expression 7 with asset 31 has icon 7.png
        // but package animation.31.vorn.
        return fmt::format("3DPackages/Animation/animation.{}.vorn", FaceAnimationAssetId);
    }

    int GetUnlockId() const override { return ExpressionId; }
    UnlockTypeEnum GetUnlockType() const override { return UnlockTypeEnum::Expression; }
};

}
