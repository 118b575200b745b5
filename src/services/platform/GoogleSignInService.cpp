/*
 * Keeps the signed-in account and logs its changes. An answer to the login passes through
 * `Answered`, which sets `_current` only for a success with an id. `AuthStateChanged` then
 * compares that with `_user`, the account last reported. While not listening, `_current` still
 * changes but the comparison is not run from here.
 */
#include "services/platform/GoogleSignInService.h"

#include "device/SignIn.h"
#include "runtime/Log.h"
#include "services/platform/LocalAccountSignIn.h"

namespace Vessa {

void GoogleSignInService::InitializeFirebase()
{
    _listening = true;
}

void GoogleSignInService::LoginGoogle()
{
    LocalAccountSignIn::Ask(Weak(this, [this](const SignIn::Result& result) {
        Answered(result.Succeeded, result.UserId, result.DisplayName, result.Message);
    }));
}

void GoogleSignInService::Answered(bool succeeded, const std::string& userId, const std::string& displayName,
                                   const std::string& message)
{
    // Tested before the general failure, which would log the player's own choice as an error.
    // Either way an account signed in earlier stays.
    if (!succeeded && message == SignIn::CancelledMessage) {
        Log::Info("sign in canceled");
        return;
    }
    if (!succeeded) {
        Log::Warning("sign in faulted");
        Log::Error("GoogleSignIn Fault: {}", message);
        return;
    }
    // The server's id is the credential itself: there is no token to hand on or to log.
    if (userId.empty()) {
        Log::Warning("sign in with cred faulted");
        return;
    }
    _current = User{userId, displayName};
    Log::Info("user id : {}", userId);
    Log::Info("User signed in successfully: {0} ({1})", displayName, userId);
    if (_listening)
        AuthStateChanged();
}

void GoogleSignInService::LogoutGoogle()
{
    _current.reset();
    if (_listening)
        AuthStateChanged();
}

void GoogleSignInService::AuthStateChanged()
{
    const auto idOf = [](const std::optional<User>& user) { return user ? user->UserId : std::string(); };
    // Only ids count, so a new display name under the same id is no change.
    if (idOf(_current) == idOf(_user))
        return;
    if (_user)
        Log::Info("Signed out {}", _user->UserId);
    // Going from A to B logs A's leaving first, then B's arrival.
    _user = _current;
    if (_user)
        Log::Info("Signed in {}", _user->UserId);
}

void GoogleSignInService::Dispose()
{
    _listening = false;
}

}
