/*
 * Loads the controller's tunable values and keeps the player's yes/no settings. GetConfig copies
 * enabled config tables into controller fields, one reader function per table. GetAdvancedSettings
 * writes defaults for settings that have none yet, and the getters and setters then go straight to
 * UserConfigService, so the controller holds no copy that could go stale. InitVideoAdParameter
 * draws the video ad limits from the general config and registers the tick that tells when the
 * next video customer is due.
 */
#include "controller/GameController.h"

#include "app/ConfigTable.h"
#include "data/economy/GeneralConfig.h"
#include "features/settings/CustomerService.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/preferences/Preferences.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/Random.h"
#include "runtime/text/Format.h"
#include "runtime/text/Parse.h"

using Vessa::CustomerService::CustomerService;

namespace {

bool Setting(const char* key)
{
    return UserConfigService::Instance()->GetBool(key);
}

void Store(const char* key, bool value)
{
    UserConfigService::Instance()->SetBool(key, value);
}

// Tests for the key, not its value, so a setting the player has turned off stays off at later
// starts.
void StoreDefault(const char* key, bool value)
{
    if (!UserConfigService::Instance()->HasKey(key))
        Store(key, value);
}

void ReadVideoItems(const ConfigTable& table, GameController& game)
{
    // A missing key leaves the field as it was, while a key whose text does not parse sets it to
    // 0. So "5" gives 5, and a present but unusable text clears an earlier 5.
    const auto read = [&](std::string_view key, int& field) {
        if (table.Has(key))
            field = TryParseInt(table.Text(key)).value_or(0);
    };
    read("ticket_replace", game.TicketReplaceForUnlockingVideoAdsItem);
    read("unlock_with_gem", game.GemsForUnlockingVideoAdsItem);
}

void ReadRewardedAds(const ConfigTable& table, GameController& game)
{
    table.Read("EnableSpeedUpButton", game.EnableSpeedUpButton);
    table.Read("EnableBoostSoldOut", game.EnableBoostSoldOut);
    table.Read("EnableBoostTips", game.EnableBoostTips);
    table.Read("SpeedUpSlotsPercentReduced", game.SpeedUpSlotsPercentReduced);
    table.Read("GlobalVideoLimitFreeMin", game.GlobalVideoLimitFreeMin);
    table.Read("GlobalVideoLimitFreeMax", game.GlobalVideoLimitFreeMax);
    table.Read("GlobalVideoLimitPayerMin", game.GlobalVideoLimitPayerMin);
    table.Read("GlobalVideoLimitPayerMax", game.GlobalVideoLimitPayerMax);
    table.Read("SellFasterSpeedupPercent", game.SellFasterSpeedupPercent);
    table.Read("SellFasterTimePeriodN", game.SellFasterTimePeriodN);
    table.Read("SellFasterGems", game.SellFasterGems);
    table.Read("TipsMin", game.TipsMin);
    table.Read("TipsMax", game.TipsMax);
    table.Read("TipsGems", game.TipsGems);
    table.Read("TipsTimePeriodN", game.TipsTimePeriodN);
    // The two unlock levels are stored under other names than their keys: SellFaster in the table
    // is BoostSoldOut in the controller.
    table.Read("UnlockLevelSellFaster", game.BoostSoldOutUnlockLevel);
    table.Read("UnlockLevelTips", game.BoostTipsUnlockLevel);
}

void ReadChallenges(const ConfigTable& table, GameController& game)
{
    table.Read("is_challenge_maintain", game.IsChallengeMaintain);
    table.Read("challenge_maintain_msg", game.ChallengeMaintainMsg);
    table.Read("is_challenge_limit_vote", game.IsChallengeLimitVote);
}

void ReadEarlyDeals(const ConfigTable& table, GameController& game)
{
    // The table applies only to the build whose version equals version_number; for any other build
    // both fields below keep their values.
    if (table.Text("version_number") != Vessa::ApplicationDetails::CurrentDetails()->ApplicationVersion)
        return;
    if (table.Has("show_all_deal_early")) {
        table.Read("show_all_deal_early", game.ShowAllDealEarlyForReview);
        Log::Info("ShowAllDealEarly: {}", ToText(game.ShowAllDealEarlyForReview));
    }
    // Replaces the whole list rather than adding to it, and only if the key is present.
    if (table.Has("deal_ids"))
        game.UnlockEarlyDealIds = table.Numbers("deal_ids");
}

}

