#include "services/platform/FacebookService.h"

#include "device/Analytics.h"
#include "device/SignIn.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "runtime/Log.h"

namespace Korrin::Services {

namespace {

/// The name that the signed-in account goes by; kept beside the player's settings, but no setting of theirs.
constexpr auto AccountNameKey = "facebookName";

}

std::string FacebookService::FacebookId() const
{
    return UserConfigService::Instance()->GetString(UserConfigKey::facebookId, "none");
}

void FacebookService::SetFacebookId(const std::string& id)
{
    UserConfigService::Instance()->SetString(UserConfigKey::facebookId, id);
    Log::Info("facebook id : {}", id);
}

std::string FacebookService::AccountName() const
{
    return IsLoggedIn() ? UserConfigService::Instance()->GetString(AccountNameKey, "") : std::string();
}

void FacebookService::Init()
{
    _isInited = true;
    Analytics::Report(Analytics::Channel::Attribution, "ActivateApp");
}

bool FacebookService::IsSessionValid() const
{
    return SignIn::IsSignedIn(SignIn::Service::Facebook);
}

void FacebookService::LogIn()
{
    SignIn::Request(SignIn::Service::Facebook, Weak(this, [this](const SignIn::Result& result) {
                        if (result.Succeeded) {
                            SetFacebookId(result.UserId);
                            UserConfigService::Instance()->SetString(AccountNameKey, result.DisplayName);
                            if (const auto callback = OnLogInSuceeded)
                                callback();
                        } else if (const auto callback = OnLoginFailure) {
                            callback(result.Message);
                        }
                    }));
}

void FacebookService::LogOut()
{
    SignIn::SignOut(SignIn::Service::Facebook);
    UserConfigService::Instance()->SetString(AccountNameKey, "");
}

void FacebookService::LogPurchaseEvent(float amount, const std::string& currency) const
{
    Analytics::Report(Analytics::Channel::Attribution, "Purchase", {{"amount", amount}, {"currency", currency}});
}

}
