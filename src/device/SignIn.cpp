#include "device/SignIn.h"

#include "engine/Application.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"

namespace {

void ShowPlatformScreen()
{
    MainThread::Post([] {
        Application::SetPaused(true);
        Application::SetPaused(false);
    });
}

}

void SignIn::Request(Service, std::function<void(const Result&)> answer)
{
    MainThread::Post(
        [answer = std::move(answer)] { answer({false, "", "Signing in is not available on this device"}); });
}

bool SignIn::IsSignedIn(Service)
{
    return false;
}

void SignIn::SignOut(Service) {}

void GameService::UnlockAchievement(const std::string& id)
{
    Log::Info("Achievement {} is not reported", id);
}

void GameService::SubmitScore(const std::string& leaderboardId, int64_t score, const std::string& tag)
{
    Log::Info("Score {} {} for {} is not reported", score, tag, leaderboardId);
}

void GameService::ShowAchievements()
{
    ShowPlatformScreen();
}

void GameService::ShowLeaderboards()
{
    ShowPlatformScreen();
}
