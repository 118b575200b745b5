#include "services/platform/GooglePlayGameServices.h"

#include "device/SignIn.h"

namespace Vessa::Services::GooglePlayGameServices {

constexpr auto Service = ::SignIn::Service::GameService;

void GooglePlayGameServices::SignIn(Callback succeeded, Callback failed) const
{
    ::SignIn::Request(Service, [=](const ::SignIn::Result& result) {
        if (const Callback& callback = result.Succeeded ? succeeded : failed)
            callback(result.Succeeded ? result.UserId : result.Message);
    });
}

bool GooglePlayGameServices::IsSignedIn() const
{
    return ::SignIn::IsSignedIn(Service);
}
void GooglePlayGameServices::SignOut() const
{
    ::SignIn::SignOut(Service);
}
void GooglePlayGameServices::ShowAchievements() const
{
    GameService::ShowAchievements();
}
void GooglePlayGameServices::ShowLeaderboards() const
{
    GameService::ShowLeaderboards();
}
void GooglePlayGameServices::UnlockAchievement(const std::string& achievementId) const
{
    GameService::UnlockAchievement(achievementId);
}

void GooglePlayGameServices::SubmitScore(const std::string& leaderboardId, std::int64_t score,
                                         const std::string& scoreTag) const
{
    GameService::SubmitScore(leaderboardId, score, scoreTag);
}

}
