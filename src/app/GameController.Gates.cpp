/*
 * Decides what is open to the player at this moment, and holds small cheats and conversions of
 * time and screen shape. Most gates compare UserLevel with a level from the general config, with a
 * fallback when that value is no number. The quest pin, quest and ad gates keep their level in the
 * state once read, as do the daily quest ids; the other gates read the config on every call. The
 * popup and back button checks depend on flags for the panels now showing.
 */
#include "app/GameController.State.h"

#include "data/economy/GeneralConfig.h"
#include "data/user/UserData.h"
#include "engine/Screen.h"
#include "features/quests/QuestService.h"
#include "foundation/config/ABTestService.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/time/GameTime.h"
#include "menu/MainMenuViewModel.h"
#include "menu/statusbar/StatusBarViewModel.h"
#include "player/UserDataService.h"
#include "runtime/Random.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "services/platform/FirebaseRemoteConfigService.h"
#include "services/platform/VersionController.h"
#include "simulation/CharacterService.h"
#include "world/FurnitureService.h"

using DB::GeneralConfigType;

namespace {

int PlayerLevel(const GameController& game)
{
    return game.UserDataService->UserData()->UserLevel;
}

int ConfiguredLevel(const GameController& game, GeneralConfigType key, int fallback)
{
    return TryParseInt(game.UserDataService->GetGeneralConfigValue(key)).value_or(fallback);
}

// A new key starts at 0, which means "not read yet". A configured 5 is kept, and later config
// changes go unnoticed. A configured 0 or less is never settled: it is read again on each call and
// answered as 1.
int LevelGate(const GameController& game, GameController::State& state, GeneralConfigType key)
{
    int& level = state.LevelGates[key];
    if (level <= 0)
        level = ConfiguredLevel(game, key, 1);
    return std::max(level, 1);
}

}

// Stricter than the back button check, which it includes: a flag added to CanBackButtonClick
// blocks popups too. The menu is tested first, so the answer before it is initialized is no.
bool GameController::CanGoPopupState() const
{
    if (!MainMenuViewModel || !MainMenuViewModel->IsInitialized)
        return false;
    if (!FurnitureService->CanDoNormalAction || !CharacterService->CanDoNormalAction())
        return false;
    return CanBackButtonClick() && !IsProfilePanelShowing && !IsSettingPanelShowing && !IsVipLevelupShowing &&
           !IsDialogPlaying;
}

bool GameController::CanBackButtonClick() const
{
    return !IsCollectCurrencyPanelShowing && !IsAlertViewShowing && !IsIapPanelShowing && !IsVipPanelShowing &&
           !IsMysteryPanelShowing;
}

int GameController::UnlockQuestPinLevel() const
{
    return LevelGate(*this, *_state, GeneralConfigType::UnlockQuestPin);
}

int GameController::UnlockQuestThisCityLevel() const
{
    return LevelGate(*this, *_state, GeneralConfigType::UnlockQuestThisCity);
}

int GameController::UnlockWatchAdLevel() const
{
    return LevelGate(*this, *_state, GeneralConfigType::UnlockWatchVideo);
}

int GameController::DailySpecialUnlockLevel() const
{
    return ConfiguredLevel(*this, GeneralConfigType::UnlockLevelDailySpecial, 4);
}

bool GameController::IsDailySpecialLocked() const
{
    // Without the feature the level does not matter. Reaching the level is enough: with a gate of
    // 4, level 3 is locked and level 4 is open.
    return !DailySpecialFeature || PlayerLevel(*this) < DailySpecialUnlockLevel();
}

int GameController::MysteryUnlockLevel() const
{
    return ConfiguredLevel(*this, GeneralConfigType::MysteryBoxUnlockLevel, 2);
}

bool GameController::IsMysteryLocked() const
{
    return PlayerLevel(*this) < MysteryUnlockLevel();
}

bool GameController::IsExpandBoutiqueLocked() const
{
    return PlayerLevel(*this) < ConfiguredLevel(*this, GeneralConfigType::UnlockLevelExpandBoutique, 1);
}

bool GameController::IsVIPFeatureEnabled() const
{
    // A single VIP point opens the feature at any level; without points the player's level
    // decides.
    return UserDataService->UserData()->UserVIP_Pt >= 1 || PlayerLevel(*this) >= VIPMinimumLevel;
}

