/*
 * Declares one slide of a dialog, with helpers that read its text fields and build its animation
 * paths. SlideshowId names the dialog, and Order and SubOrder place the slide in it. Target and
 * Position are compared exactly, so case matters there, unlike in Type.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// One step of a dialog.
class Slide : public Vessa::Data::ActiveRecord<Slide> {
public:
    static const SQLite::TableMapping& Schema();

    int SlideId = 0;
    int SlideshowId = 0;
    int Order = 0;
    /// The branch among the slides of the same Order.
    int SubOrder = 0;
    std::string SlideTypeString;
    std::string Target;
    int TargetCharacterId = 0;
    std::string Content;
    std::string Position;
    int FaceAnimationAssetId = 0;
    int BodyAnimationAssetId = 0;
    int SlideBGId = 0;
    int NextSubOrder = 0;

    // Type does not return NONE; it falls back to NORMAL.
    enum class SlideType { PROMPT, CHOICE, RESULT, NORMAL, NONE };

    SlideType Type() const;
    bool IsUser() const { return Target == "user"; }
    bool IsInLeft() const { return Position == "left"; }
    std::string FaceAnimationVornPath() const
    {
        // Asset 12 gives "3DPackages/Animation/animation.12.vorn". Body animations share this
        // folder and pattern.
        return fmt::format("3DPackages/Animation/animation.{}.vorn", FaceAnimationAssetId);
    }
    std::string BodyAnimationVornPath() const
    {
        return fmt::format("3DPackages/Animation/animation.{}.vorn", BodyAnimationAssetId);
    }
};

}
