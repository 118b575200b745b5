#pragma once

#include "runtime/Handle.h"
#include "runtime/Ptr.h"
#include "runtime/Signal.h"

class Texture2D;

namespace Korrin::Services {

/// The player's social account. Main thread only; a login is answered in a later frame.
class FacebookService : public Object {
public:
    std::function<void()> OnLogInSuceeded;
    /// With the reason.
    std::function<void(const std::string&)> OnLoginFailure;
    /// The account's picture, and its change. The sign-in brings no picture, so it stays empty and nothing is raised;
    /// the own profile shows one when it comes.
    Handle<Texture2D> ProfilePic;
    Signal<const Handle<Texture2D>&> OnProfilePicChanged;

    /// Kept across runs; "none" while there is no account.
    std::string FacebookId() const;
    void SetFacebookId(const std::string& id);
    /// The name the linked account goes by, as its service told it at the sign-in; empty without one.
    std::string AccountName() const;

    void Init();
    bool IsInited() const { return _isInited; }
    /// Whether the service knows the player now, and whether an account is linked.
    bool IsSessionValid() const;
    bool IsLoggedIn() const { return FacebookId() != "none"; }

    void LogIn();
    /// The stored id is the caller's to clear.
    void LogOut();

    void LogPurchaseEvent(float amount, const std::string& currency) const;

private:
    bool _isInited = false;
};

}
