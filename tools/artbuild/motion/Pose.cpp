/*
 * Turns a pose, a small set of controls such as where the hands and feet are, into the rotation
 * and position of every bone. Solve first folds the gait into the other controls with Walking,
 * then a Solver works out the joints' turns in the figure's space, and ToPosture makes them
 * relative to each parent. The trunk is solved before the limbs, because legs and arms hang from
 * the places and turns it sets. The face is laid over the finished posture.
 */
#include "artbuild/motion/Pose.h"

#include "artbuild/figures/Shaping.h"

namespace Art {
namespace {

using enum Control;
using Skeleton::RestPosition;

/// The ground covered by two steps.
constexpr float Stride = 0.9f;

// Each right-hand control must directly follow its left one in the enum; side is 0 for left and 1
// for right.
Control OnSide(Control left, int side)
{
    return Control(int(left) + side);
}

/// Controls count outwards, upwards and forwards.
Vector3 ToFigure(Vector3 control, int side = 0)
{
    // The figure looks along -Z with its left at +X. On side 1, {0.2, 1, 0.3} becomes {-0.2, 1,
    // -0.3}, so equal controls give a symmetrical figure.
    return {side == 0 ? control.X : -control.X, control.Y, -control.Z};
}

/// Bows forwards, turns to the left and leans to the left.
Quaternion Turned(Vector3 angles)
{
    return Quaternion::Euler(-angles.X, -angles.Y, -angles.Z);
}

/// Works out the turn of every joint, from the figure's rest and in the figure's space.
class Solver {
public:
    explicit Solver(const Pose& pose) : _pose(pose), _turns(Index(Joint::Count))
    {
        PoseTrunk();
        for (int side = 0; side < 2; ++side) {
            PoseLeg(side);
            PoseArm(side);
        }
    }

    Posture ToPosture(Sex sex) const
    {
        Posture posture = Skeleton::Rest(sex);
        // A joint's rotation in the figure's space is its turn times its rest rotation; taking the
        // parent's product off the front leaves the local one. Joints without a turn keep their
        // local rest rotation and so follow their parent. The root has no parent and is set below.
        for (int joint = 1; joint < Index(Joint::Count); ++joint)
            if (const Joint parent = Joint(posture[joint].Parent); _turns[joint])
                posture[joint].Rotation = (TurnOf(parent) * Skeleton::RestRotation(parent)).Inverse() * *_turns[joint] *
                                          Skeleton::RestRotation(Joint(joint));
        Bone& root = posture.front();
        root.Rotation = Turned({0, _pose[turn].X, 0});
        // The solver leaves out the root's own turn, so the offset of the hips is turned here and
        // the figure spins about its place on the ground.
        root.Position = ToFigure(_pose[place]) + root.Rotation * _root;
        for (const Joint skirt : {Joint::SkirtL, Joint::SkirtR})
            posture[Index(skirt)].Scale.Z = Mix(1, 0.55f, Seated());
        PoseFace(posture);
        return posture;
    }

private:
    static Joint ParentOf(Joint joint) { return Joint(Skeleton::Rest()[Index(joint)].Parent); }
    Quaternion TurnOf(Joint joint) const
    {
        return joint == Joint::Root ? Quaternion::Identity : _turns[Index(joint)].value_or(TurnOf(ParentOf(joint)));
    }
    // Walks up to the root and adds each rest offset, turned by its parent. The result holds only
    // once _root and the turns of all ancestors are set.
    Vector3 PlaceOf(Joint joint) const
    {
        return joint == Joint::Root
                   ? _root
                   : PlaceOf(ParentOf(joint)) +
                         TurnOf(ParentOf(joint)) * (RestPosition(joint) - RestPosition(ParentOf(joint)));
    }
    void Turn(Joint joint, Quaternion rotation) { _turns[Index(joint)] = rotation; }
    Vector3 Ankle(int side) const
    {
        return RestPosition(Art::OnSide(Joint::FootL, side)) + ToFigure(_pose[OnSide(footL, side)], side);
    }

