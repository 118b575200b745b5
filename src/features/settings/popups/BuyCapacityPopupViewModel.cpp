/*
 * Prices one capacity step for a furniture type in the current boutique and buys it on request.
 * Init fixes the boutique, the type and the shown numbers, and Buy works with those remembered
 * values even if another boutique has become current. Dispose clears the shared showing flag and
 * reports to the opener.
 */
#include "features/settings/popups/BuyCapacityPopupViewModel.h"

#include "controller/GameController.h"
#include "data/boutique/FurnitureType.h"
#include "foundation/sound/SoundService.h"
#include "player/CurrencyType.h"
#include "player/UserDataService.h"
#include "world/FurnitureService.h"

void BuyCapacityPopupViewModel::Init(Parameters parameters)
{
    const auto data = UserDataService();
    const auto furniture = GameController::Instance()->FurnitureService;
    IsShowing = true;
    _boutiqueId = GameController::Instance()->CurrentBoutiqueId;
    _furnitureTypeId = parameters.FurnitureTypeId;
    // The base cost passes through the VIP calculation once, so the label and the check in Buy use
    // the same number.
    CoinUpgradeCost = data->getVipUpgradeCapacityCost(data->CurrentVipLevel(),
                                                      furniture->GetUpgradeCapacityCost(_boutiqueId, _furnitureTypeId));
    CurrentCapacity = furniture->GetCurrentMaxCapacity(_boutiqueId, _furnitureTypeId);
    NextCapacity = furniture->GetNextMaxCapacity(_boutiqueId, _furnitureTypeId);
    // An unknown type leaves the description and icon unset, while the cost and capacities are
    // already filled in.
    if (const auto type = data->GetFurnitureType(_furnitureTypeId)) {
        UnlockDescription = fmt::format("Increase capacity of {}s?", type->Name);
        FurnitureTypeIcon = type->FurnitureImagePath();
    }
}

void BuyCapacityPopupViewModel::Buy()
{
    const auto game = GameController::Instance();
    // With a cost of 500 and 300 coins in hand, the panel is given the full 500, not the missing
    // 200, and this popup stays open behind it.
    if (!UserDataService()->CanSpendCoin(CoinUpgradeCost)) {
        game->ShowIapPanel(CurrencyType::CURRENCY_COIN, CoinUpgradeCost);
        return;
    }
    game->FurnitureService->BuyFurnitureCapacity(_boutiqueId, _furnitureTypeId);
    game->SoundService->PlaySoundEffect(Korrin::Services::SoundService::QoxaSoundFx::UnlockSomething);
    DoClose();
}

void BuyCapacityPopupViewModel::Dispose()
{
    IsShowing = false;
    ReportToOpener();
    BaseViewModel::Dispose();
}