void GameController::GetConfig()
{
    // Pairs each table name with its reader. The readers need one common signature for the array
    // to compile, so a new table takes a function of that shape and a row here.
    static constexpr std::array Readers{
        std::pair{"daily_special_video_ads_item_config", &ReadVideoItems},
        std::pair{"rewarded_ads_shown_config", &ReadRewardedAds},
        std::pair{"challenge_config", &ReadChallenges},
        std::pair{"deal_config_by_version", &ReadEarlyDeals},
    };
    // The try encloses the whole loop, so an exception in one reader also ends the ones after it.
    // Values already copied stay: a throw while reading challenge_config keeps the rewarded ads
    // values and leaves deal_config_by_version unread.
    try {
        for (const auto& [name, read] : Readers) {
            if (const auto table = ConfigTable::Named(name); table.IsEnabled())
                read(table, *this);
        }
    } catch (const std::exception& error) {
        ::Log::Exception(error);
    }
}

void GameController::GetAdvancedSettings()
{
    // A first start stores all six defaults: one commit.
    Vessa::IO::Preferences::Together([this] {
        // This key is used as a marker that the two spending confirmations have been switched on
        // once. It is stored after them, so later starts skip the block and keep what the player
        // has chosen since.
        if (!Setting(UserConfigKey::ConfirmCurrencyABTest)) {
            SetConfirmGemSpend(true);
            SetConfirmCoinSpend(true);
            Store(UserConfigKey::ConfirmCurrencyABTest, true);
        }
        // Players who have paid start with video ads off, others with them on. The value is fixed
        // when first stored: someone who pays later keeps true until SetEnableVideoAdFeature
        // changes it.
        StoreDefault(UserConfigKey::EnableVideoAdFeature, !CustomerService::HasUserPay());
        StoreDefault(UserConfigKey::NoFurnitureToSellNotify, true);
        StoreDefault(UserConfigKey::RemoveFurnitureWithStock, true);
    });
}

// Does nothing while the remote switch is off, so the fields keep their values and no tick action
// is added. The general config must be loaded before this runs.
void GameController::InitVideoAdParameter()
{
    if (!EableVideoAdByRemote)
        return;
    using Key = DB::GeneralConfigType;
    const auto number = [&](Key key) { return ParseInt(UserDataService->GetGeneralConfigValue(key)); };
    // Draws once per call, so the wait and the count limit stay the same until this method runs
    // again.
    const auto between = [&](Key least, Key most) { return Random::Shared().Next(number(least), number(most)); };
    const auto prepareDialog = [&](Key codeKey, const char* prefix, std::string& preference, int& dialogId) {
        // A dialog's code is a name ("Open-Video"), not a number.
        const std::string code = UserDataService->GetGeneralConfigValue(codeKey);
        // The key includes the code, as in "video_ad_opening_dialog_Open-Video", so a new code in
        // the config yields a new key. The dialog id is looked up only while that key is not
        // stored; otherwise dialogId is left alone.
        preference = prefix + code;
        if (!UserConfigService::Instance()->HasKey(preference))
            dialogId = UserDataService->GetSlideShowIdByCode(code);
    };

    VideoRequestLevel = number(Key::VideoRequestLevel);
    VideoRequestGemReward = number(Key::VIdeoRequestGemReward);
    prepareDialog(Key::VideoRequestOpenDialogCode, "video_ad_opening_dialog_", VideoAdOpeningDialogKey,
                  VideoRequestOpenDialogId);
    prepareDialog(Key::VideoRequestCloseDialogCode, "video_ad_closing_dialog_", VideoAdClosingDialogKey,
                  VideoRequestCloseDialogId);
    VideoAdRequestSecondCount = between(Key::VideoRequestMinSecond, Key::VideoRequestMaxSecond);
    // The limit comes from separate ranges for players who have paid and those who have not,
    // judged at this moment.
    VideoRequestCountLimit = CustomerService::HasUserPay()
                                 ? between(Key::VideoRequestPaidUserMinCount, Key::VideoRequestPaidUserMaxCount)
                                 : between(Key::VideoRequestFreeUserMinCount, Key::VideoRequestFreeUserMaxCount);

    // Only raises the flag, and only while no video customer is being spawned. Elapsed time is cut
    // to whole seconds: with a count of 90, 89.9 becomes 89 and waits, while 90.0 is enough.
    AddGameTickAction("video_ad", Weak(this, [this](float time) {
                          if (!IsSpawningVideoAdCustomer &&
                              Truncate(time - LastSpawnVideoAdCustomerGameTime) >= VideoAdRequestSecondCount)
                              CanSpawnVideoAdCustomer = true;
                      }));
}