    void PoseTrunk()
    {
        const Quaternion hipsTurn = Turned(_pose[pelvis]), chestTurn = Turned(_pose[chest]),
                         headTurn = Turned(_pose[head]);
        Turn(Joint::Pelvis, hipsTurn);
        Turn(Joint::Spine, Quaternion::Slerp(hipsTurn, chestTurn, 0.4f));
        Turn(Joint::Spine1, Quaternion::Slerp(hipsTurn, chestTurn, 0.8f));
        Turn(Joint::Spine2, chestTurn);
        Turn(Joint::Neck, Quaternion::Slerp(chestTurn, headTurn, 0.45f));
        Turn(Joint::Head, headTurn);

        _root = RestPosition(Joint::Root) + ToFigure(_pose[hips]);
        const float legLength = (RestPosition(Joint::ThighL) - RestPosition(Joint::FootL)).Magnitude() * 0.9985f;
        for (int side = 0; side < 2; ++side) {
            const Vector3 leg = PlaceOf(Art::OnSide(Joint::ThighL, side)) - Ankle(side);
            // Lowers the hips until the leg can reach its ankle. With a leg of 0.8 and an ankle
            // 0.48 away sideways, the thigh may be 0.64 above it; at 0.7 the root sinks by 0.06.
            // The second leg is measured from the lowered root, so the hips suit both.
            _root.Y -= std::max(
                leg.Y - std::sqrt(std::max(legLength * legLength - leg.X * leg.X - leg.Z * leg.Z, 0.0f)), 0.0f);
        }
    }

    /// Points a limb of two bones at the target, with its middle joint towards `bend`. Neither bone twists.
    void Reach(Joint upper, Joint lower, Joint end, Vector3 target, Vector3 bend, Quaternion facing)
    {
        const Vector3 first = RestPosition(lower) - RestPosition(upper),
                      second = RestPosition(end) - RestPosition(lower);
        const float a = first.Magnitude(), b = second.Magnitude();
        const Vector3 toTarget = target - PlaceOf(upper), direction = toTarget.Normalized();
        // The law of cosines gives the middle joint's distance along the line to the target: two
        // bones of 0.3 and a distance of 0.48 give 0.24 along and 0.18 sideways. The clamp avoids
        // dividing by almost nothing, and keeps a limb slightly bent when its target is out of
        // reach.
        const float distance = std::clamp(toTarget.Magnitude(), 0.08f, (a + b) * 0.9995f),
                    along = (a * a - b * b + distance * distance) / (2 * distance);
        const Vector3 middle = direction * along + Vector3::ProjectOnPlane(bend, direction).Normalized() *
                                                       std::sqrt(std::max(a * a - along * along, 0.0f));
        // Each turn is the shortest one from where the bone would point anyway, which adds no
        // twist. The lower bone starts from the upper one's turn, so that must be set first.
        Turn(upper, Quaternion::FromToRotation(facing * first, middle) * facing);
        Turn(lower, Quaternion::FromToRotation(TurnOf(upper) * second, direction * distance - middle) * TurnOf(upper));
    }

    void PoseLeg(int side)
    {
        const Vector3 ankle = _pose[OnSide(ankleL, side)];
        const Quaternion toesOut = Turned({0, side == 0 ? ankle.Y : -ankle.Y, 0});
        const Joint foot = Art::OnSide(Joint::FootL, side);
        // The knees point mostly where the pelvis faces, and three tenths of the way towards the
        // toes. The small upward part of the bend below still gives a direction when the leg
        // points straight forwards.
        const Quaternion knees = Quaternion::Slerp(Turned({0, _pose[pelvis].Y, 0}), toesOut, 0.3f);
        Reach(Art::OnSide(Joint::ThighL, side), Art::OnSide(Joint::CalfL, side), foot, Ankle(side),
              knees * Vector3{0, 0.2f, -1}, knees);
        Turn(foot, toesOut * Turned({ankle.X, 0, 0}));
        Turn(
            Art::OnSide(Joint::SkirtL, side),
            Quaternion::Slerp(TurnOf(Joint::Pelvis), TurnOf(Art::OnSide(Joint::ThighL, side)), Mix(0.5f, 1, Seated())));
    }

