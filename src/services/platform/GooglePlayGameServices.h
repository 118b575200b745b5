#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Vessa::Services::GooglePlayGameServices {

/// The platform's game service: sign-in, achievements and leaderboards. Main thread only.
class GooglePlayGameServices {
public:
    /// Gets the player's id on success, and the reason on failure.
    using Callback = std::function<void(const std::string&)>;

    /// Exactly one of the two runs, in a later frame.
    void SignIn(Callback succeeded, Callback failed) const;
    bool IsSignedIn() const;
    void SignOut() const;

    /// A platform screen pauses the game, which resumes when it closes.
    void ShowAchievements() const;
    void ShowLeaderboards() const;

    void UnlockAchievement(const std::string& achievementId) const;
    void SubmitScore(const std::string& leaderboardId, std::int64_t score, const std::string& scoreTag = {}) const;
};

using IGooglePlayGameServices = GooglePlayGameServices;

}
