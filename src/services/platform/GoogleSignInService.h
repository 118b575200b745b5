#pragma once

#include "runtime/Object.h"

#include <optional>
#include <string>

namespace Vessa {

/// Signs the player in to the game's cloud account. A desktop has no Google account of its own, so the player signs in
/// with an account of the game's server, by its name; the server's id for it is the account's lasting id.
class GoogleSignInService : public Object {
public:
    struct User {
        std::string UserId;
        std::string DisplayName;
    };

    /// Listens for the account's changes from now on.
    void InitializeFirebase();
    /// Asks the player for the account, and signs in with what the server answers.
    void LoginGoogle();
    void LogoutGoogle();
    /// Logs who left and who came, when the signed-in account has changed since the last call.
    void AuthStateChanged();
    /// Stops listening.
    void Dispose();

    /// The account signed in now.
    const std::optional<User>& CurrentUser() const { return _current; }

private:
    void Answered(bool succeeded, const std::string& userId, const std::string& displayName,
                  const std::string& message);

    std::optional<User> _current;
    /// The account seen at the last change.
    std::optional<User> _user;
    bool _listening = false;
};

}
