/*
 * Shapes a mesh by sliders: each channel turns its value into an offset for each vertex, and the
 * offsets are added to a copy of the base vertices, which then replaces the mesh's positions. A
 * channel with one target scales a straight offset; one with several finds the stretch that its
 * value falls in and follows a cubic curve there. Each run starts from the base, so applying twice
 * does not add up. A reset returns to the values that the channels were added with.
 */
#include "characters/rig/MorphComponent.h"

#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "runtime/reflection/Describe.h"

using namespace Vessa::Vorn;

namespace {

/// The four keys around a stretch of the slider, for one vertex.
struct Stretch {
    Vector3 Before, Start, End, After;
};

/// `along` scaled by the tension and by how much of `step` lies in its direction; none when it has no length.
std::optional<Vector3> Pull(Vector3 along, Vector3 step, float tension)
{
    // The next line divides by this squared length.
    if (along.SqrMagnitude() == 0)
        return std::nullopt;
    return along * (tension * Vector3::Dot(step, along) / along.SqrMagnitude());
}

// Gives the two inner points of the curve. The first stretch has no key before it and the last
// none after it, so each derives the point on that side from the other one. Past the last target
// neither flag is set, but the curve is then read at u = 0, where these points have no weight.
std::pair<Vector3, Vector3> ControlPoints(const Stretch& stretch, bool isFirst, bool isLast, float tension)
{
    const auto [before, start, end, after] = stretch;
    const std::optional<Vector3> arriving = Pull(after - start, end - start, tension);
    if (isFirst)
        return arriving ? std::pair(start + (end - *arriving - start) * tension, end - *arriving)
                        : std::pair(start, end);
    if (isLast) {
        const std::optional<Vector3> leaving = Pull(end - before, end - start, tension);
        return leaving ? std::pair(start + *leaving, end + (start + *leaving - end) * tension)
                       : std::pair(before, start);
    }
    const std::optional<Vector3> leaving = Pull(end - before, start - before, tension);
    return {leaving ? start + *leaving : before, arriving ? end - *arriving : start};
}

Vector3 Bez3D(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u)
{
    const float v = 1 - u;
    return p0 * (v * v * v) + p1 * (3 * u * v * v) + p2 * (3 * u * u * v) + p3 * (u * u * u);
}

// With targets at 50 and 100, a value of 75 gives `next` 1 and u = (75 - 50) / (100 - 50) = 0.5,
// between the first target and the second. At 100 `next` is 2 and u is 0, which yields the last
// target itself.
void DisplaceProgressively(const MorphChannel& channel, std::vector<Vector3>& result, const std::vector<Vector3>& base)
{
    const int count = channel.Targets.size();
    int next = 0;
    while (next < count && channel.ParameterValue >= channel.TargetPercentages.at(next))
        ++next;
    const float low = next > 0 ? channel.TargetPercentages[next - 1] : 0;
    const float high = next < count ? channel.TargetPercentages[next] : 0;
    // The slider ends at 100 though a stretch may lie beyond, where the curve runs on outside it. Past the last target
    // the shape stays there.
    const float value = Math::Clamp(channel.ParameterValue, 0.f, 100.f);
    // `high` equals `low` when the first percentage is 0 and the slider stands below 0.
    const float u = next < count && high != low ? (value - low) / (high - low) : 0;

    for (std::size_t vertex = 0; vertex < base.size(); ++vertex) {
        const auto key = [&](int target) {
            return target < 0       ? base[vertex]
                   : target < count ? channel.Targets[target].Vertices->at(vertex)
                                    : Vector3::Zero;
        };
        const Stretch stretch{key(next - 2), key(next - 1), key(next), key(next + 1)};
        if (stretch.Start == stretch.End)
            continue;
        const auto [first, second] = ControlPoints(stretch, next == 0, next == count - 1, channel.Tension);
        // Only the offset from the base is added, as other channels may have moved this vertex
        // already.
        result[vertex] += Bez3D(stretch.Start, first, second, stretch.End, u) - base[vertex];
    }
}

}

// A single target passes without a look at its vertices, and the order of the percentages is not
// tested.
bool MorphChannel::IsValid() const
{
    if (Targets.size() < 2)
        return Targets.size() == 1;
    return TargetPercentages.size() == Targets.size() && std::ranges::all_of(Targets, [&](const MorphTarget& target) {
               return target.Vertices && int(target.Vertices->size()) == VertexCount();
           });
}

void MorphChannel::Displace(std::vector<Vector3>& result, const std::vector<Vector3>& base) const
{
    const std::vector<Vector3>& target = *Targets.at(0).Vertices;
    if (Targets.size() > 1)
        return DisplaceProgressively(*this, result, base);
    // A value of 50 moves halfway. Nothing limits it here, so 120 goes beyond the target.
    for (std::size_t vertex = 0; vertex < base.size(); ++vertex)
        result[vertex] += (target.at(vertex) - base[vertex]) * (ParameterValue * 0.01f);
}

void MorphComponent::AddMorphChannel(MorphChannel channel)
{
    const std::string name = channel.Name;
    _baseParameters.try_emplace(name, channel.ParameterValue);
    MorphChannels.try_emplace(name, std::move(channel));
}

void MorphComponent::SetMorphChannelParameters(const MorphParameters& parameters)
{
    // A value reaches the channel of exactly its name.
    for (const auto& [name, value] : parameters)
        if (const auto channel = MorphChannels.find(name); channel != MorphChannels.end())
            channel->second.ParameterValue = value;
}

std::vector<Vector3> MorphComponent::CalculateVertices() const
{
    std::vector<Vector3> result = *BaseVertices;
    for (const auto& [name, channel] : MorphChannels)
        channel.Displace(result, *BaseVertices);
    return result;
}

// The vertices are complete before the mesh is touched, so a channel that throws leaves the mesh
// as it was, though the new values stay set.
void MorphComponent::ApplyMorph(const MorphParameters& parameters)
{
    SetMorphChannelParameters(parameters);
    std::vector<Vector3> vertices = CalculateVertices();
    if (const auto skin = Renderer.As<SkinnedMeshRenderer>())
        skin->SharedMesh->Edit().Positions = std::move(vertices);
    else if (Renderer)
        Vessa::VessaDebugTrace::TaggedError("MorphComponent", "Unable to apply morph to {0}", Renderer->ToString());
    else
        Vessa::VessaDebugTrace::TaggedError("MorphComponent", "Renderer is null");
}

// Both components refer to one constant list of base vertices, while the channels are copied, so
// that each has sliders of its own.
void MorphComponent::OnCopied(const Component& source, const CopyMap&)
{
    const auto& original = static_cast<const MorphComponent&>(source);
    BaseVertices = original.BaseVertices;
    MorphChannels = original.MorphChannels;
    _baseParameters = original._baseParameters;
}

DESCRIBE(MorphComponent)
{
    Base<Component>();
    FIELDS(Renderer);
    Method("Reset Morph", &Type::ResetMorph);
}
