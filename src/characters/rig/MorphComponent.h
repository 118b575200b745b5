#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "runtime/OrderedMap.h"

class Renderer;

namespace Vessa::Vorn {

struct MorphTarget {
    /// One for each vertex of the mesh; shared with the package.
    Ptr<const std::vector<Vector3>> Vertices;
};

/// A slider from 0 to 100. With one target it moves straight towards that; with several it curves through them.
struct MorphChannel {
    std::string Name;
    /// Where on the slider each target is reached, ascending.
    std::vector<float> TargetPercentages;
    std::vector<MorphTarget> Targets;
    float ParameterValue = 50;
    float Tension = 0.5f;

    int TargetCount() const { return int(Targets.size()); }
    int VertexCount() const { return Targets.empty() || !Targets[0].Vertices ? 0 : int(Targets[0].Vertices->size()); }
    /// Where target `which` + 1 is reached; 0 outside.
    float GetTargetPercentage(int which) const
    {
        return which >= -1 && which + 1 < TargetCount() && which + 1 < int(TargetPercentages.size())
                   ? TargetPercentages[which + 1]
                   : 0;
    }
    /// One target will do; several need a percentage each and targets of one length.
    bool IsValid() const;

    /// Adds what the channel's value moves each vertex by. Throws when a target is missing or too short.
    void Displace(std::vector<Vector3>& result, const std::vector<Vector3>& base) const;
};

using MorphParameters = CaseBlindMap<float>;

}

/// Shapes the mesh of a skinned renderer, in place, by named channels whose displacements add up.
class MorphComponent : public Component {
public:
    Handle<::Renderer> Renderer;
    Ptr<const std::vector<Vector3>> BaseVertices;
    OrderedMap<std::string, Vessa::Vorn::MorphChannel> MorphChannels;

    /// The first channel of a name stays.
    void AddMorphChannel(Vessa::Vorn::MorphChannel channel);
    /// These two change the values without touching the mesh. Unknown names are ignored.
    void SetMorphChannelParameters(const Vessa::Vorn::MorphParameters& parameters);
    void ResetMorphChannelParameters() { SetMorphChannelParameters(_baseParameters); }

    void ApplyMorph(const Vessa::Vorn::MorphParameters& parameters = {});
    void ResetMorph() { ApplyMorph(_baseParameters); }
    std::vector<Vector3> CalculateVertices() const;

protected:
    void OnCopied(const Component& source, const CopyMap& map) override;

private:
    Vessa::Vorn::MorphParameters _baseParameters;
};
