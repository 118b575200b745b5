/*
 * Connects the game's progress to the platform's achievements and leaderboards. The constructor
 * keeps the achievement table, Triggered picks and sorts the rows of one trigger, and Unlock
 * reports those that a test accepts. Automatic sign-in ends in CheckUnlockableAchievements, which
 * goes through the player's present level, quests and boutiques. A stored flag, shared by the
 * sign-in and sign-out paths, decides whether automatic sign-in is tried.
 */
#include "services/platform/QoxaGooglePlayGameServices.h"

#include "controller/GameController.h"
#include "data/quests/Achievement.h"
#include "data/user/UserData.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "kits/binding/ServiceContainer.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"

namespace Korrin::Services {
namespace {
/// The platform's ids are this and three more characters.
const std::string ProjectPrefix = "QoxaGameProject";

struct BoutiqueAchievement {
    int BoutiqueId;
    int Level;
    const char* Id;
};
// The first row reads: boutique 4, from level 30 on, reports "bq4" behind the prefix, once the
// player has that boutique.
constexpr BoutiqueAchievement BoutiqueAchievements[] = {{4, 30, "bq4"}, {5, 45, "bq5"}};

void RememberSignOut(bool isSignedOut)
{
    UserConfigService::Instance()->SetBool(UserConfigKey::GooglePlayGameExplicitlySignOut, isSignedOut);
}
}

QoxaGooglePlayGameServices::QoxaGooglePlayGameServices() : _platform(ServiceContainer::TryResolve<Platform>())
{
    // Without a player service the list stays empty, and only the boutique achievements can be
    // reported.
    if (const auto player = UserDataService::Instance())
        _achievementList = player->GetAchievementTable();
}

void QoxaGooglePlayGameServices::SignIn(Platform::Callback succeeded, Platform::Callback failed)
{
    if (!_platform) {
        if (failed)
            failed("The game service is not available");
        return;
    }
    const auto onSuccess = [succeeded = std::move(succeeded)](const std::string& playerId) {
        // Any successful sign-in clears the flag, so automatic sign-in works again after an
        // earlier sign-out.
        RememberSignOut(false);
        if (succeeded)
            succeeded(playerId);
    };
    try {
        // The failure callback is passed as a copy, because the catch below still needs it.
        _platform->SignIn(onSuccess, failed);
    } catch (const std::exception& error) {
        Log::Exception(error);
        if (failed)
            failed(error.what());
    }
}

bool QoxaGooglePlayGameServices::IsSignedIn() const
{
    return _platform && _platform->IsSignedIn();
}

void QoxaGooglePlayGameServices::SignOut()
{
    if (_platform)
        _platform->SignOut();
    // Remembered even when there is no platform service to sign out of.
    RememberSignOut(true);
}

void QoxaGooglePlayGameServices::AutoSignOut()
{
    // SignOut also sets the flag, so calling it for a player who is not signed in would switch off
    // automatic sign-in for nothing.
    if (IsSignedIn())
        SignOut();
}

void QoxaGooglePlayGameServices::AutoSignInGooglePlay()
{
    if (_platform && !UserConfigService::Instance()->GetBool(UserConfigKey::GooglePlayGameExplicitlySignOut))
        SignIn(Weak(this, [this](const std::string&) { CheckUnlockableAchievements(); }),
               [](const std::string&) { RememberSignOut(true); });
}

std::vector<Ptr<DB::Achievement>> QoxaGooglePlayGameServices::Triggered(std::string_view trigger) const
{
    // A copy, so that erasing and sorting leave the member list whole for the other triggers.
    auto rows = _achievementList;
    std::erase_if(rows, [&](const Ptr<DB::Achievement>& row) { return row->TriggerType != trigger; });
    std::ranges::stable_sort(rows, {}, &DB::Achievement::VariableN);
    return rows;
}

// The test is given the row's VariableN, which is a level or a quest id depending on the trigger.
void QoxaGooglePlayGameServices::Unlock(std::string_view trigger, const std::function<bool(int)>& isEarned) const
{
    if (!IsSignedIn())
        return;
    for (const auto& achievement : Triggered(trigger))
        if (isEarned(achievement->VariableN))
            _platform->UnlockAchievement(achievement->GoogleAchievementIdStr, true);
}

void QoxaGooglePlayGameServices::UnlockLevelUpAchievement(int level) const
{
    // Equality, not "at least": reaching level 10 reports the rows for 10 and not those for 5.
    // CheckUnlockableAchievements covers the lower ones.
    Unlock(DB::Achievement::TriggerLevelUp, [&](int needed) { return needed == level; });
}

void QoxaGooglePlayGameServices::UnlockQuestCompleteAchievement(int questId) const
{
    Unlock(DB::Achievement::TriggerQuestComplete, [&](int needed) { return needed == questId; });
}

void QoxaGooglePlayGameServices::CheckUnlockableAchievements() const
{
    if (!IsSignedIn())
        return;
    const auto player = UserDataService::Instance();
    const int level = player->UserData()->UserLevel;
    for (const auto& achievement : Triggered(DB::Achievement::TriggerLevelUp)) {
        // Relies on the ascending order from Triggered. At level 12, with rows for 5, 10 and 15,
        // the first two are reported and the loop stops at 15.
        if (achievement->VariableN > level)
            break;
        UnlockLevelUpAchievement(achievement->VariableN);
    }
    Unlock(DB::Achievement::TriggerQuestComplete, [](int questId) {
        const auto quest = GameController::Instance()->QuestService()->GetQuest(questId);
        // A quest that is not found counts as not earned, and a finished one counts only once its
        // reward was given.
        return quest && quest->IsRewarded();
    });
    for (const BoutiqueAchievement& achievement : BoutiqueAchievements)
        if (level >= achievement.Level && player->GetUserBoutiqueByBoutiqueId(achievement.BoutiqueId))
            _platform->UnlockAchievement(ProjectPrefix + achievement.Id, true);
}

void QoxaGooglePlayGameServices::Submit(const char* leaderboard, int value) const
{
    // For example, "ds1" is sent as "QoxaGameProjectds1".
    if (IsSignedIn())
        _platform->SubmitScore(ProjectPrefix + leaderboard, value, {});
}

bool QoxaGooglePlayGameServices::ShowLeaderboards() const
{
    if (IsSignedIn())
        _platform->ShowLeaderboards();
    return IsSignedIn();
}

bool QoxaGooglePlayGameServices::ShowAchievements() const
{
    if (IsSignedIn())
        _platform->ShowAchievements();
    return IsSignedIn();
}

}
