/*
 * Stores clips in a signed binary form and reads them back. Encode and Decode go through the same
 * sequence: wrap mode, counted curves, counted events. A change to the order or type of a field in
 * one needs the same change in the other. Length looks at the curves only, so a late event does
 * not make a clip longer.
 */
#include "engine/animation/ClipData.h"

#include "engine/resources/BinaryForm.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::string_view Signature = "QCLIP1";

Curve ReadCurve(BinaryFormReader& reader)
{
    std::vector<Keyframe> keys;
    reader.ReadList(keys);
    // Tracks sort and search keys by time, and a NaN would break that order. Values and tangents
    // are not checked here; a tangent that is not finite has a meaning, as it makes a step.
    if (!std::ranges::all_of(keys, [](const Keyframe& key) { return std::isfinite(key.Time); }))
        throw FormatError("A key has no time");
    return Curve(std::move(keys));
}

}

float ClipData::Length() const
{
    // Starting from 0 gives a clip without curves the length 0.
    float length = 0;
    for (const ClipCurve& curve : Curves)
        length = std::max(length, curve.Values.Duration());
    return length;
}

Bytes ClipData::Encode() const
{
    BinaryFormWriter writer(Signature);
    writer.Write(Wrap);
    writer.WriteCount(Curves.size());
    for (const ClipCurve& curve : Curves) {
        writer.WriteList(curve.Path);
        writer.WriteList(curve.Property);
        writer.WriteList(curve.Values.Keys());
    }
    writer.WriteCount(Events.size());
    for (const ClipEvent& event : Events) {
        writer.Write(event.Time);
        writer.WriteList(event.FunctionName);
        writer.WriteList(event.StringParameter);
    }
    return writer.Finish();
}

ClipData ClipData::Decode(ByteSpan file)
{
    BinaryFormReader reader(file, Signature);
    ClipData data{.Wrap = reader.Read<WrapMode>()};
    for (std::size_t left = reader.ReadCount(); left > 0; --left) {
        ClipCurve& curve = data.Curves.emplace_back();
        reader.ReadList(curve.Path);
        reader.ReadList(curve.Property);
        curve.Values = ReadCurve(reader);
    }
    for (std::size_t left = reader.ReadCount(); left > 0; --left) {
        ClipEvent& event = data.Events.emplace_back(ClipEvent{.Time = reader.Read<float>()});
        reader.ReadList(event.FunctionName);
        reader.ReadList(event.StringParameter);
    }
    return data;
}
