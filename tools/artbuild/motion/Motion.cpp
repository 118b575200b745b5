/*
 * Reads poses and clips from XML and turns each clip into sampled bone tracks or animation curves.
 * A moment of a clip is made in layers: Interpolate blends the key poses control by control, At
 * adds breath and blinks, and Pose::Solve turns the controls into bones. Sample does this at even
 * steps for the joints that the clip moves, and both ToTracks and ToClip are built on it. Poses
 * must stand in the file before whatever refers to them.
 */
#include "artbuild/motion/Motion.h"

#include "artbuild/figures/Patch.h"
#include "runtime/Collections.h"
#include "runtime/formats/Xml.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Art {
namespace {

constexpr float KeysPerSecond = 20;

std::vector<std::string> Words(const XmlElement& element, std::string_view attribute)
{
    return Strings::Split(element.AttributeOr(attribute), ' ', Strings::Empty::Remove);
}

/// Starts from the element's "pose", or else from `pose`, and sets the controls that it names.
Pose ReadPose(const XmlElement& element, Pose pose, const std::map<std::string, Pose>& poses)
{
    // "mirror" is looked up second and replaces the whole pose, so it wins over "pose" when an
    // element has both.
    for (const auto& [attribute, mirrors] : {std::pair{"pose", false}, {"mirror", true}}) {
        if (const auto name = element.FindAttribute(attribute)) {
            if (!poses.contains(*name))
                throw KeyError("Line {}: there is no pose {}", element.Line, *name);
            pose = mirrors ? poses.at(*name).Mirrored() : poses.at(*name);
        }
    }
    for (const auto& [name, value] : element.Attributes) {
        if (Contains(std::array{"name", "pose", "mirror", "at"}, name))
            continue;
        const auto numbers = Mapped(Words(element, name), ParseFloat);
        // Naming a control clears it first: "0.1 0.2" gives {0.1, 0.2, 0}, and the third number is
        // not inherited from the pose it started from.
        Vector3& control = pose[ParseEnum<Control>(name)] = {};
        for (int axis = 0; axis < std::ssize(numbers); ++axis)
            control[axis] = numbers[axis];
    }
    return pose;
}

template <class T> bool IsStill(const std::vector<T>& values)
{
    // Compares bytes, so 0 and -0 count as different. An empty list is still, and front() is then
    // not reached.
    return std::ranges::all_of(values,
                               [&](const T& value) { return std::memcmp(&value, &values.front(), sizeof value) == 0; });
}

template <class T>
void AddCurves(ClipData& clip, Joint joint, const std::string& property, const std::vector<float>& times,
               const std::vector<T>& values)
{
    using Components = std::array<float, sizeof(T) / sizeof(float)>;
    // A still track needs only its first and last key: with 41 times the stride is 40, which takes
    // keys 0 and 40. There must be at least two times, or the stride would be 0. Tracks without
    // values, such as the positions of most joints, add no curve.
    const size_t stride = IsStill(values) ? times.size() - 1 : 1;
    for (size_t component = 0; component < Components().size() && !values.empty(); ++component) {
        std::vector<Keyframe> keys;
        for (size_t key = 0; key < times.size(); key += stride)
            keys.push_back({times[key], std::bit_cast<Components>(values[key])[component]});
        Curve curve(std::move(keys));
        // Tangents depend on the neighbouring keys, so they are smoothed once all keys are in the
        // curve.
        for (size_t key = 0; key < curve.Keys().size(); ++key)
            curve.SmoothTangents(key);
        clip.Curves.push_back({Skeleton::ClipPath(joint), property + "." + "xyzw"[component], std::move(curve)});
    }
}

/// Hangs a bag from the figure's axis, so that it is baked in the middle of its place on a table.
void CentreBag(Posture& posture)
{
    constexpr Vector3 Hook{0, 0.42f, 0};
    Bone& hook = posture[Index(Joint::BagHook)];
    const Matrix4 hand = Skeleton::ToFigureSpace(posture)[hook.Parent];
    // The wanted place and turn are in the figure's space, but a bone holds them relative to its
    // parent, hence the inverse of the parent's matrix.
    hook.Position = hand.Inverse().MultiplyPoint3x4(Hook);
    hook.Rotation = hand.Rotation().Inverse() * Quaternion::Euler(0, 48, 0);
}

} // namespace

