/*
 * Builds a list of brushes for each of three occupancy layers, in which a brush's index equals the
 * count it draws.
 */
#include "world/grid/OccupiedBrushSettings.h"

#include "engine/math/Color.h"
#include "kits/grids/TileBrush.h"
#include "world/grid/BaseGridSystem.h"

namespace {

constexpr int BrushCount = 16;

/// Free squares show faintly, blocked ones in red, and a free podium top in green.
std::vector<Handle<TileBrush>> MakeBrushes(std::string_view list, int layer)
{
    std::vector<Handle<TileBrush>> brushes;
    for (int count = 0; count < BrushCount; ++count) {
        const bool solid = BaseGridSystem::IsSolidCount(layer, count);
        const auto brush = TileBrush::Create(fmt::format("{}{}", list, count), count, solid);
        // Solid is tested first, so a count that is solid on this layer turns red even when it
        // reaches PodiumModifier. A count of 0 that is not solid matches no branch and keeps the
        // tint it was created with.
        if (solid)
            brush->Tint = Color::FromHex(0xE0565B, 0.55f);
        else if (count >= BaseGridSystem::PodiumModifier)
            brush->Tint = Color::FromHex(0x62C98F, 0.5f);
        else if (count > 0)
            brush->Tint = Color::FromHex(0xFFFFFF, 0.35f);
        brushes.push_back(brush);
    }
    return brushes;
}

}

OccupiedBrushSettings::OccupiedBrushSettings()
    : OccupiedBrushes(MakeBrushes("Occupied", BaseGridSystem::OccupiedLayer)),
      DecorationBrushes(MakeBrushes("Decoration", BaseGridSystem::DecorationLayer)),
      ContainerBrushes(MakeBrushes("Container", BaseGridSystem::ContainerLayer))
{
}
