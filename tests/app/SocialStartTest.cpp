#include "app/boot/SocialStart.h"
#include "backend/Server.h"
#include "bundles/BundleFixture.h"
#include "bundles/BundleUpdateServiceConfiguration.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "controller/GameController.h"
#include "engine/scene/SceneObject.h"
#include "features/clubs/ChatService.h"
#include "features/clubs/ClubService.h"
#include "kits/binding/ServiceContainer.h"
#include "net/HttpRequest.h"
#include "net/NetworkManager.h"
#include "net/NetworkStatus.h"
#include "runtime/Log.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "ui/framework/viewmodels/LoadingStatus.h"

#include <gmock/gmock.h>

#include <atomic>
#include <optional>

using testing::ElementsAre;
using Vessa::Net::AdapterConnectivity;
using Vessa::Net::HttpRequest;
using Vessa::Net::NetworkStatus;
using Vessa::WebService::BundleUpdateServiceConfiguration;

namespace {

/// A game launched while its back end was down, at the address where the back end comes up later, over real sockets
/// on loopback.
class SocialStartTest : public BundleTest {
protected:
    SocialStartTest()
    {
        Shipped.Bundle("pictures.bun", {{"Images/2x/a.png", "picture a"}});
        Shipped.Finish();
        Server.Bundle("pictures.bun", {{"Images/2x/a.png", "picture a"}});
        Server.Finish();
        // The social switch of the shipped settings, which a start takes from its check's answer.
        Directory::Create(Path::Join(ServerFolder.Path(), "server"));
        File::WriteAllText(Path::Join(ServerFolder.Path(), "server/configs.json"), R"({"social": {"enabled": true}})");
        // A free port for the back end to come back to.
        _url = LocalBackend::Server(0, _backendData.Path(), ServerFolder.Path()).Url();
        SetBackend(_url);

        SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
        Game = SceneObject::Create("GameController")->AddComponent<GameController>();
        ServiceContainer::Register<ChatService>(New<ChatService>());
        ServiceContainer::Register<ClubService>(New<ClubService>());
    }

    ~SocialStartTest() override { _backend.reset(); }

    /// The game launches offline, as its probe found no server, and takes the start's social steps.
    void LaunchWhileDown()
    {
        NetworkStatus::NetworkReachability = AdapterConnectivity::NotReachable;
        EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupComplete", "EnterGame"));
        ServiceContainer::Register<Korrin::Services::QoxaBundleUpdateService>(Bus);
    }

    /// The back end starts where the game was told it is.
    void ComeUp()
    {
        _backend.emplace(std::stoi(_url.substr(_url.rfind(':') + 1)), _backendData.Path(), ServerFolder.Path());
    }

    /// A later probe passes, as the game's look every 10 s does, and the game is given the time to act on it.
    void ConnectionFound()
    {
        NetworkStatus::NetworkReachability = AdapterConnectivity::ReachableViaLocalAreaNetwork;
        HttpRequest::ExecuteOnInternetConnectionAvailable();
        RunFrames(3);
    }

    Handle<GameController> Game;

private:
    TemporaryFolder _backendData;
    std::string _url;
    std::optional<LocalBackend::Server> _backend;
};

}

// The servers answer a while after the start: the social features come on as a start with them switches them, and the
// player's profile loads, once; a look that finds the connection before the server answers leaves them off and waits
// for the next one.
TEST_F(SocialStartTest, ServersThatComeAfterTheStartSwitchTheSocialFeaturesOnOnce)
{
    LaunchWhileDown();
    SocialStart::AwaitServers();
    ASSERT_FALSE(BundleUpdateServiceConfiguration::Instance()->IsFromServer());
    EXPECT_FALSE(Game->IsSocialFeatureEnabled);
    EXPECT_TRUE(SocialStart::IsAwaiting());

    std::atomic<int> failed = 0, switched = 0;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        if (entry.Text.starts_with("The server's settings did not come"))
            ++failed;
        if (entry.Text.starts_with("The server's settings came after the start"))
            ++switched;
    });
    ConnectionFound();
    ASSERT_TRUE(AwaitInRealTime([&] { return failed == 1; }));
    RunFrames(3);
    EXPECT_FALSE(Game->IsSocialFeatureEnabled) << "the server did not answer";
    EXPECT_TRUE(SocialStart::IsAwaiting());

    ComeUp();
    int fetched = 0;
    const auto counting = DynamoDBService::OnProfileChanged.Subscribe([&fetched](LoadingStatus) { ++fetched; });
    ConnectionFound();
    ASSERT_TRUE(AwaitInRealTime([] { return DynamoDBService::ProfileStatus == LoadingStatus::SUCCESS; }));
    EXPECT_TRUE(Game->IsSocialFeatureEnabled);
    EXPECT_FALSE(SocialStart::IsAwaiting());
    EXPECT_TRUE(BundleUpdateServiceConfiguration::Instance()->IsFromServer());
    EXPECT_FALSE(DynamoDBService::MyUserProfile()->user_id.empty()) << "the server gave the profile its id";
    EXPECT_EQ(fetched, 1);

    // A return to the front finds the connection too, and nothing is done again.
    ConnectionFound();
    RunFrames(10);
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(switched, 1);
}

// Servers that answer before the start's social steps, the start's check having found none, are asked at once.
TEST_F(SocialStartTest, ServersFoundBeforeTheStartsSocialStepsAreAskedAtOnce)
{
    LaunchWhileDown();
    ComeUp();
    NetworkStatus::NetworkReachability = AdapterConnectivity::ReachableViaLocalAreaNetwork;
    SocialStart::AwaitServers();
    ASSERT_TRUE(AwaitInRealTime([] { return DynamoDBService::ProfileStatus == LoadingStatus::SUCCESS; }));
    EXPECT_TRUE(Game->IsSocialFeatureEnabled);
    EXPECT_FALSE(SocialStart::IsAwaiting());
}

// A start whose check the server answered has read the server's settings already, whatever they switched: nothing
// waits for the servers.
TEST_F(SocialStartTest, AStartThatHadTheServersSettingsAwaitsNothing)
{
    BundleUpdateServiceConfiguration::Instance()->TakeAnswer(Json());
    SocialStart::AwaitServers();
    EXPECT_FALSE(SocialStart::IsAwaiting());
}
