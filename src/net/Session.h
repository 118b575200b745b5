#pragma once

#include "net/protocol/JsonResponse.h"

/// The session with the back end. Its id is a cookie, so it outlives the run. Any thread may use it.
namespace Vessa::Net::Service::Session {

/// "Default" when the cookies cannot be read, and from then on for the rest of the run.
OptionalText SessionId();
bool IsSessionStarted();

void Start(std::string phpSessId);
void Stop();
inline void Init()
{
    Stop();
}

/// The handlers run on a queue thread.
void KeepAlive(Protocol::JsonResponse::CallbackHandler handler = {});
void Login(const std::string& username, const std::string& password,
           Protocol::JsonResponse::CallbackHandler handler = {});
void Logout(Protocol::JsonResponse::CallbackHandler handler = {});

}
