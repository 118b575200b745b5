#pragma once

#include "artbuild/motion/Pose.h"
#include "artbuild/scenery/Prop.h"

namespace Art {

/// Builds the models of content/art/models; docs/art.md explains their elements. Any thread may build.
class Workshop {
public:
    explicit Workshop(const Plan& plan);

    /// `room` is the size of the boutique, for the models that are fitted to one.
    Prop Build(const std::string& name, Vector3 room = {}) const;
    bool Has(const std::string& name) const { return _models.contains(name); }

    const Sketchbook Sketches;
    const Pose MannequinPose;

private:
    class Bench;

    const XmlElement& Find(const std::string& name) const;

    std::map<std::string, XmlElement> _models;
    std::map<std::string, Color> _palette;
};

} // namespace Art
