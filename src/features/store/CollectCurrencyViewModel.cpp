/*
 * Keeps the reward's parameters, plays the opening sound when a sound service exists, and turns
 * currency type and amount into the icon and text of the card. Disposal reports to the opener
 * before the base class cleans up.
 */
#include "features/store/CollectCurrencyViewModel.h"

#include "controller/GameController.h"
#include "foundation/sound/SoundService.h"
#include "ui/framework/viewmodels/PluralService.h"

void CollectCurrencyViewModel::Init(Params parameters)
{
    Param = std::move(parameters);
    if (const auto game = GameController::Instance(); game && game->SoundService)
        game->SoundService->PlaySoundEffect("OpenBoxTicketXPFurniture");
}

void CollectCurrencyViewModel::Dispose()
{
    ReportToOpener();
    BaseViewModel::Dispose();
}

std::string CollectCurrencyViewModel::IconName() const
{
    if (Param.CurrencyType == "CURRENCY_TICKET")
        return "ticket";
    return Param.CurrencyType == "CURRENCY_GEM" ? "gem" : "coin";
}

std::string CollectCurrencyViewModel::AmountText() const
{
    const char* word = Param.CurrencyType == "CURRENCY_TICKET" ? "ticket"
                       : Param.CurrencyType == "CURRENCY_GEM"  ? "gem"
                                                               : "cash";
    // An amount of 3 with CURRENCY_GEM gives "3 " and the plural of "gem".
    return fmt::format("{} {}", Param.Amount, PluralService::Plural(word, Param.Amount));
}
