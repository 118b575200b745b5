// TODO: not built yet
#include "world/shop/ShopController.h"

// Without the boutique's own behaviour its template shows nothing.

void ShopController::EnablePreviewShop() {}

void ShopController::EnableShopComponent() {}

void ShopController::OnCreate() {}
