#pragma once

#include "artbuild/figures/Skeleton.h"
#include "runtime/Enum.h"

#include <array>

namespace Art {

/// What can be set in a pose, three numbers each. content/art/motion.xml explains them.
enum class Control {
    place,
    turn,
    hips,
    pelvis,
    chest,
    head,
    handL,
    handR,
    elbowL,
    elbowR,
    palmL,
    palmR,
    wristL,
    wristR,
    footL,
    footR,
    ankleL,
    ankleR,
    eyes,
    brows,
    mouth,
    gait,
};
DESCRIBE_ENUM(Control, place, turn, hips, pelvis, chest, head, handL, handR, elbowL, elbowR, palmL, palmR, wristL,
              wristR, footL, footR, ankleL, ankleR, eyes, brows, mouth, gait)

/// A figure's stance, as an animator would describe it: where the hands and feet are, and how the trunk is turned.
class Pose {
public:
    static constexpr size_t ControlCount = size_t(Control::gait) + 1;

    Vector3& operator[](Control control) { return _controls.at(size_t(control)); }
    Vector3 operator[](Control control) const { return _controls.at(size_t(control)); }

    Pose Mirrored() const;
    /// Bends the limbs to reach, and sinks the hips as far as the feet need to stay on the floor.
    Posture Solve(Sex sex = Sex::Female) const;

private:
    /// With the steps that `gait` asks for.
    Pose Walking() const;

    std::array<Vector3, ControlCount> _controls;
};

} // namespace Art
