#pragma once

// TODO: not built yet (channels with several targets, copying)

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "runtime/OrderedMap.h"

class Renderer;

namespace Vessa::Vorn {

struct MorphTarget {
    Ptr<const std::vector<Vector3>> Vertices;
};

struct MorphChannel {
    std::string Name;
    std::vector<float> TargetPercentages;
    std::vector<MorphTarget> Targets;
    float ParameterValue = 50;
};

using MorphParameters = CaseBlindMap<float>;

} // namespace Vessa::Vorn

class MorphComponent : public Component {
public:
    Handle<::Renderer> Renderer;
    Ptr<const std::vector<Vector3>> BaseVertices;
    OrderedMap<std::string, Vessa::Vorn::MorphChannel> MorphChannels;

    void AddMorphChannel(Vessa::Vorn::MorphChannel channel)
    {
        MorphChannels.try_emplace(std::string(channel.Name), std::move(channel));
    }
    void ResetMorphChannelParameters();
    void ApplyMorph(const Vessa::Vorn::MorphParameters& parameters);
};
