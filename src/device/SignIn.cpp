/*
 * Passes sign-in requests to the provider set for each service and remembers whether the last
 * attempt succeeded. The providers and the signed-in flags share one lock, which is held only for
 * the lookups and updates, not while a provider or a caller's answer runs. Achievements and scores
 * are only logged.
 */
#include "device/SignIn.h"

#include "engine/Application.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"

#include <map>
#include <mutex>

namespace {

struct Accounts {
    std::mutex Lock;
    std::map<SignIn::Service, SignIn::Provider> Providers;
    std::map<SignIn::Service, bool> SignedIn;
};

Accounts& TheAccounts()
{
    // Created on first use and never destroyed, so it can still be used while other statics are
    // torn down.
    static auto* accounts = new Accounts;
    return *accounts;
}

void ShowPlatformScreen()
{
    MainThread::Post([] {
        Application::SetPaused(true);
        Application::SetPaused(false);
    });
}

}

void SignIn::SetProvider(Service service, Provider provider)
{
    auto& accounts = TheAccounts();
    std::lock_guard lock(accounts.Lock);
    accounts.Providers[service] = std::move(provider);
    // A new provider starts signed out, even if the one before it had signed in.
    accounts.SignedIn[service] = false;
}

void SignIn::Request(Service service, std::function<void(const Result&)> answer)
{
    auto& accounts = TheAccounts();
    Provider provider;
    {
        // The provider is copied out and called after the lock is released. It may answer inside
        // the call, and that answer takes the same mutex, which cannot be locked twice by one
        // thread.
        std::lock_guard lock(accounts.Lock);
        if (const auto found = accounts.Providers.find(service); found != accounts.Providers.end())
            provider = found->second;
    }
    if (!provider)
        return MainThread::Post(
            [answer = std::move(answer)] { answer({false, "", "Signing in is not available on this device"}); });
    provider([service, answer = std::move(answer)](const Result& result) {
        {
            auto& accounts = TheAccounts();
            std::lock_guard lock(accounts.Lock);
            accounts.SignedIn[service] = result.Succeeded;
        }
        answer(result);
    });
}

bool SignIn::IsSignedIn(Service service)
{
    auto& accounts = TheAccounts();
    std::lock_guard lock(accounts.Lock);
    return accounts.SignedIn[service];
}

void SignIn::SignOut(Service service)
{
    auto& accounts = TheAccounts();
    std::lock_guard lock(accounts.Lock);
    accounts.SignedIn[service] = false;
}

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
