/*
 * Charges coins, gems or tickets for a purchase and reports unlocks to analytics. SpendCurrency
 * checks the balance, asks for confirmation where QuestionAbout calls for it, and ends in PayFor,
 * which runs the charge and the purchase as one atomic save. The outcome reaches the caller
 * through callBack, possibly long after SpendCurrency has returned, because an alert may be
 * waiting. The statistics methods are independent of this path and only build event names.
 */
#include "controller/GameController.h"

#include "data/user/UserData.h"
#include "features/dressup/DressupViewModel.h"
#include "foundation/sqlite/SQLiteException.h"
#include "menu/MainMenuViewModel.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "services/analytics/TenjinService.h"
#include "ui/framework/interaction/AlertFactory.h"

using enum CurrencyType;

namespace {

struct Payment {
    CurrencyType Type;
    int Amount;
    TransactionPlace Place;
    // The payment then succeeds without a charge, though the balance is still checked up front and
    // the purchase action still runs.
    bool CheckOnly;
    std::string Meta;
};

bool CanAfford(UserDataService& player, const Payment& payment)
{
    switch (payment.Type) {
    case CURRENCY_COIN: return player.CanSpendCoin(payment.Amount);
    case CURRENCY_GEM: return player.CanSpendGem(payment.Amount);
    case CURRENCY_TICKET: return player.CanSpendTicket(payment.Amount);
    // Any other currency counts as unaffordable, so SpendCurrency reports false for it without
    // opening a panel.
    default: return false;
    }
}

// Spending in the dress-up screen is recorded as VIP_DRESSUP while its VIP shop tab is selected.
// Any missing view model leaves the place as given.
TransactionPlace PlaceToRecord(const GameController& game, TransactionPlace place)
{
    if (place != TransactionPlace::DRESSUP || !game.MainMenuViewModel)
        return place;
    const auto dressup = game.MainMenuViewModel->DressupViewModel.Get();
    return dressup && dressup->SelectedTab == DressupViewModel::Tab::VipShop ? TransactionPlace::VIP_DRESSUP : place;
}

/// The balance is checked here too, since it may have fallen while the player was being asked.
bool Pay(const GameController& game, const Payment& payment)
{
    if (payment.CheckOnly)
        return true;
    UserDataService& player = *game.UserDataService;
    if (!CanAfford(player, payment))
        return false;
    // CanAfford has already refused everything but the three currencies, so the last branch can
    // only be coins. Tickets are recorded with the place unchanged.
    if (payment.Type == CURRENCY_TICKET)
        player.SpendTicket(payment.Amount, payment.Place);
    else if (payment.Type == CURRENCY_GEM)
        player.SpendGem(payment.Amount, PlaceToRecord(game, payment.Place), payment.Meta);
    else
        player.SpendCoin(payment.Amount, PlaceToRecord(game, payment.Place), payment.Meta);
    return true;
}

/// A payment whose save fails is undone, in memory as in the file, and the player is told why nothing happened.
bool PayFor(const GameController& game, const Payment& payment, const std::function<void()>& purchase)
{
    bool paid = false;
    try {
        // The charge and the purchase share one transaction, so neither is saved without the
        // other. Exceptions other than SQLiteException pass on to the caller.
        game.UserDataService->Atomically([&] {
            paid = Pay(game, payment);
            if (paid && purchase)
                purchase();
        });
    } catch (const SQLite::SQLiteException& error) {
        Log::Error("The payment at {} was not saved: {}", EnumName(payment.Place), error.what());
        if (game.MainMenuViewModel)
            game.MainMenuViewModel->ShowAlert(AlertFactory::CreateCannotSaveAlert(AlertFactory::SaveFailureOf(error)));
        // paid may already be true when the save fails, so false is returned outright.
        return false;
    }
    return paid;
}

// Null means that the payment goes ahead unasked, as it does for tickets and for coins below the
// high amount.
Ptr<BaseViewModel::Alert> QuestionAbout(const GameController& game, const Payment& payment)
{
    if (payment.Type == CURRENCY_GEM && game.ConfirmGemSpend())
        return AlertFactory::CreateConfirmGemSpendAlert();
    if (payment.Type == CURRENCY_COIN && game.ConfirmCoinSpend() && game.IsHighCoinsAmount(payment.Amount))
        return AlertFactory::CreateConfirmCoinSpendAlert();
    return nullptr;
}

// Builds names such as "purchase_in_daily_challenge_7_unlock_hat_coin", from contest type "daily",
// id 7 and category "hat". Everything not paid in gems is labelled as coin.
void SendUnlock(const std::string& where, std::string_view kind, const std::string& category, bool isGem)
{
    TenjinService::SendEvent(fmt::format("{}_{}_{}_{}", where, kind, category, isGem ? "gem" : "coin"), 1);
}

std::string InContest(const std::string& contestType, int contestId)
{
    return fmt::format("purchase_in_{}_challenge_{}", contestType, contestId);
}

}

void GameController::SpendCurrency(CurrencyType type, int amount, std::function<void(bool)> callBack,
                                   TransactionPlace transactionPlace, bool checkOnly, const std::string& meta,
                                   std::function<void()> purchase)
{
    // Puts in an empty action so that the paths below can call it without testing.
    if (!callBack)
        callBack = [](bool) {};
    const Payment payment{type, amount, transactionPlace, checkOnly, meta};

    if (!CanAfford(*UserDataService, payment)) {
        if (type == CURRENCY_COIN || type == CURRENCY_GEM)
            ShowIapPanel(type, amount);
        callBack(false);
    } else if (const auto question = QuestionAbout(*this, payment)) {
        // The alert is answered later, so the payment, purchase and callBack are captured by copy.
        // Declining reports false without touching the balance.
        MainMenuViewModel->ShowAlert(question, Weak(this, [=, this] { callBack(PayFor(*this, payment, purchase)); }),
                                     [callBack] { callBack(false); });
    } else {
        callBack(PayFor(*this, payment, purchase));
    }
}

// The threshold rises with the level: at level 10 it is 750 * 10 + 2000 = 9500, so 9500 counts as
// high and 9499 does not.
bool GameController::IsHighCoinsAmount(int amount) const
{
    return amount >= 750 * UserDataService->UserData()->UserLevel + 2000;
}

std::string GameController::GetCurrencySpriteName(CurrencyType currencyType)
{
    // The order must follow the values of CurrencyType, which serve as indexes. A value past the
    // end gives an empty name, as does a negative one, which becomes huge in the cast.
    static constexpr std::array Names{"coin", "gem", "ticket", "key_shadow"};
    const auto index = static_cast<size_t>(currencyType);
    return index < Names.size() ? Names[index] : "";
}

void GameController::SendUIUnlockStatistics(TransactionPlace place, const std::string& category, bool isGem)
{
    SendUnlock("ui_" + EnumName(place), "unlock", category, isGem);
}

void GameController::SendUIEarlyUnlockStatistics(TransactionPlace place, const std::string& category, bool isGem)
{
    SendUnlock("ui_" + EnumName(place), "earlyunlock", category, isGem);
}

void GameController::SendContestUnlockStatistics(const std::string& contestType, int contestId,
                                                 const std::string& category, bool isGem)
{
    SendUnlock(InContest(contestType, contestId), "unlock", category, isGem);
}

void GameController::SendContestEarlyUnlockStatistics(const std::string& contestType, int contestId,
                                                      const std::string& category, bool isGem)
{
    SendUnlock(InContest(contestType, contestId), "earlyunlock", category, isGem);
}
