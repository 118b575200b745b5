#pragma once

#include "data/Rows.h"
#include "runtime/Ptr.h"
#include "services/platform/GooglePlayGameServices.h"

namespace Korrin::Services {

/// The game's achievements and leaderboards. What is reported while signed out is dropped; signing in catches up on
/// the achievements. The achievements are those of the game data when it is made: rows that an update adds count from
/// the next run. Main thread only.
class QoxaGooglePlayGameServices : public Object {
public:
    using Platform = Vessa::Services::GooglePlayGameServices::IGooglePlayGameServices;

    QoxaGooglePlayGameServices();

    /// Exactly one of the two runs, also when there is no platform service or it fails at once.
    void SignIn(Platform::Callback succeeded, Platform::Callback failed);
    bool IsSignedIn() const;
    /// After a sign-out, or a failed automatic sign-in, none is tried automatically again.
    void SignOut();
    void AutoSignOut();
    void AutoSignInGooglePlay();

    void UnlockLevelUpAchievement(int level) const;
    void UnlockQuestCompleteAchievement(int questId) const;
    void CheckUnlockableAchievements() const;

    void SubmitDailySalesHighScores(int value) const { Submit("ds1", value); }
    void SubmitFashionChallengesWins(int value) const { Submit("fw1", value); }
    void SubmitBoutiqueChallengesWins(int value) const { Submit("bw1", value); }
    void SubmitDailyChallengesWins(int value) const { Submit("dw1", value); }
    void SubmitMakeupChallengesWins(int value) const { Submit("mw1", value); }

    /// False when no screen was opened, so no resume will follow.
    bool ShowLeaderboards() const;
    bool ShowAchievements() const;

private:
    void Submit(const char* leaderboard, int value) const;
    void Unlock(std::string_view trigger, const std::function<bool(int)>& isEarned) const;
    /// The rows of one trigger, the lowest level or quest first.
    std::vector<Ptr<DB::Achievement>> Triggered(std::string_view trigger) const;

    Ptr<Platform> _platform;
    std::vector<Ptr<DB::Achievement>> _achievementList;
};

}
