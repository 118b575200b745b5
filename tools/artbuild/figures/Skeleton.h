#pragma once

#include "artbuild/package/Model.h"

namespace Art {

/// The bones of a figure, parents first, and each right one straight after its left.
/// A figure faces -z, so its left is +x; it stands on y = 0.
enum class Joint {
    Root,
    Pelvis,
    Spine,
    Spine1,
    Spine2,
    Neck,
    Head,
    HeadNub,
    ClavicleL,
    ClavicleR,
    UpperArmL,
    UpperArmR,
    ForearmL,
    ForearmR,
    HandL,
    HandR,
    ThighL,
    ThighR,
    CalfL,
    CalfR,
    FootL,
    FootR,
    ToeL,
    ToeR,
    // These carry the flesh and are never animated. The male body scales them, so that one garment fits both.
    Hips,
    Waist,
    Ribs,
    Chest,
    Bust,
    Throat,
    BicepsL,
    BicepsR,
    WristL,
    WristR,
    SkirtL,
    SkirtR, ///< Follow the thighs loosely in a stride, and closely on a seat.
    BagHook, ///< In the left hand; every clip keeps it upright.
    // The head package.
    Face,
    EyeL,
    EyeR,
    LidL,
    LidR,
    BrowL,
    BrowR,
    LipCornerL,
    LipCornerR,
    Jaw,
    // The game adds these for props. The resource clips keep them upright, in the hand.
    Money,
    CleanStick,
    Hanger,
    Box,
    ShoesBox,
    Magazine,
    CosmeticBox,
    Bag,
    Basket,
    Count,
};

enum class Sex { Female, Male };

constexpr int Index(Joint joint)
{
    return static_cast<int>(joint);
}
constexpr bool IsFaceJoint(Joint joint)
{
    return joint >= Joint::Face && joint <= Joint::Jaw;
}
/// `side` is 0 for left and 1 for right.
constexpr Joint OnSide(Joint left, int side)
{
    return Joint(Index(left) + side);
}

/// Every joint relative to its parent, in the order of the enumeration.
using Posture = std::vector<Bone>;

namespace Skeleton {

const Posture& Rest(Sex sex = Sex::Female);
/// From the space in which all meshes are modelled to each joint's.
const std::vector<Matrix4>& BindPoses();
/// In the figure's space, as modelled.
Vector3 RestPosition(Joint joint);
Quaternion RestRotation(Joint joint);
Joint Mirrored(Joint joint);
/// Where the closed hand holds something.
Vector3 Grip(int side);

std::vector<Matrix4> ToFigureSpace(const Posture& posture);
std::vector<Bone> BodyBones(Sex sex);
std::vector<Bone> HeadBones();
/// The path by which a clip reaches the joint of an assembled character.
std::string ClipPath(Joint joint);

/// Bends a mesh whose weights name joints.
MeshData Skin(MeshData mesh, const std::vector<Matrix4>& joints);

} // namespace Skeleton

/// All of a vertex on one joint.
BoneWeight On(Joint joint);
/// The four strongest of both.
BoneWeight Blend(const BoneWeight& from, const BoneWeight& to, float t);

} // namespace Art
