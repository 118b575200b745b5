#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <string>

namespace Vessa {

/// Signs the player in to the game's cloud account where Apple's sign-in would serve. A desktop has none, so the
/// player signs in with an account of the game's server, by its name; the account's id is kept under AppleUserIdKey.
/// It works only where there is a server to ask.
class AppleSignInService : public Component {
public:
    static constexpr auto AppleUserIdKey = "apple_user_id_key";

    struct User {
        std::string UserId;
        std::string DisplayName;
    };
    using Callback = std::function<void(const User&)>;

    /// Hands the signed-in account to the callback.
    void QuickLogin(Callback firebaseAuthCallback);
    void Login();
    bool IsSupported() const { return _supported; }

    /// A one-time text, for a sign-in whose answer must be told apart from a replayed one: random characters of the
    /// nonce's alphabet from a cryptographic source. A length below 1 throws ArgumentError.
    static std::string GenerateRandomString(int length);
    /// SHA-256 of the nonce's bytes, in lower-case hexadecimal.
    static std::string GenerateSHA256NonceFromRawNonce(const std::string& rawNonce);

private:
    void OnCreate() override;
    void SignIn(Callback callback);

    bool _supported = false;
};

}
