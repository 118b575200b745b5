/*
 * Passes calls to the device's game service inside a guard that turns an exception into a log
 * entry. Sign-in takes a longer way: the device's answer raises `Authenticated`, and a listener
 * subscribed for that one request picks the caller's callback. Other subscribers of the signal
 * hear the same answer.
 */
#include "services/platform/GooglePlayGameServices.h"

#include "device/SignIn.h"
#include "runtime/Log.h"

namespace Vessa::Services::GooglePlayGameServices {
namespace {
constexpr auto Service = ::SignIn::Service::GameService;

// After an exception the result is the type's default: `IsSignedIn` gives false, and the void
// calls just return. Only exceptions derived from std::exception are caught.
template <class F> auto Guarded(F call) -> decltype(call())
{
    try {
        return call();
    } catch (const std::exception& error) {
        Log::Exception(error);
        return decltype(call())();
    }
}
}

void GooglePlayGameServices::SignIn(Callback succeeded, Callback failed)
{
    // The listener removes itself when the answer comes.
    auto listener = std::make_shared<Subscription>();
    *listener = Authenticated.Subscribe([listener, succeeded = std::move(succeeded),
                                         failed = std::move(failed)](bool isSignedIn, const std::string& text) {
        // The subscription is known only once `Subscribe` has returned, so the lambda reaches it
        // through the shared pointer.
        listener->Reset();
        if (const Callback& callback = isSignedIn ? succeeded : failed)
            callback(text);
    });
    Guarded([&] {
        ::SignIn::Request(Service, Weak(this, [this](const ::SignIn::Result& result) {
                              Authenticated.Raise(result.Succeeded, result.Succeeded ? result.UserId : result.Message);
                          }));
    });
}

bool GooglePlayGameServices::IsSignedIn() const
{
    return Guarded([] { return ::SignIn::IsSignedIn(Service); });
}

void GooglePlayGameServices::SignOut()
{
    Guarded([] { ::SignIn::SignOut(Service); });
}

void GooglePlayGameServices::ShowAchievements()
{
    Guarded([] { GameService::ShowAchievements(); });
}

void GooglePlayGameServices::ShowLeaderboards()
{
    Guarded([] { GameService::ShowLeaderboards(); });
}

void GooglePlayGameServices::UnlockAchievement(const std::string& achievementId, bool)
{
    Guarded([&] { GameService::UnlockAchievement(achievementId); });
}

void GooglePlayGameServices::SubmitScore(const std::string& leaderboardId, std::int64_t score,
                                         const std::string& scoreTag)
{
    // The caller is not told of an exception here; the log is its only trace.
    Guarded([&] { GameService::SubmitScore(leaderboardId, score, scoreTag); });
}

}