Motion::Motion(const XmlElement& clip, const std::map<std::string, Pose>& poses)
    : Name(clip.RequiredAttribute("name")),
      Resource(clip.HasAttribute("folder") ? clip.AttributeOr("folder") + "/" + Name : ""),
      PackageIds(Mapped(Words(clip, "packages"), ParseInt)), _blinks(Mapped(Words(clip, "blinks"), ParseFloat)),
      _region(ParseEnum<Region>(clip.AttributeOr("moves", "body"))),
      _highlight(ParseFloat(clip.AttributeOr("highlight", "0"))), _breaths(ParseInt(clip.AttributeOr("breaths", "0"))),
      _isRack(clip.HasAttribute("rack"))
{
    // Each key starts from the stance of the key before it, so a control once set holds until a
    // later key changes it. The first key starts from "stand", which must exist even if that key
    // names a pose of its own.
    for (const XmlElement& key : clip.Children)
        _keys.push_back({ParseFloat(key.RequiredAttribute("at")),
                         ReadPose(key, _keys.empty() ? poses.at("stand") : _keys.back().Stance, poses)});
    if (_keys.size() < 2)
        throw FormatError("The clip {} needs two keys", Name);
}

Pose Motion::Interpolate(float time) const
{
    Pose pose;
    for (const Control control : EnumMembers<Control>()) {
        std::vector<Profile<3>::Row> rows;
        for (const auto& [at, stance] : _keys)
            rows.push_back({at, stance[control].X, stance[control].Y, stance[control].Z});
        // Everything starts and ends at rest, but for the distance walked.
        if (control != Control::gait) {
            // Repeats the end rows one second outside the clip: keys at 0 and 2 become rows at -1,
            // 0, 2 and 3. The curve is then level where the clip begins and ends. The gait goes
            // without this, so that a walk does not slow down at its ends.
            rows.insert(rows.begin(), rows.front())->front() -= 1;
            rows.insert(rows.end(), rows.back())->front() += 1;
        }
        const auto [x, y, z] = Profile<3>(std::move(rows))(time);
        pose[control] = {x, y, z};
    }
    return pose;
}

Pose Motion::At(float time) const
{
    Pose pose = Interpolate(time);
    // The number of breaths is whole, so the sine is 0 at both ends of the clip and a loop closes
    // without a jump.
    const float breath = Sin(360 * _breaths * time / Length());
    pose[Control::chest].X -= 0.9f * breath;
    pose[Control::head].X -= 0.4f * breath;
    for (const Control hand : {Control::handL, Control::handR})
        pose[hand].Y += 0.002f * breath;
    // The eyes are fully shut within 0.02 seconds of the blink and untouched from 0.11 seconds on.
    // The factor scales how wide the pose holds them, so eyes that are already shut stay shut.
    // Only X and Y are eyes; Z is left alone.
    for (const float blink : _blinks)
        for (int eye = 0; eye < 2; ++eye)
            pose[Control::eyes][eye] *= Ease(0.02f, 0.11f, std::abs(time - blink));
    return pose;
}

bool Motion::Moves(Joint joint) const
{
    // These tests compare positions in the Joint enum, so reordering its members changes which
    // joints a clip moves.
    const bool isFlesh = joint >= Joint::Hips && joint <= Joint::WristR;
    if (isFlesh || Contains(std::array{Joint::HeadNub, Joint::ToeL, Joint::ToeR, Joint::Face}, joint))
        return false;
    const bool isArm =
        (joint >= Joint::ClavicleL && joint <= Joint::HandR) || joint == Joint::BagHook || joint >= Joint::Money;
    switch (_region) {
    case Region::body: return !IsFaceJoint(joint);
    case Region::face: return IsFaceJoint(joint);
    case Region::arms: return isArm;
    case Region::leftArm: return isArm && Skeleton::RestPosition(joint).X > 0;
    case Region::rightArm: return isArm && Skeleton::RestPosition(joint).X < 0;
    default: return true;
    }
}

