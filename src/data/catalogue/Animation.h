#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// Names an animation package.
class Animation : public Vessa::Data::ActiveRecord<Animation> {
public:
    static const SQLite::TableMapping& Schema();

    int AnimationId = 0;
    std::string AnimationName;
    int AssetLibraryAnimationId = 0;

    std::string FileName() const
    {
        return fmt::format("3DPackages/Animation/animation.{}.vorn", AssetLibraryAnimationId);
    }
};

}
