// TODO: not built yet

#include "characters/rig/MorphComponent.h"

#include "engine/render/SkinnedMeshRenderer.h"

void MorphComponent::ResetMorphChannelParameters()
{
    for (auto& [name, channel] : MorphChannels)
        channel.ParameterValue = Vessa::Vorn::MorphChannel().ParameterValue;
}

void MorphComponent::ApplyMorph(const Vessa::Vorn::MorphParameters& parameters)
{
    std::vector<Vector3> positions = *BaseVertices;
    for (auto& [name, channel] : MorphChannels) {
        channel.ParameterValue = parameters.ValueOr(name, channel.ParameterValue);
        for (size_t i = 0; i < positions.size(); ++i)
            positions[i] +=
                (channel.Targets.at(0).Vertices->at(i) - BaseVertices->at(i)) * (channel.ParameterValue * 0.01f);
    }
    Renderer.As<SkinnedMeshRenderer>()->SharedMesh->Edit().Positions = std::move(positions);
}
