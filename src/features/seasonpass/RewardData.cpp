/*
 * Turns a reward into what the player receives, and makes the claim and its payout one write to
 * the save. A feature wraps its marking of the claim and its call to RewardClaims in StoreClaim,
 * which runs them inside the player data's atomic write and, when the database refuses, undoes the
 * marks in memory and shows an alert. RewardClaims picks the grant by kind and narrows it by
 * scope. RewardData holds a reward as a currency or a kind, and LogIAPStats reports a paid
 * purchase without letting a failed report reach the purchase.
 */
#include "features/seasonpass/RewardData.h"

#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "device/Store.h"
#include "features/store/BoosterService.h"
#include "features/store/QoxaBooster.h"
#include "foundation/sound/SoundService.h"
#include "foundation/sqlite/SQLiteException.h"
#include "kits/binding/ServiceContainer.h"
#include "player/UserDataService.h"
#include "runtime/Error.h"
#include "runtime/Log.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/UserStatLogger.h"
#include "services/analytics/VessaCrashReporter.h"
#include "services/platform/FacebookService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"

#include <fmt/format.h>

RewardData RewardData::CreateData(Kind type, int amount, int contentId)
{
    RewardData data;
    data._type = type;
    data.Amount = amount;
    data.ContentId = contentId;
    return data;
}

// Leaves the kind at None; it is filled in by the first call to RewardType(), which derives it
// from the currency.
RewardData RewardData::CreateData(::CurrencyType currency, int amount)
{
    RewardData data;
    data.CurrencyType = currency;
    data.Amount = amount;
    return data;
}

// Not a plain getter: a set currency overwrites the stored kind, so SetRewardType has a lasting
// effect only while the currency is CURRENCY_NONE. With CURRENCY_GEM and a kind set to Booster,
// the call returns Gem and leaves Gem stored.
RewardData::Kind RewardData::RewardType()
{
    switch (CurrencyType) {
    case CurrencyType::CURRENCY_COIN: return _type = Kind::Cash;
    case CurrencyType::CURRENCY_GEM: return _type = Kind::Gem;
    case CurrencyType::CURRENCY_TICKET: return _type = Kind::Ticket;
    case CurrencyType::CURRENCY_NONE: return _type;
    case CurrencyType::CURRENCY_KEY: break;
    }
    throw NotSupportedError("No reward pays keys");
}

// Goes through RewardType(), so it can change the stored kind, and it throws for a currency of
// keys.
std::string RewardData::ToString()
{
    return fmt::format("{}, amount:{}, contentId:{}", EnumName(RewardType()), Amount, ContentId);
}

