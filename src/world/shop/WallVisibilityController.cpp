// TODO: not built yet
#include "world/shop/WallVisibilityController.h"

#include "world/furniture/FurnitureView.h"

// Without it every wall stays visible.

void WallVisibilityController::OnFrame() {}
