/*
 * Fills the named parameters of mask-blend and gradient nodes from a block reader, whose reads
 * must stay in the order of the stream.
 */
#include "assets/blend/LayerNodes.h"

namespace Vessa::Plix {
namespace {

constexpr const char* GradientColors[] = {"color1", "color2", "color3"};

} // namespace

void MaskBlendNode::DeserializeBlendNodeSpecific(BlockReader& reader)
{
    SetBool("invertMask", reader.Read<uint8_t>() != 0);
}

GradientNode::GradientNode(std::string name) : BlendNodeOf(std::move(name))
{
    SetBool("isLinear", true);
}

bool GradientNode::SetColorCore(const std::string& parameter, Color value)
{
    // The name "color" itself is not stored here, so reading it back gives the caller's fallback.
    if (parameter != "color")
        return Store(parameter, value);
    for (const char* each : GradientColors)
        Store(each, value);
    return true;
}

void GradientNode::DeserializeBlendNodeSpecific(BlockReader& reader)
{
    for (const char* each : GradientColors) {
        const auto rgb = reader.Read<Vector3>();
        SetColor(each, {rgb.X, rgb.Y, rgb.Z});
    }
    SetFloat("color2Pos", reader.Read<float>());
    // The byte is reversed: 0 means linear, other values store false.
    SetBool("isLinear", reader.Read<uint8_t>() == 0);
}

} // namespace Vessa::Plix
