#pragma once

#include "artbuild/figures/Piece.h"

/// The surfaces of the body, from which clothes are cut too. Limbs are the left ones. An angle is 0 at the
/// front and 90 at the figure's left.
namespace Art::Body {

/// Where the trunk divides into the legs.
inline constexpr float Fork = 0.93f;
inline constexpr float WristAt = 0.6f;

/// Cloth that is meshed on the same knots as the skin beneath it never lets that through.
inline const Knots TrunkAngles = Evenly(-180, 180, 12);
inline const Knots TrunkHeights = {Fork, 1.02f, 1.12f, 1.23f, 1.3f, 1.385f, 1.425f, 1.485f, 1.61f};
inline const Knots LegAngles = {-180, -120, -60, 0, 30, 60, 90, 120, 150, 180};
inline const Knots LegHeights = {0.06f, 0.17f, 0.38f, 0.49f, 0.57f, 0.74f, 0.86f, Fork};
inline const Knots ArmAngles = Evenly(-180, 180, 6);
inline const Knots ArmLengths = {0.02f, 0.045f, 0.1f, 0.16f, 0.31f, 0.37f, 0.44f, WristAt, 0.68f};
inline const Knots FootAngles = Evenly(-180, 180, 6);
inline const Knots FootDepths = {-0.165f, -0.14f, -0.085f, 0, 0.045f, 0.058f};

/// A horizontal cross-section: half its width, and how far it reaches to the front and the back.
struct Section {
    float Width, Front, Back;
};

Section TrunkSection(float y);
/// Over (angle, height). At a `looseness` of 1 it hangs from the bust and ignores the waist.
Surface Trunk(float looseness = 0);
/// Over (angle, height), `ease` away from the skin and at least `radius` round.
Surface Leg(float ease = 0, std::function<float(float y)> radius = {});
/// Over (angle, length from inside the shoulder).
Surface Arm();
/// Over (angle from the top, z).
Surface Foot(float ease = 0, float pointedness = 0);
/// The weights of cloth round both legs. `spread` is the width over which it passes from one to the other.
BoneWeight RoundLegs(Vector3 position, float spread);
BoneWeight TrunkWeight(float y);

/// White where the skin tone is to show unchanged.
const Piece& Get();
/// A plain figure for display stands, of few triangles and with a bare egg for a head, weighted to joints.
MeshData Mannequin();

} // namespace Art::Body
