/*
 * Turns an animation block into tracks, each a target name with named curves.
 * AnimationBlock::DeserializeCore walks the sub-blocks. ReadTrack handles one target and looks up
 * each curve's type in CurveKinds, whose entry tells ReadKeys how the numbers lie in the file.
 * AddChannel then adjusts the keys, and drops or stores them. Reading moves one shared position
 * forward, so even data that is not wanted has to be read or skipped.
 */
#include "assets/plix/AnimationBlock.h"

#include "assets/plix/PlixMessages.h"
#include "runtime/Error.h"
#include "runtime/text/Strings.h"

#include <algorithm>
#include <cmath>
#include <fmt/core.h>
#include <set>

namespace Vessa::Plix {
namespace {

using Keys = std::vector<Keyframe>;

// Combined is one list of keys, each a time followed by a value for every channel. Plain and
// Bezier have a separate list for each channel, with its own count and times.
enum class KeyLayout { Combined, Plain, Bezier };

struct CurveKind {
    KeyLayout Layout;
    std::vector<std::string> Channels; ///< Empty: one channel, named by the end of the track's target.
};

// A type that is not listed here makes ReadTrack answer false, and BlockReader::ReadSubBlock then
// skips the curve or throws, as the options say.
const std::map<DataSubType, CurveKind> CurveKinds = {
    {DataSubType::TrackPR, {KeyLayout::Combined, {"pos_x", "pos_y", "pos_z", "rq_x", "rq_y", "rq_z", "rq_w"}}},
    {DataSubType::TrackR, {KeyLayout::Combined, {"rq_x", "rq_y", "rq_z", "rq_w"}}},
    {DataSubType::TrackFloat, {KeyLayout::Plain, {}}},
    {DataSubType::TrackBezierFloatUV, {KeyLayout::Bezier, {}}},
    {DataSubType::TrackRXYZ, {KeyLayout::Combined, {"rea_x", "rea_y", "rea_z"}}},
    {DataSubType::TrackPRS,
     {KeyLayout::Combined,
      {"pos_x", "pos_y", "pos_z", "rq_x", "rq_y", "rq_z", "rq_w", "scale_x", "scale_y", "scale_z"}}},
    {DataSubType::TrackPC, {KeyLayout::Plain, {"pos_x", "pos_y", "pos_z"}}},
    {DataSubType::TrackRC, {KeyLayout::Plain, {"rq_x", "rq_y", "rq_z", "rq_w"}}},
    {DataSubType::TrackSC, {KeyLayout::Plain, {"scale_x", "scale_y", "scale_z"}}},
};

/// Records of a time and `width` - 1 further numbers.
std::vector<float> ReadRecords(BlockReader& reader, size_t width)
{
    const auto count = reader.Read<int32_t>();
    if (count < 0)
        throw FormatError("Negative key count");
    // The product is a size_t, and ReadArray checks it against what is left of the file before it
    // allocates, so a huge count throws instead. A TrackPR key has width 8: 3 keys are 24 floats.
    auto numbers = reader.ReadArray<float>(count * width);
    for (size_t i = 0; i < numbers.size(); i += width)
        if (std::isnan(numbers[i]))
            throw FormatError("A key has no time");
    return numbers;
}

std::vector<Keys> ReadCombinedKeys(BlockReader& reader, size_t valueCount)
{
    const auto numbers = ReadRecords(reader, valueCount + 1);
    std::vector<Keys> curves(valueCount);
    for (size_t i = 0; i < numbers.size(); i += valueCount + 1)
        for (size_t value = 0; value < valueCount; ++value)
            curves[value].push_back({numbers[i], numbers[i + 1 + value]});
    return curves;
}

Keys ReadBezierKeys(BlockReader& reader)
{
    const auto numbers = ReadRecords(reader, 4);
    Keys keys;
    // Each record is a time, a value and two slopes, which atan turns into angles in radians: a
    // slope of 1 becomes about 0.785.
    for (size_t i = 0; i < numbers.size(); i += 4)
        keys.push_back({numbers[i], numbers[i + 1], std::atan(numbers[i + 2]), std::atan(numbers[i + 3])});
    return keys;
}

std::vector<Keys> ReadKeys(BlockReader& reader, const CurveKind& kind)
{
    if (kind.Layout == KeyLayout::Combined)
        return ReadCombinedKeys(reader, kind.Channels.size());
    // At least one curve, even when the kind names no channels, because ReadCurves takes the front
    // one.
    std::vector<Keys> curves(std::max<size_t>(kind.Channels.size(), 1));
    for (Keys& keys : curves)
        keys = kind.Layout == KeyLayout::Bezier ? ReadBezierKeys(reader) : ReadCombinedKeys(reader, 1).front();
    return curves;
}

void AddChannel(AnimationTrack& track, const std::string& name, Keys keys, const PlixOptions& options)
{
    PlixMessages::Trace(fmt::format("Curve={}.{} keys={}", track.Target, name, keys.size()), "AnimationBlockCurve");
    // A lone key is either dropped here or, with the option off, doubled further down, so no
    // stored curve has exactly one key.
    if (keys.size() == 1 && options.SkipSingleKeyframeAnimation) {
        PlixMessages::Trace(fmt::format("Skip single keyframe {}.{}", track.Target, name));
        return;
    }
    if (name == "uOffset" || name == "vOffset") {
        PlixMessages::Trace(fmt::format("Revert UV {}.{}", track.Target, name));
        for (Keyframe& key : keys)
            key.Value = 1 - key.Value;
    }
    if (keys.size() == 1) {
        PlixMessages::Trace(fmt::format("Fix single keyframe {}.{}", track.Target, name));
        keys.push_back({keys[0].Time + 0.0015f, keys[0].Value});
    }
    // Reached only by curves that are kept: a lone key skipped above does not count as a repeat.
    if (std::ranges::count(track.Channels, name, &AnimationChannel::Name) > 0)
        throw FormatError("Repeated curve " + name);
    track.Channels.push_back({name, Curve(std::move(keys))});
}

void ReadCurves(BlockReader& reader, const CurveKind& kind, int version, AnimationTrack& track)
{
    auto curves = ReadKeys(reader, kind);
    // "Body.uOffset" gives the channel "uOffset", while the track keeps its full target. Without a
    // dot the keys are dropped, but they have been read by then, so the position is right for the
    // next curve.
    if (const size_t dot = track.Target.rfind('.'); kind.Channels.empty() && dot != std::string::npos)
        AddChannel(track, track.Target.substr(dot + 1), std::move(curves.front()), reader.Options());

    // Negating x, y and z but not w inverts a unit quaternion. It applies to the combined layouts
    // only, so TrackRC keeps its values, and it has to come before the keys are moved into
    // AddChannel.
    const bool storedInverse = version == 1 && kind.Layout == KeyLayout::Combined;
    for (size_t i = 0; i < kind.Channels.size(); ++i) {
        const std::string& name = kind.Channels[i];
        if (storedInverse && name.starts_with("rq_") && name != "rq_w")
            for (Keyframe& key : curves[i])
                key.Value = -key.Value;
        AddChannel(track, name, std::move(curves[i]), reader.Options());
    }
}

AnimationTrack ReadTrack(BlockReader& reader, int version)
{
    // Renaming comes first, so the check for duplicate targets in DeserializeCore sees a Bip02
    // bone and its Bip01 namesake as the same one.
    AnimationTrack track{Strings::Replace(reader.ReadString(), "Bip02", "Bip01"), {}};
    reader.ReadSubBlocks([&](const BlockHeader& header, BlockReader& body) {
        // The toes belong to the shoes, which move them by their heel height.
        if (Strings::Contains(track.Target, "Toe")) {
            // Nothing of the body has been read yet, so its whole length is skipped. Answering
            // true keeps the curve from being treated as an unknown type.
            body.Skip(body.Length());
            return true;
        }
        const auto kind = CurveKinds.find(header.SubType());
        if (kind != CurveKinds.end())
            ReadCurves(body, kind->second, version, track);
        return kind != CurveKinds.end();
    });
    return track;
}

} // namespace

void AnimationBlock::DeserializeCore(BlockReader& reader)
{
    Name = reader.ReadString();
    // The count is only traced, but it must be read to reach the first track. The sub-blocks
    // themselves end where the window has no room for another header.
    PlixMessages::Trace(fmt::format("Number of tracks={}", reader.Read<uint16_t>()));
    std::set<std::string> targets;
    reader.ReadSubBlocks([&](const BlockHeader& header, BlockReader& body) {
        if (header.SubType() != DataSubType::AnimationTrack)
            return false;
        AnimationTrack track = ReadTrack(body, Version);
        // Dropped before its target is recorded, so a later track of the same name that does have
        // curves can still be added.
        if (track.Channels.empty() && reader.Options().SkipSingleKeyframeAnimation)
            return true;
        // The first track of a target wins. A later one is reported and left out, and reading goes
        // on, unlike a repeated channel, which throws.
        if (!targets.insert(track.Target).second) {
            PlixMessages::Error("Unable to add duplicate track " + track.Target);
            return true;
        }
        PlixMessages::Trace("Track target=" + track.Target, "AnimationBlockTrack");
        Tracks.push_back(std::move(track));
        return true;
    });
}

// Works on the tracks already read, so it belongs after Deserialize; on a fresh block it does
// nothing.
void AnimationBlock::SmoothTangents()
{
    for (AnimationTrack& track : Tracks)
        for (AnimationChannel& channel : track.Channels)
            for (size_t key = 0; key < channel.Curve.Keys().size(); ++key)
                channel.Curve.SmoothTangents(key, 0);
}

} // namespace Vessa::Plix
