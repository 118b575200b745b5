#pragma once

#include "runtime/Handle.h"

#include <vector>

class TileBrush;

/// The looks of the occupancy counts while a piece is being edited; brush n stands for the count n.
class OccupiedBrushSettings : public Object {
public:
    OccupiedBrushSettings();

    std::vector<Handle<TileBrush>> OccupiedBrushes;
    std::vector<Handle<TileBrush>> DecorationBrushes;
    std::vector<Handle<TileBrush>> ContainerBrushes;
};
