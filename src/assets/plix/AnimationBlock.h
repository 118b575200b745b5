#pragma once

#include "assets/plix/BlockResource.h"
#include "engine/math/Curve.h"

namespace Vessa::Plix {

struct AnimationChannel {
    std::string Name; ///< "pos_x", "rq_w", "scale_y", "uOffset" and so on.
    ::Curve Curve;
};

struct AnimationTrack {
    std::string Target; ///< The name of a bone.
    std::vector<AnimationChannel> Channels;
};

/// The curves of an animation file. Targets are unique, and so are the channels of a track.
class AnimationBlock : public BlockResource {
public:
    std::vector<AnimationTrack> Tracks;

    std::string_view ClassName() const override { return "AnimationBlock"; }
    void SmoothTangents();

protected:
    void DeserializeCore(BlockReader& reader) override;
};

} // namespace Vessa::Plix
