// TODO: not built yet
#include "world/surfaces/TileController.h"

// Without floor tiles there is no cursor, and taps on cells are not reported.

void TileController::HideCursor() {}

void TileController::OnEnable() {}
