#include "net/Session.h"

#include "engine/scene/Frame.h"
#include "net/HttpCookie.h"
#include "net/HttpRequestControl.h"
#include "runtime/Log.h"

#include <atomic>

namespace Vessa::Net::Service::Session {

constexpr auto CookieName = "PHPSESSID";
constexpr auto Module = "protocol_session";
constexpr auto DefaultSession = "Default";

// Once the cookies could not be read, the session stays "Default" for the rest of the run, so that the requests of
// one run do not switch between two sessions.
std::atomic<bool> defaulted = false;

namespace {
/// The next launch in the process reads its cookies again.
const FrameHook endOfTheRun(FramePhase::Shutdown, [] { defaulted = false; });
}

OptionalText SessionId()
{
    if (defaulted)
        return DefaultSession;
    try {
        return HttpCookie::Get(CookieName);
    } catch (const std::exception& error) {
        Log::Warning("The session cookie cannot be read, so the session is \"{}\" for this run: {}", DefaultSession,
                     error.what());
        defaulted = true;
        return DefaultSession;
    }
}

bool IsSessionStarted()
{
    return !SessionId().IsAbsentOrEmpty();
}

void Start(std::string phpSessId)
{
    try {
        HttpCookie::Set(CookieName, std::move(phpSessId));
    } catch (const std::exception& error) {
        Log::Warning("The session was not stored: {}", error.what());
    }
}

void Stop()
{
    Start("");
}

void KeepAlive(Protocol::JsonResponse::CallbackHandler handler)
{
    HttpRequestControl::Protocol(Module, Json::Table({{"action", "keepalive"}}), std::move(handler));
}

void Login(const std::string& username, const std::string& password, Protocol::JsonResponse::CallbackHandler handler)
{
    HttpRequestControl::Protocol(
        Module, Json::Table({{"action", "login"}, {"username", username}, {"password", password}}), std::move(handler));
}

void Logout(Protocol::JsonResponse::CallbackHandler handler)
{
    HttpRequestControl::Protocol(Module, Json::Table({{"action", "logout"}}), std::move(handler));
}

}
