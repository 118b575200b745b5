#include "net/Session.h"

#include "foundation/diagnostics/VessaDebugTrace.h"
#include "net/HttpCookie.h"
#include "net/HttpRequestControl.h"

namespace Vessa::Net::Service::Session {

constexpr auto CookieName = "PHPSESSID";
constexpr auto Module = "protocol_session";

OptionalText SessionId()
{
    try {
        return HttpCookie::Get(CookieName);
    } catch (const std::exception&) {
        return "Default";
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
        VessaDebugTrace::TaggedWarning("Session", "The session was not stored: {0}", error.what());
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