bool GameController::IsVIPLevelUp() const
{
    return StatusBarViewModel->CachedUserLevel < UserDataService->UserData()->UserVIP_Level.Get();
}

bool GameController::CanTryGoogleLogin() const
{
    // May be asked before the user data service exists, and then answers no.
    return UserDataService && PlayerLevel(*this) >= GoogleSignInPromptLevel;
}

bool GameController::IsDiscountVideoEnabled() const
{
    return FirebaseRemoteConfigService->GetConfigValueByTag(::FirebaseRemoteConfigService::Tag::ENABLE_DISCOUNT_VIDEO)
        .AsBool();
}

bool GameController::IsOldUser() const
{
    const std::string firstVersion = UserConfigService::Instance()->GetString(UserConfigKey::first_install_version);
    // Someone who first installed the current version is not an old user; the first version has to
    // be strictly lower.
    return VersionController::GetVersionCode(firstVersion) < VersionController::CurrentVersion();
}

DateTime GameController::StartGameTimeInUTC() const
{
    // With no fake time set, the start time kept in the state is used; otherwise the one GameTime
    // works out.
    return FakeServerTime.empty() ? _state->StartTimeUtc : Vessa::GameTime::StartGameServerTime();
}

const std::map<int, int>& GameController::DailyQuestIds() const
{
    // Parsed at the first call and kept, so later changes to the stored text are not seen. A list
    // without any ids still counts as read.
    if (!_state->DailyQuestIds) {
        auto& ids = _state->DailyQuestIds.emplace();
        for (const auto& part :
             Strings::Split(UserConfigService::Instance()->GetString(UserConfigKey::DailyQuestIds), ',')) {
            // Parts that are not numbers are dropped and repeats collapse: "3,x,7,3" gives 3 and
            // 7, each mapped to itself.
            if (const auto id = TryParseInt(part))
                ids[*id] = *id;
        }
    }
    return *_state->DailyQuestIds;
}

int GameController::DeviceIdNum() const
{
    return Korrin::Services::ABTestService::DeviceIdNum();
}

std::string GameController::DeviceGroup() const
{
    // Numbers up to 50 fall in group B, those from 51 in group A.
    return DeviceIdNum() < 51 ? "B" : "A";
}

float GameController::GetTipBoostPercenatage() const
{
    return Random::Shared().Range(TipsMin, TipsMax);
}

void GameController::ReduceGlobalVideoAdCustomerCount()
{
    UserDataService->SetGlobalVideoAdCustomerCount(UserDataService->GlobalVideoAdCustomerCount() - 1);
}

void GameController::AddTime()
{
    // _time counts hours: 2 adds 7200 seconds, on top of the session's start time and the time
    // since return.
    UserDataService->UserData()->NextMysteryBoxDate = Vessa::GameTime::StartGameServerTime().AddSeconds(
        static_cast<double>(_time) * 3600 + Vessa::GameTime::TimeSinceReturn());
}

void GameController::AddVIP500XP()
{
    UserDataService->EarnVIP_Pt(500, TransactionPlace::CHEAT);
}

void GameController::UnlockQuest()
{
    // Zero means that no quest has been chosen.
    if (CheatUnlockQuestId != 0 && QuestService())
        QuestService()->AddQuest(CheatUnlockQuestId, false, true);
}

DateTime GameController::UnixTimeStampToDateTime(const std::string& unixTimeStamp)
{
    return DateTime::FromUnixSeconds(ParseDouble(unixTimeStamp));
}

std::string GameController::ConvertToUnixTimestamp(DateTime date)
{
    return std::to_string(date.ToUnixSeconds());
}

DateTime GameController::GetDateTime(TimeSpan span)
{
    return DateTime::UnixEpoch() + span;
}

DateTime GameController::GetDateTime(std::int64_t sec)
{
    return DateTime::FromUnixSeconds(static_cast<double>(sec));
}

float GameController::GetScreenRatio()
{
    const Vector2 size = Screen::Size();
    // Longer side over shorter, so turning the device changes nothing: 1920 by 1080 and 1080 by
    // 1920 both give about 1.78.
    return std::max(size.X, size.Y) / std::min(size.X, size.Y);
}

int GameController::ScreenRatioType()
{
    // Type 0 is for long screens, type 1 for squarer ones: 16:9 is about 1.78 and gives 0, 4:3 is
    // about 1.33 and gives 1.
    return GetScreenRatio() >= 1.7f ? 0 : 1;
}
