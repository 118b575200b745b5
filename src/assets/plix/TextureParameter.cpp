/*
 * Overrides the sampling defaults with the parameters that the table holds, then derives the
 * offset that tiling about the centre needs.
 */
#include "assets/plix/TextureParameter.h"

namespace Vessa::Plix {

void TextureParameter::SetParameters(const ParameterTable& parameters)
{
    // A stored 2 means Point and any other value Trilinear; without the entry the filter stays as
    // it was.
    if (const auto* filterType = parameters.Find<uint8_t>("filterType"))
        Filter = *filterType == 2 ? Filtering::Point : Filtering::Trilinear;
    // One flag serves both axes: vTile counts only when uTile is absent.
    const char* tile = parameters.Values.contains("uTile") ? "uTile" : "vTile";
    for (const auto& [name, flag] : {std::pair{tile, &Repeats}, {"uMirror", &UMirror}, {"vMirror", &VMirror}})
        if (const auto* value = parameters.Find<uint8_t>(name))
            *flag = *value != 0;
    for (const auto& [name, number] : {std::pair{"uTiling", &UVScale.X},
                                       {"vTiling", &UVScale.Y},
                                       {"uOffset", &StoredUVOffset.X},
                                       {"vOffset", &StoredUVOffset.Y}})
        if (const auto* value = parameters.Find<float>(name))
            *number = *value;
    // Starts from StoredUVOffset, so a second call does not add the shift twice. Scale 2 with a
    // stored 0 gives 0 + 0.5 - 1/4 = 0.25; scale 1 gives no shift.
    for (int axis = 0; axis < 2; ++axis)
        UVOffset[axis] = StoredUVOffset[axis] + 0.5f - 1 / (2 * UVScale[axis]);
}

} // namespace Vessa::Plix
