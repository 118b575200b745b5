#pragma once

#include "engine/animation/ClipData.h"
#include "engine/math/Vector4.h"

/// What a track drives.
struct TrackTarget {
    enum class Kind { Position, Rotation, EulerAngles, Scale, Field };

    std::string Path;
    Kind Of = Kind::Field;
    /// "Class.Member", for a field.
    std::string Field;

    auto operator<=>(const TrackTarget&) const = default;
};

/// The curves of one vector or rotation, merged into a run of cubics that one search and a few products evaluate.
class Track {
public:
    /// A component without a curve is null.
    Track(TrackTarget target, const std::array<const Curve*, 4>& components);

    Vector4 Evaluate(float time) const;

    TrackTarget Target;
    /// A bit for each component that has a curve.
    unsigned Mask = 0;

private:
    /// In the seconds since the piece began.
    struct Cubic {
        Vector4 Constant, Linear, Square, Cube;
    };

    std::vector<float> _starts;
    std::vector<Cubic> _pieces;
};

struct ClipTracks {
    explicit ClipTracks(const std::vector<ClipCurve>& curves);

    std::vector<Track> Tracks;
};
