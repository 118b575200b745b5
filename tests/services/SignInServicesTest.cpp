/*
 * Runs sign-ins through the alert against a local back end and checks which account the two
 * platform services report. The fixture starts the back end in a temporary folder, and its helper
 * plays the player: it types a name, then a pass phrase, and waits for the request to end. A test
 * must therefore start a login before it calls the helper. The nonce test at the end needs none of
 * this and calls the static functions directly.
 */
#include "backend/Server.h"
#include "device/StoredSettings.h"
#include "engine/RealTimeHold.h"
#include "engine/scene/SceneObject.h"
#include "runtime/Error.h"
#include "services/platform/AppleSignInService.h"
#include "services/platform/GoogleSignInService.h"
#include "support/Folders.h"
#include "support/game/ScreenTest.h"

#include <fmt/format.h>

#include <gmock/gmock.h>

namespace {

/// The player signs in with an account of the local back end, by typing its name into the alert.
class SignInServices : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        _backend.emplace(0, _server.Path(), _server.Path());
        SetBackend(_backend->Url());
    }

    // A failed ASSERT leaves only this helper, not the test that called it, so callers check the
    // resulting user or id themselves.
    void SignInAs(const std::string& name)
    {
        ASSERT_TRUE(RunUntil([] { return IsVisible("\"Sign In\""); }, 10));
        RunSeconds(1);
        Tap("TextInput");
        Type(name);
        Tap("\"Sign In\"");
        // Every sign-in asks the account's pass phrase; the first one keeps it.
        const std::string asked =
            fmt::format("\"Type the pass phrase of {}. A new account keeps the one that you choose now.\"", name);
        ASSERT_TRUE(RunUntil([&] { return IsVisible(asked); }, 10));
        RunSeconds(1);
        Tap("TextInput");
        Type("rose garden");
        Tap("\"Sign In\"");
        ASSERT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
        RunFrames(3);
    }

    // Declared before the back end, so it is destroyed after it: the folder stays until the server
    // that uses it is gone.
    TemporaryFolder _server;
    std::optional<LocalBackend::Server> _backend;
};

}

TEST_F(SignInServices, TheCloudAccountIsTheServersAccountOfTheNameTyped)
{
    const auto cloud = New<Vessa::GoogleSignInService>();
    cloud->InitializeFirebase();
    cloud->LoginGoogle();
    SignInAs("Mila");
    ASSERT_TRUE(cloud->CurrentUser());
    EXPECT_EQ(cloud->CurrentUser()->DisplayName, "Mila");
    const std::string id = cloud->CurrentUser()->UserId;
    EXPECT_FALSE(id.empty());

    cloud->LogoutGoogle();
    EXPECT_FALSE(cloud->CurrentUser());
    cloud->LoginGoogle();
    SignInAs("mila");
    ASSERT_TRUE(cloud->CurrentUser());
    EXPECT_EQ(cloud->CurrentUser()->UserId, id) << "one name in any case is one account";

    const auto apple = SceneObject::Create("Apple")->AddComponent<Vessa::AppleSignInService>();
    ASSERT_TRUE(apple->IsSupported());
    std::string handed;
    apple->QuickLogin([&](const Vessa::AppleSignInService::User& user) { handed = user.UserId; });
    SignInAs("Mila");
    // The Apple service hands over the id that the Google service gave for this name, since both
    // sign in to the same back end account.
    EXPECT_EQ(handed, id);
    EXPECT_EQ(StoredSettings::GetString(Vessa::AppleSignInService::AppleUserIdKey), id);
}

TEST_F(SignInServices, ACalledOffSignInChangesNothing)
{
    const auto apple = SceneObject::Create("Apple")->AddComponent<Vessa::AppleSignInService>();
    bool handed = false;
    apple->QuickLogin([&](const auto&) { handed = true; });
    ASSERT_TRUE(RunUntil([] { return IsVisible("\"Sign In\""); }, 10));
    RunSeconds(1);
    Tap("CloseButton");
    RunFrames(3);
    EXPECT_FALSE(handed);
    EXPECT_EQ(StoredSettings::GetString(Vessa::AppleSignInService::AppleUserIdKey), "");
}

TEST(SignInNonce, IsRandomOfItsAlphabetAndHashesToHex)
{
    const std::string nonce = Vessa::AppleSignInService::GenerateRandomString(32);
    EXPECT_EQ(nonce.size(), 32u);
    // The 64 characters allowed here are the ten digits, 25 capitals without W, 26 small letters
    // and three signs.
    EXPECT_EQ(nonce.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._"),
              std::string::npos);
    EXPECT_NE(nonce, Vessa::AppleSignInService::GenerateRandomString(32));
    EXPECT_EQ(Vessa::AppleSignInService::GenerateSHA256NonceFromRawNonce("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // An exception of a type other than ArgumentError escapes this block and fails the test too.
    try {
        Vessa::AppleSignInService::GenerateRandomString(0);
        ADD_FAILURE();
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.Message(), "Expected nonce to have positive length");
    }
}