    // Runs from 0 with the hips lowered by 0.03 to 1 at 0.22. It shortens the skirt and makes it
    // follow the thighs.
    float Seated() const { return Ease(-0.03f, -0.22f, _pose[hips].Y); }

    void PoseArm(int side)
    {
        const auto own = [&](Joint left) { return Art::OnSide(left, side); };
        const float outwards = side == 0 ? 1 : -1;
        // The hands follow the hips when these shift or sink, but not the turning of the trunk.
        const Vector3 target = _root - RestPosition(Joint::Root) + ToFigure(_pose[OnSide(handL, side)], side);
        // Lifts the shoulder by up to 13 degrees as the hand rises from 1.3 to 1.85. It comes
        // before Reach, which measures from the upper arm's place.
        Turn(own(Joint::ClavicleL),
             TurnOf(Joint::Spine2) * Turned({0, 0, -outwards * 13 * Ease(1.3f, 1.85f, _pose[OnSide(handL, side)].Y)}));
        Reach(own(Joint::UpperArmL), own(Joint::ForearmL), own(Joint::HandL), target,
              ToFigure(_pose[OnSide(elbowL, side)], side), TurnOf(Joint::Spine2));

        // The forearm takes half of the twist that turns the palm where it is wanted.
        const Quaternion untwisted = TurnOf(own(Joint::ForearmL));
        const Vector3 axis = (PlaceOf(own(Joint::HandL)) - PlaceOf(own(Joint::ForearmL))).Normalized();
        const Vector3 palm = Vector3::ProjectOnPlane(untwisted * Vector3{-outwards, -0.3f, 0}, axis);
        const float twist =
            Vector3::SignedAngle(palm, Vector3::ProjectOnPlane(ToFigure(_pose[OnSide(palmL, side)], side), axis), axis);
        // For a twist of 60 degrees the forearm turns by 30 and the hand by 60, because both start
        // from the untwisted rotation.
        Turn(own(Joint::ForearmL), Quaternion::AngleAxis(twist / 2, axis) * untwisted);
        const Vector3 wrist = _pose[OnSide(wristL, side)];
        Turn(own(Joint::HandL),
             Quaternion::AngleAxis(twist, axis) * untwisted * Quaternion::Euler(wrist.Y, 0, -outwards * wrist.X));

        // An identity turn is not the same as none: it keeps these joints level in the figure's
        // space instead of letting them tilt with the hand.
        Turn(Joint::BagHook, Quaternion::Identity);
        for (int locator = Index(Joint::Money); locator < Index(Joint::Count); ++locator)
            Turn(Joint(locator), Quaternion::Identity);
    }

    void PoseFace(Posture& posture) const
    {
        const float smile = _pose[mouth].X, open = _pose[mouth].Y, pucker = _pose[mouth].Z, beaming = _pose[eyes].Z;
        for (int side = 0; side < 2; ++side) {
            const auto bone = [&](Joint left) -> Bone& { return posture[Index(Art::OnSide(left, side))]; };
            const float outwards = side == 0 ? 1 : -1, wide = _pose[eyes][side];
            // A shut eye is the lash line alone: turned over when it sleeps, and left arched when it laughs.
            bone(Joint::EyeL).Scale.Y = std::max(wide < 1 ? Ease(0.15f, 1, wide) : wide, 0.01f);
            // At 0 the lid's scale runs from -0.55, which turns it over, to 0.7 for a beaming eye.
            // At 1 both branches give 1, so opening the eye wider does not jump.
            bone(Joint::LidL).Scale.Y =
                wide < 1 ? Mix(Mix(-0.55f, 0.7f, beaming), 1, std::pow(Ease(0, 1, wide), 0.75f)) : wide;
            bone(Joint::EyeL).Position.Z += 0.003f * Ease(0.3f, 0, wide);
            bone(Joint::BrowL).Position.Y += 0.005f * _pose[brows][side];
            bone(Joint::BrowL).Rotation = Quaternion::Euler(0, 0, outwards * 10 * _pose[brows].Z);
            bone(Joint::LipCornerL).Position += Vector3{outwards * (0.0032f * smile - 0.0062f * pucker),
                                                        0.0046f * smile, 0.002f * smile - 0.004f * pucker};
        }
        posture[Index(Joint::Jaw)].Position += Vector3{0, -0.011f * open, -0.002f * pucker};
    }

