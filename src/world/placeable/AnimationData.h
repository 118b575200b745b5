#pragma once

#include "characters/animation/ClipKeyFrame.h"
#include "engine/scene/Component.h"
#include "runtime/OrderedMap.h"

class Animation;

/// An animation kept as plain key frames on the object that it moves, from which a playable clip can be made again.
class AnimationData : public Component {
public:
    /// Below this object, parted by "/".
    std::string pathName;
    std::string AnimationName;
    /// By transform property ("localPosition.x" ...). Copies share the arrays.
    OrderedMap<std::string, std::shared_ptr<const std::vector<ClipKeyFrame>>> FrameList;

    /// Reads the first segment twice when there are several: "a/b" reads "a/a/b".
    std::string RelativePath() const;
    void SetRelativePath(std::string path) { pathName = std::move(path); }
    /// A name that is there already throws `KeyError`.
    void AddCurve(const std::string& name, const Curve& curve);
    /// Makes the clip "AnimationName" (30 frames a second, holding its end) the default of this object's clip player.
    Handle<::Animation> ToAnimation();
    void CopyFrom(const AnimationData& source);

private:
    void AddFrames(const std::string& name, std::shared_ptr<const std::vector<ClipKeyFrame>> frames);
};
