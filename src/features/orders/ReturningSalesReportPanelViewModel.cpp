/*
 * Fills the sales report from offline income, adds that to today's bar, and collects it on
 * closing.
 */
#include "features/orders/ReturningSalesReportPanelViewModel.h"

#include "controller/GameController.h"
#include "world/FurnitureService.h"

void ReturningSalesReportPanelViewModel::Init()
{
    Fill(GameController::Instance()->FurnitureService->OfflineSellBoutiqueCoins());
    // Fill sets both sides of this sum, so it has to run first.
    GraphValues.back() += EarnedSinceOffline;
}

bool ReturningSalesReportPanelViewModel::DoClose()
{
    const bool closed = SalesReportPanelViewModel::DoClose();
    GameController::Instance()->FurnitureService->CollectAllOfflineSellBoutiqueCoins();
    return closed;
}