std::map<Joint, BoneTrack> Motion::Sample() const
{
    std::map<Joint, BoneTrack> tracks;
    // Rounds to the nearest whole number of steps: 1.53 seconds give 31. The minimum of 1 covers
    // clips too short for a single step.
    for (const float time : Evenly(0, Length(), std::max(int(Length() * KeysPerSecond + 0.5f), 1))) {
        Posture posture = At(time).Solve();
        if (_isRack)
            CentreBag(posture);
        // The game puts the locators at the origin of their bones, so they must be moved into the hand.
        const auto joints = Skeleton::ToFigureSpace(posture);
        for (const Joint locator : {Joint::Bag, Joint::Basket})
            posture[Index(locator)].Position =
                joints[Index(Joint::ForearmL)].Inverse().MultiplyPoint3x4(joints[Index(Joint::Magazine)].Position());

        for (int index = 0; index < Index(Joint::Count); ++index) {
            const Joint joint = Joint(index);
            const Bone& bone = posture[index];
            if (!Moves(joint))
                continue;
            BoneTrack& track = tracks[joint];
            track.Bone = bone.Name;
            track.Times.push_back(time);
            // A quaternion and its negative are the same rotation, but the curves run through each
            // component separately. Going from w = 0.9 to -0.9 would pass through 0 and swing the
            // bone about, so the sign nearer to the previous, already adjusted key is taken.
            const bool flips = !track.Rotations.empty() && Quaternion::Dot(track.Rotations.back(), bone.Rotation) < 0;
            track.Rotations.push_back(
                flips ? Quaternion{-bone.Rotation.X, -bone.Rotation.Y, -bone.Rotation.Z, -bone.Rotation.W}
                      : bone.Rotation);
            // Other joints keep their place, which differs between the sexes.
            if (joint == Joint::Root || joint > Joint::BagHook || (joint == Joint::BagHook && _isRack))
                track.Positions.push_back(bone.Position);
            if ((joint >= Joint::EyeL && joint <= Joint::LidR) || joint == Joint::SkirtL || joint == Joint::SkirtR)
                track.Scales.push_back(bone.Scale);
        }
    }
    return tracks;
}

// Leaves out the joints from Money on, which ToClip keeps. The tracks come in the order of the
// Joint enum, since Sample gives a sorted map.
std::vector<BoneTrack> Motion::ToTracks() const
{
    std::vector<BoneTrack> tracks;
    for (auto& [joint, track] : Sample())
        if (joint < Joint::Money)
            tracks.push_back(std::move(track));
    return tracks;
}

ClipData Motion::ToClip() const
{
    ClipData clip;
    for (const auto& [joint, track] : Sample()) {
        AddCurves(clip, joint, "localPosition", track.Times, track.Positions);
        AddCurves(clip, joint, "localRotation", track.Times, track.Rotations);
        AddCurves(clip, joint, "localScale", track.Times, track.Scales);
    }
    return clip;
}

Repertoire Repertoire::Load(const std::string& path)
{
    Repertoire repertoire;
    const XmlElement file = XmlElement::Load(path);
    // Reads in file order, so a pose can build only on poses above it, and "stand" must come
    // before the first clip. Any element not called "Pose" is read as a clip.
    for (const XmlElement& element : file.Children) {
        if (element.Name == "Pose")
            repertoire.Poses[element.RequiredAttribute("name")] = ReadPose(element, {}, repertoire.Poses);
        else
            repertoire.Motions.emplace_back(element, repertoire.Poses);
    }
    return repertoire;
}

const Motion& Repertoire::Package(int id) const
{
    // If several clips name the same package, the first in the file is taken.
    const auto found =
        std::ranges::find_if(Motions, [&](const Motion& motion) { return Contains(motion.PackageIds, id); });
    if (found == Motions.end())
        throw KeyError("motion.xml has no clip for the package {}", id);
    return *found;
}

} // namespace Art
