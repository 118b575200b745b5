// TODO: not built yet
#include "world/surfaces/TileController.h"
#include "runtime/reflection/Describe.h"

// Without floor tiles there is no cursor, and taps on cells are not reported.

void TileController::HideCursor() {}

void TileController::OnEnable() {}

DESCRIBE(TileController)
{
    Base<Component>();
}