// QuestionAbout reads this, but for coins it also requires a high amount, so true does not mean
// that every purchase is confirmed.
bool GameController::ConfirmCoinSpend() const
{
    return Setting(UserConfigKey::ConfirmCoinSpend);
}

void GameController::SetConfirmCoinSpend(bool value)
{
    Store(UserConfigKey::ConfirmCoinSpend, value);
}

bool GameController::ConfirmGemSpend() const
{
    return Setting(UserConfigKey::ConfirmGemSpend);
}

void GameController::SetConfirmGemSpend(bool value)
{
    Store(UserConfigKey::ConfirmGemSpend, value);
}

// GetAdvancedSettings stores no default for this key, nor for those of looks, quick sell, order
// unlock and expand. Until the setter has run, the answer is whatever UserConfigService returns
// for an absent key.
bool GameController::ConfirmGemSlotPurchase() const
{
    return Setting(UserConfigKey::confirm_gem_slot_purchase);
}

void GameController::SetConfirmGemSlotPurchase(bool value)
{
    Store(UserConfigKey::confirm_gem_slot_purchase, value);
}

bool GameController::ConfirmGemLookPurchases() const
{
    return Setting(UserConfigKey::confirm_gem_look_purchases);
}

void GameController::SetConfirmGemLookPurchases(bool value)
{
    Store(UserConfigKey::confirm_gem_look_purchases, value);
}

bool GameController::ConfirmQuickSell() const
{
    return Setting(UserConfigKey::confirm_quick_sell);
}

void GameController::SetConfirmQuickSell(bool value)
{
    Store(UserConfigKey::confirm_quick_sell, value);
}

bool GameController::ConfirmOrderUnlock() const
{
    return Setting(UserConfigKey::confirm_order_unlock);
}

void GameController::SetConfirmOrderUnlock(bool value)
{
    Store(UserConfigKey::confirm_order_unlock, value);
}

bool GameController::ConfirmExpandToggle() const
{
    return Setting(UserConfigKey::confirm_expand);
}

void GameController::SetConfirmExpandToggle(bool value)
{
    Store(UserConfigKey::confirm_expand, value);
}

bool GameController::NoFurnitureToSellNotify() const
{
    return Setting(UserConfigKey::NoFurnitureToSellNotify);
}

void GameController::SetNoFurnitureToSellNotify(bool value)
{
    Store(UserConfigKey::NoFurnitureToSellNotify, value);
}

bool GameController::RemoveFurnitureWithStock() const
{
    return Setting(UserConfigKey::RemoveFurnitureWithStock);
}

void GameController::SetRemoveFurnitureWithStock(bool value)
{
    Store(UserConfigKey::RemoveFurnitureWithStock, value);
}

// Once written, the key exists, so GetAdvancedSettings no longer applies its default based on
// payment.
void GameController::SetEnableVideoAdFeature(bool value)
{
    Store(UserConfigKey::EnableVideoAdFeature, value);
}
