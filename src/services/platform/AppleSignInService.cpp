#include "services/platform/AppleSignInService.h"

#include "device/SignIn.h"
#include "device/StoredSettings.h"
#include "engine/Application.h"
#include "runtime/Error.h"
#include "runtime/Log.h"
#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"
#include "runtime/reflection/Describe.h"
#include "services/platform/LocalAccountSignIn.h"

namespace Vessa {

namespace {

constexpr std::string_view NonceAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";

}

std::string AppleSignInService::GenerateRandomString(int length)
{
    if (length < 1)
        throw ArgumentError("Expected nonce to have positive length");
    std::string nonce;
    while (nonce.size() < size_t(length)) {
        for (const uint8_t byte : Digest::SecureRandomBytes(16)) {
            if (byte < NonceAlphabet.size())
                nonce += NonceAlphabet[byte];
            if (nonce.size() == size_t(length))
                break;
        }
    }
    return nonce;
}

std::string AppleSignInService::GenerateSHA256NonceFromRawNonce(const std::string& rawNonce)
{
    return Hex::Encode(Digest::Sha256(AsBytes(rawNonce)));
}

void AppleSignInService::OnCreate()
{
    _supported = !Application::Settings().BackendUrl.empty();
}

void AppleSignInService::QuickLogin(Callback firebaseAuthCallback)
{
    SignIn(std::move(firebaseAuthCallback));
}

void AppleSignInService::Login()
{
    SignIn(nullptr);
}

void AppleSignInService::SignIn(Callback callback)
{
    if (!_supported) {
        Log::Warning("There is no server to sign in with");
        return;
    }
    // The server's id is the credential, so no nonce goes with it; the name typed is not logged.
    LocalAccountSignIn::Ask([callback](const ::SignIn::Result& result) {
        if (!result.Succeeded && result.Message == ::SignIn::CancelledMessage) {
            Log::Error("SignInWithCredentialAsync was canceled.");
            return;
        }
        if (!result.Succeeded) {
            Log::Error("SignInWithCredentialAsync encountered an error: {}", result.Message);
            return;
        }
        if (result.UserId.empty()) {
            Log::Warning("credential is null");
            return;
        }
        StoredSettings::SetString(AppleUserIdKey, result.UserId);
        Log::Info("User signed in successfully: {0} ({1})", result.DisplayName, result.UserId);
        if (callback)
            callback({result.UserId, result.DisplayName});
    });
}

}

DESCRIBE(Vessa::AppleSignInService)
{
    Base<Component>();
}