    Pose _pose;
    std::vector<std::optional<Quaternion>> _turns; // none follows its parent
    Vector3 _root;
};

/// A foot through one cycle: forwards, upwards, and the pitch of the ankle. While it bears weight it moves back evenly.
std::array<float, 3> Step(float phase)
{
    constexpr float Stance = 0.55f, Front = 0.215f, Back = Front - Stance * Stride;
    static const Profile<2> roll = {{0, 0.012f, -14},   {0.1f, 0, 0},       {0.32f, 0, 0},   {Stance, 0.05f, 28},
                                    {0.66f, 0.07f, 32}, {0.84f, 0.024f, 4}, {1, 0.012f, -14}};
    const auto [lift, pitch] = roll(phase);
    const float swing = (phase - Stance) / (1 - Stance);
    // On the ground the foot moves back by Stride per cycle, exactly as fast as the body passes
    // over it, from 0.215 to -0.28. The last term of the swing is 0 at its start, middle and end,
    // but gives the foot that same backward speed at both ends, so it lifts and lands without a
    // jerk.
    const float reach = phase < Stance ? Front - phase * Stride
                                       : Mix(Back, Front, Ease(0, 1, swing)) -
                                             (1 - Stance) * Stride * swing * (1 - swing) * (1 - 2 * swing);
    return {reach + lift * 0.35f, lift, pitch};
}

} // namespace

Pose Pose::Mirrored() const
{
    Pose mirror = *this;
    // Sided controls count outwards, so swapping them is enough. The shared ones below change sign
    // wherever they point to a side; bowing forwards stays as it is.
    for (const Control left : {handL, elbowL, palmL, wristL, footL, ankleL})
        std::swap(mirror[left], mirror[OnSide(left, 1)]);
    for (const Control shift : {place, turn, hips})
        mirror[shift].X *= -1;
    for (const Control angles : {pelvis, chest, head})
        mirror[angles] = Vector3::Scale(mirror[angles], {1, -1, -1});
    for (const Control pair : {eyes, brows})
        std::swap(mirror[pair].X, mirror[pair].Y);
    return mirror;
}

Pose Pose::Walking() const
{
    Pose pose = *this;
    // gait.X is the distance walked and gait.Y how strongly the walk shows; at 0 the pose stays
    // unchanged. After 0.45 the cycle is 0.5: the left foot is about to lift while the right one
    // lands.
    const float amount = pose[gait].Y, cycle = pose[gait].X / Stride, swing = Cos(cycle * 360) * amount,
                sway = Sin(cycle * 360) * amount;
    for (int side = 0; side < 2; ++side) {
        const auto [reach, lift, pitch] = Step(Math::Repeat(cycle + side * 0.5f, 1));
        pose[OnSide(footL, side)] = Vector3::Lerp(pose[OnSide(footL, side)], {-0.022f, lift, reach}, amount);
        pose[OnSide(ankleL, side)] = Vector3::Lerp(pose[OnSide(ankleL, side)], {pitch, 4, 0}, amount);
        // Each arm swings against the leg of its own side.
        const float arm = side == 0 ? -swing : swing;
        pose[OnSide(handL, side)] +=
            Vector3{0.004f * amount, 0.014f * arm * arm + 0.018f * std::max(arm, 0.0f), 0.11f * arm + 0.015f * amount};
    }
    // The hips sway over the foot that bears the weight and sink twice a cycle, lowest when a foot
    // lands. Pelvis and chest turn against each other.
    pose[hips] += Vector3{0.017f * sway, -0.0085f * amount * (1 + Cos(cycle * 720))};
    pose[pelvis] += Vector3{0, -7 * swing, -4 * sway};
    pose[chest] += Vector3{1.5f * amount, 4 * swing, 1.5f * sway};
    return pose;
}

Posture Pose::Solve(Sex sex) const
{
    return Solver(Walking()).ToPosture(sex);
}

} // namespace Art