namespace SeasonPass {

namespace {

void PlaySound(const char* name)
{
    const auto game = GameController::Instance();
    if (game && game->SoundService)
        game->SoundService->PlaySoundEffect(name);
}

}

bool StoreClaim(const std::function<void()>& claimAndPay, const std::function<void()>& undo)
{
    const auto player = UserDataService::Instance();
    if (!player) {
        // With no player data there is no save to be atomic with, so the claim runs directly and
        // counts as stored unless it throws.
        claimAndPay();
        return true;
    }
    try {
        player->Atomically(claimAndPay);
        return true;
    } catch (const SQLite::SQLiteException& error) {
        Log::Error("A claim was not saved: {}", error.what());
        // The caller's marks go back before the alert is shown, so that anything drawn from then
        // on sees the reward as unclaimed. Boosters are held by their own service, outside what
        // `undo` covers, hence the separate TakeBack below.
        if (undo)
            undo();
        const auto game = GameController::Instance();
        if (game && game->BoosterService)
            game->BoosterService->TakeBack();
        if (game && game->MainMenu())
            game->MainMenu()->ShowAlert(AlertFactory::CreateCannotSaveAlert(AlertFactory::SaveFailureOf(error)));
        return false;
    }
}

void RewardClaims(RewardType type, int contentId, int amount, TransactionPlace place, GrantScope scope)
{
    const auto player = UserDataService::Instance();
    if (!player)
        return;
    const bool full = scope == GrantScope::Full;
    const bool fund = scope == GrantScope::Fund;
    // The fund pays four kinds only. Leaving here, before the switch, keeps the other cases free
    // of a test for the fund.
    if (fund && type != RewardType::Cash && type != RewardType::Gem && type != RewardType::Ticket &&
        type != RewardType::Product)
        return;
    // Silences the fund in one place; the cases below can ask for their sound without looking at
    // the scope.
    const auto playSound = [fund](const char* name) {
        if (!fund)
            PlaySound(name);
    };
    switch (type) {
    case RewardType::Cash:
        playSound("CollectMoney");
        player->EarnCoin(amount, place);
        break;
    case RewardType::Gem:
        playSound("OpenBoxGem");
        player->EarnGem(amount, place);
        break;
    case RewardType::Booster:
        playSound("BoostAction");
        if (const auto game = GameController::Instance(); game && game->BoosterService)
            game->BoosterService->AddBooster(New<QoxaBooster>(contentId), amount, true, place);
        break;
    case RewardType::Ticket:
        playSound("OpenBoxTicketXPFurniture");
        player->EarnTicket(amount, place);
        break;
    case RewardType::Product:
        playSound("OpenBoxItem");
        // The product is found by `contentId`, and `amount` is not used. Growth fund data keeps a
        // product's id in RewardAmount, so a caller paying from it has to pass that value as
        // `contentId`.
        if (const auto product = player->GetProduct(contentId))
            player->AddUserUnlockItem(*product);
        break;
    case RewardType::Furniture:
        playSound("OpenBoxTicketXPFurniture");
        if (const auto furniture = player->GetFurniture(contentId)) {
            player->AddUserUnlockItem(*furniture);
            // Under Full, a chair with an amount of 3 is unlocked and three pieces join the
            // inventory; under Track the same reward only unlocks it. An amount of 0 unlocks
            // without adding pieces in either scope.
            if (full && amount > 0)
                player->IncrementUserFurnitureInventory(furniture->FurnitureId, amount);
        }
        break;
    case RewardType::Wallpaper:
        playSound("OpenBoxTicketXPFurniture");
        player->AddUserUnlockItem(UnlockTypeEnum::Wallpaper, contentId);
        break;
    case RewardType::FloorTile:
        playSound("OpenBoxTicketXPFurniture");
        player->AddUserUnlockItem(UnlockTypeEnum::FloorTile, contentId);
        break;
    case RewardType::Look:
        playSound("OpenBoxItem");
        if (const auto look = player->GetYouCustomization(contentId))
            player->AddUserUnlockItem(*look);
        break;
    case RewardType::Pose:
        playSound("OpenBoxItem");
        player->AddUserUnlockItem(UnlockTypeEnum::Pose, contentId);
        break;
    case RewardType::Expression:
        // The sound sits inside the test, so a scope that grants no expression stays silent too.
        if (full) {
            playSound("OpenBoxItem");
            player->AddUserUnlockItem(UnlockTypeEnum::Expression, contentId);
        }
        break;
    case RewardType::Prop:
        // A prop that a treasure shows and sells is the player's once claimed.
        if (full) {
            playSound("OpenBoxItem");
            player->AddUserUnlockItem(UnlockTypeEnum::Prop, contentId);
        }
        break;
    case RewardType::None:
    case RewardType::Occasion: break;
    }
}

void LogIAPStats(const StoreProduct& product, float price, const std::string& category)
{
    using namespace Korrin::Services;
    const std::string& sku = product.Id;
    // The two reports have a Boundary each, so that a failure in the first still lets the second
    // run.
    Boundary("the purchase analytics", [&] {
        if (const auto facebook = ServiceContainer::TryResolve<FacebookService>())
            facebook->LogPurchaseEvent(price, "USD");
        QoxaGoogleAnalyticsService::Instance()->LogTransaction(product.TransactionId, sku, category, price, category);
    });
    const bool logged = Boundary("the purchase statistics", [&] {
        const auto stats = StatisticsService::Instance();
        // Leaving here is not a failure: the block ends normally, and no breadcrumb is written for
        // it.
        if (!stats)
            return;
        stats->LogIAP(sku, Vessa::Diagnostics::IapState::IapSuccess, Vessa::Diagnostics::IapType::IapNormal,
                      {{"USD", static_cast<double>(price)}}, product.Receipt);
        stats->LogIapEvent(sku);
        if (const auto player = UserDataService::Instance()) {
            // Raised last, so a purchase whose statistics calls throw is not added to the player's
            // running total.
            auto& total = player->UserStatLogger()->TotalIAPUsd;
            total = total.Get() + price;
        }
    });
    if (!logged)
        Vessa::Diagnostics::VessaCrashReporter::StaticLogBreadCrumbs(" AppDelegate.PurchaseLog.LogToTransactionFile");
}

}
