#pragma once

#include "runtime/Object.h"
#include "runtime/Signal.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Vessa::Services::GooglePlayGameServices {

/// The platform's game service: sign-in, achievements and leaderboards. Main thread only.
class IGooglePlayGameServices {
public:
    /// Gets the player's id on success, and the reason on failure.
    using Callback = std::function<void(const std::string&)>;

    virtual ~IGooglePlayGameServices() = default;

    /// Exactly one of the two runs, in a later frame.
    virtual void SignIn(Callback succeeded, Callback failed) = 0;
    /// The same, without asking the player anything.
    virtual void SilentSignIn(Callback succeeded, Callback failed) = 0;
    virtual bool IsSignedIn() const = 0;
    virtual void SignOut() = 0;
    /// A platform screen pauses the game, which resumes when it closes.
    virtual void ShowAchievements() = 0;
    virtual void UnlockAchievement(const std::string& achievementId, bool showsCompletionNotification) = 0;
    virtual void ShowLeaderboards() = 0;
    virtual void SubmitScore(const std::string& leaderboardId, std::int64_t score, const std::string& scoreTag) = 0;
};

/// Over the device's service. A failing call is logged and goes no further.
class GooglePlayGameServices : public Object, public IGooglePlayGameServices {
public:
    /// Raised with the outcome of each authentication, and the player's id or the reason.
    Signal<bool, const std::string&> Authenticated;

    void SignIn(Callback succeeded, Callback failed) override;
    void SilentSignIn(Callback succeeded, Callback failed) override { SignIn(std::move(succeeded), std::move(failed)); }
    bool IsSignedIn() const override;
    void SignOut() override;
    void ShowAchievements() override;
    void UnlockAchievement(const std::string& achievementId, bool showsCompletionNotification) override;
    void ShowLeaderboards() override;
    void SubmitScore(const std::string& leaderboardId, std::int64_t score, const std::string& scoreTag) override;
};

}
