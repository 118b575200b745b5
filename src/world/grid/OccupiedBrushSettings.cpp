// TODO: not built yet
#include "world/grid/OccupiedBrushSettings.h"

OccupiedBrushSettings::OccupiedBrushSettings() = default;
