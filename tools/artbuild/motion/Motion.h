#pragma once

#include "artbuild/motion/Pose.h"
#include "engine/animation/ClipData.h"

#include <functional>
#include <map>

struct XmlElement;

namespace Art {

/// One clip of content/art/motion.xml: key poses, eased into each other, with breathing and blinking laid over them.
class Motion {
public:
    /// Which joints the clip moves.
    enum class Region { body, face, all, arms, leftArm, rightArm };

    Motion(const XmlElement& clip, const std::map<std::string, Pose>& poses);

    std::string Name;
    std::string Resource; ///< Its path among the resources, if it is one.
    std::vector<int> PackageIds;

    float Length() const { return _keys.back().Time; }
    Pose At(float time) const;
    /// The moment that shows it best.
    Pose Highlight() const { return At(_highlight); }
    bool MovesOnlyTheFace() const { return _region == Region::face; }

    std::vector<BoneTrack> ToTracks() const;
    ClipData ToClip() const;

private:
    struct Key {
        float Time;
        Pose Stance;
    };

    bool Moves(Joint joint) const;
    Pose Interpolate(float time) const;
    std::map<Joint, BoneTrack> Sample() const;

    std::vector<Key> _keys;
    std::vector<float> _blinks;
    Region _region;
    float _highlight;
    int _breaths;
    bool _isRack;
};

DESCRIBE_ENUM(Motion::Region, body, face, all, arms, leftArm, rightArm)

/// The named poses and the clips of a file.
struct Repertoire {
    std::map<std::string, Pose> Poses;
    std::vector<Motion> Motions;

    static Repertoire Load(const std::string& path);
    const Motion& Package(int id) const;
};

} // namespace Art
