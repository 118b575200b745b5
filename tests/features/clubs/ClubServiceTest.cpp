/*
 * Checks what a ClubService and the static profile calls of DynamoDBService hand to their
 * callbacks. The fixture starts a player, a network manager and a GameController for each test,
 * and a test that needs a server points the game at one through UseServer. The club calls with
 * fixed answers are checked right after the call, while MakeLeader and the profile calls are
 * awaited over later frames. Those server tests collect the answers in a local vector and, for
 * scripted servers, also search the first request received. Reachability, the player's own profile
 * and its status are static, so they outlive a single test object.
 */
#include "features/clubs/ClubService.h"

#include "backend/Server.h"
#include "controller/GameController.h"
#include "data/economy/GeneralConfig.h"
#include "device/Device.h"
#include "engine/scene/SceneObject.h"
#include "features/clubs/SocialAnswers.h"
#include "kits/binding/ServiceContainer.h"
#include "net/HttpRequest.h"
#include "net/NetworkManager.h"
#include "net/NetworkStatus.h"
#include "net/ScriptedServer.h"
#include "runtime/formats/Encodings.h"
#include "runtime/formats/Json.h"
#include "runtime/text/Strings.h"
#include "services/analytics/IStatisticsCollectable.h"
#include "services/analytics/StatisticsService.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "support/Folders.h"
#include "support/game/PlayerDataTest.h"

namespace {

class ClubServiceTest : public PlayerDataTest {
protected:
    // The cooldown row goes in before StartPlayer, and the game gets its user data before the
    // first frame runs. The tick is switched off only after that frame, so later frames still run
    // but without the game's own tick.
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        // The value 60 is the wait the cooldown test counts on: a request withdrawn at game time
        // 100 is open again at 160. Changing it here moves the limits in that test.
        Add<DB::GeneralConfig>([](DB::GeneralConfig& row) {
            row.GeneralConfigId = 900, row.Key = "LastRequestJoinClubTime", row.Value = "60";
        });
        StartPlayer();
        SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
        Game = SceneObject::Create("GameController")->AddComponent<GameController>();
        Game->UserDataService = Data;
        RunFrames(1);
        Game->EnableGameTick(false);
    }

    void TearDown() override
    {
        // Reachability is static, so without this reset a test that called UseServer would leave
        // the next one online.
        Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::NotReachable;
        PlayerDataTest::TearDown();
    }

    // Call this again for each new server, since each has its own address. The back end is set
    // first, then the request layer is initialised, and last the network is marked reachable,
    // which undoes the offline state TearDown leaves behind.
    void UseServer(const std::string& url)
    {
        SetBackend(url);
        Vessa::Net::HttpRequest::Init();
        Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::ReachableViaLocalAreaNetwork;
    }

    Handle<GameController> Game;
    // GoogleTest builds a new fixture object for each test, so club state, history and withdrawn
    // requests never carry over from one test to the next.
    Ptr<ClubService> Service = New<ClubService>();
};

}

TEST_F(ClubServiceTest, TheClubServerGivesItsFixedAnswersInsideTheCall)
{
    const auto profile = New<UserProfile>();
    std::vector<std::string> answers;
    // Each callback becomes one line of text, its label followed by the status name, so a single
    // comparison at the end covers the callbacks, their order and their arguments.
    const auto note = [&](const std::string& what, LoadingStatus status) {
        answers.push_back(what + " " + std::string(EnumName(status)));
    };

    // The comparison adds 1 for NOCLUB and 0 for another status. GetMyClub and Init must each
    // report NOCLUB once for the total of 2; a silent callback or a different status leaves it
    // lower.
    int noClub = 0;
    EXPECT_EQ(Service->GetMyClub(profile,
                                 [&](ClubService::Status status) { noClub += status == ClubService::Status::NOCLUB; }),
              "");
    Service->Init(profile, [&](ClubService::Status status) { noClub += status == ClubService::Status::NOCLUB; });
    EXPECT_EQ(noClub, 2);

    Service->GetClubByName("any", [&](LoadingStatus status, auto) { note("by name", status); });
    Service->GetClubById("any", [&](LoadingStatus status, auto) { note("by id", status); });
    // The size is part of the label, so "members0 EMPTY" shows that the list arrived empty as well
    // as the status.
    Service->GetClubMemberByClubId("c", [&](LoadingStatus status, const std::vector<Ptr<UserProfile>>& list) {
        note("members" + std::to_string(list.size()), status);
    });
    Service->GetClubRequestByClubId("c", [&](LoadingStatus status, const std::vector<Ptr<UserProfile>>& list) {
        note("requests" + std::to_string(list.size()), status);
    });
    // The text is joined without a space, so the expected "create FAIL" holds only if the text is
    // empty. The request and join calls do carry one, which gives "request failure FAIL" and "join
    // fail FAIL".
    Service->CreateClub(profile, "Club",
                        [&](LoadingStatus status, const std::string& text) { note("create" + text, status); });
    Service->RequestJoinClub(profile, New<ClubInfo>(),
                             [&](LoadingStatus status, Ptr<UserProfile> who, const std::string& text) {
                                 EXPECT_EQ(who, profile);
                                 note("request " + text, status);
                             });
    Service->JoinClub(profile, [&](LoadingStatus status, Ptr<UserProfile>, const std::string& text) {
        note("join " + text, status);
    });
    Service->RejectJoinClub(profile, New<ClubInfo>(),
                            [&](LoadingStatus status, Ptr<UserProfile>) { note("reject", status); });
    Service->LeaveClub(profile, [&](LoadingStatus status, Ptr<UserProfile>) { note("leave", status); });
    const auto club = New<ClubInfo>();
    Service->UpdateClubInfo(club, [&](LoadingStatus status, Ptr<ClubInfo> same) {
        EXPECT_EQ(same, club);
        note("update", status);
    });
    // No frame has run since the first call, so these answers can only have come from inside the
    // calls. A missing, repeated or reordered callback changes the vector and fails the
    // comparison.
    EXPECT_EQ(answers, (std::vector<std::string>{"by name EMPTY", "by id EMPTY", "members0 EMPTY", "requests0 EMPTY",
                                                 "create FAIL", "request failure FAIL", "join fail FAIL", "reject FAIL",
                                                 "leave FAIL", "update FAIL"}));

    // The history comes as a copy, and as a failure.
    Service->History = std::vector<Ptr<ChatInfo>>(2);
    std::vector<Ptr<ChatInfo>> passed;
    Service->GetClubChatHistory("c", [&](LoadingStatus status, std::vector<Ptr<ChatInfo>> list) {
        EXPECT_EQ(status, LoadingStatus::FAIL);
        passed = std::move(list);
    });
    // Growing the received list tells a copy from a shared one: it goes from 2 to 3 while History
    // stays at 2. Had the callback not run, the size here would be 1.
    passed.emplace_back();
    EXPECT_EQ(passed.size(), 3u);
    EXPECT_EQ(Service->History->size(), 2u);
}

TEST_F(ClubServiceTest, AClubAndANewServiceStartAsPlaceholders)
{
    EXPECT_EQ(Service->ClubStatus, ClubService::Status::DISCONNECTED);
    // A new service says it has a club even while its status is DISCONNECTED, so HasClub alone
    // does not prove that a club was loaded.
    EXPECT_TRUE(Service->HasClub);
    EXPECT_EQ(Service->MyClubInfo->ClubId, "none");
    EXPECT_EQ(Service->MyClubInfo->ClubMaxMember, "20");
    EXPECT_EQ(Service->MyClubInfo->ClubIcons->size(), 1u);

    auto& club = *Service->MyClubInfo.Get();
    club.CancelJoinClub = true;
    club.ClubDisplayName = "Velvet";
    // The clone takes over the display name but not the withdrawn flag, which is back to false.
    // Its icons are the same shared object, so a change to them through one club shows in the
    // other.
    const auto copy = club.Clone();
    EXPECT_EQ(copy->ClubDisplayName, "Velvet");
    EXPECT_FALSE(copy->CancelJoinClub);
    EXPECT_EQ(copy->ClubIcons, club.ClubIcons) << "a clone shares the icons";
    EXPECT_THROW(club.Print(), NotSupportedError);
    EXPECT_THROW(club.JsonData(), NotSupportedError);
    EXPECT_THROW(club.JsonData(R"({"ClubId": "c9"})"), NotSupportedError);

    int notices = 0;
    // The count is 1 after one assignment, so subscribing does not itself send a notice; only
    // replacing the held club does.
    const auto watch = Service->MyClubInfo.Watch([&] { ++notices; });
    Service->MyClubInfo = copy;
    EXPECT_EQ(notices, 1);
}

TEST_F(ClubServiceTest, AWithdrawnRequestCoolsDownForTheConfiguredGameTime)
{
    ClubInfo club;
    club.ClubId = "c1";
    // Nothing has been withdrawn yet, so even time 0 is accepted: the wait applies only after
    // CancelJoinClub.
    EXPECT_TRUE(Service->CanRequestJoinClub(club, 0));
    EXPECT_FALSE(club.CancelJoinClub) << "a club never withdrawn keeps its flag";

    // CancelJoinClub takes no time argument and relies on the game time set here, whereas
    // CanRequestJoinClub is told the time by its caller. With 100 as the start and 60 from the
    // config row, the limit is 160.
    Data->SetGameTime(100);
    Service->CancelJoinClub(club);
    EXPECT_TRUE(club.CancelJoinClub);
    // At 159.5 the wait is still on and the flag stays set. At exactly 160 the request is allowed,
    // and that same call clears the flag and drops the stored limit, so the query changes state
    // and the order of these checks matters.
    EXPECT_FALSE(Service->CanRequestJoinClub(club, 159.5f));
    EXPECT_TRUE(club.CancelJoinClub);
    EXPECT_TRUE(Service->CanRequestJoinClub(club, 160));
    EXPECT_FALSE(club.CancelJoinClub);
    EXPECT_TRUE(Service->JoinClubTimeLimit.empty());
}

TEST_F(ClubServiceTest, AChangeOfLeaderAnswersOnceWhateverTheServerSays)
{
    struct Case {
        const char* Name;
        ScriptedServer::Script Reply;
        LoadingStatus Status;
        std::string Text;
    };
    // Wraps one ready reply as a script that ignores the request, for answers that need their own
    // status line rather than a JSON body.
    const auto fixed = [](ScriptedServer::Reply reply) -> ScriptedServer::Script {
        return [reply](const std::string&) { return reply; };
    };
    // A success text is passed on wherever it stands in the table. A failure's own words are not:
    // "not the leader" reaches the caller as FailureText, just like an empty table, a null success
    // or a 500 status.
    const Case cases[] = {
        {"success and more", AnsweringEveryAction(R"({"success":"Leader changed","note":"x"})"), LoadingStatus::SUCCESS,
         "Leader changed"},
        {"more, then success", AnsweringEveryAction(R"({"note":"x","success":"ok"})"), LoadingStatus::SUCCESS, "ok"},
        {"a failure", AnsweringEveryAction(R"({"failure":"not the leader"})"), LoadingStatus::FAIL,
         ClubService::FailureText},
        {"an empty table", AnsweringEveryAction("{}"), LoadingStatus::FAIL, ClubService::FailureText},
        {"a null success", AnsweringEveryAction(R"({"success":null})"), LoadingStatus::FAIL, ClubService::FailureText},
        {"an error status", fixed({"HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n"}), LoadingStatus::FAIL,
         ClubService::FailureText},
    };
    const auto leader = New<UserProfile>();
    leader->user_id = "leader";
    const auto member = New<UserProfile>();
    member->user_id = "member";
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        // The server lives for one case only, so UseServer has to run inside the loop. The
        // callback writes to the vector of the same case, which is why the answer is awaited
        // before the iteration ends.
        ScriptedServer server(test.Reply);
        UseServer(server.Url());
        std::vector<std::pair<LoadingStatus, std::string>> calls;
        Service->MakeLeader(leader, member,
                            [&](LoadingStatus status, const std::string& text) { calls.emplace_back(status, text); });
        EXPECT_TRUE(calls.empty()) << "the answer comes in a later frame";
        ASSERT_TRUE(AwaitInRealTime([&] { return !calls.empty(); }));
        // The wait stops at the first answer, so a few more frames give a second one the chance to
        // show up before the count is checked.
        RunFrames(5);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], std::pair(test.Status, test.Text));
        if (test.Status == LoadingStatus::SUCCESS) {
            // The request arrives percent-encoded, so it is decoded before the JSON fragments are
            // searched for. The positions sent are those after the change: the old leader goes out
            // as "member" and the chosen member as "Leader".
            const std::string sent = PercentEncoding::Decode(server.Requests().at(0));
            for (const char* part :
                 {R"("leaderUserId":"leader")", R"("memberUserId":"member")", R"("leaderClubPosition":"member")",
                  R"("memberClubPosition":"Leader")", R"("platform":"ggl")"})
                EXPECT_TRUE(Strings::Contains(sent, part)) << part;
        }
    }
}

// The game's own back end founds no clubs, so it refuses a change of leader; it says so in an answer, which the game
// reads as the failure it is, and not as a call it does not know, which the game would report as a broken connection.
TEST_F(ClubServiceTest, TheBackEndRefusesAChangeOfLeaderInItsAnswer)
{
    // Stands in for the statistics sink and keeps only event names. The other overrides do nothing
    // but are needed to make the class concrete.
    class Recorder : public Object, public Vessa::Diagnostics::IStatisticsCollectable {
    public:
        void LogIAP(const std::string&, Vessa::Diagnostics::IapState, Vessa::Diagnostics::IapType,
                    const Vessa::Diagnostics::EventParameters&, const std::string&) override
        {
        }
        void LogApplicationLaunched(const Vessa::Diagnostics::EventParameters&, LaunchCallback) override {}
        void LogSession() override {}
        void LogLevelUp(int, const Vessa::Diagnostics::EventParameters&) override {}
        void LogEvent(const std::string& eventName, const Vessa::Diagnostics::EventParameters&) override
        {
            Events.push_back(eventName);
        }

        std::vector<std::string> Events;
    };
    const auto recorder = New<Recorder>();
    const auto statistics = New<Korrin::Services::StatisticsService>();
    statistics->StatisticsCollectables = {recorder};
    // The recorder must be in place before MakeLeader runs, or an error event would be missed and
    // the empty list at the end would prove nothing.
    ServiceContainer::Register<Korrin::Services::StatisticsService>(statistics);

    // Declared before the back end, so it is destroyed after it and the folder outlasts the server
    // that uses it.
    TemporaryFolder folder;
    LocalBackend::Server backend(0, folder.Path(), folder.Path());
    UseServer(backend.Url());
    const auto leader = New<UserProfile>();
    leader->user_id = "leader";
    const auto member = New<UserProfile>();
    member->user_id = "member";
    std::vector<std::pair<LoadingStatus, std::string>> calls;
    Service->MakeLeader(leader, member,
                        [&](LoadingStatus status, const std::string& text) { calls.emplace_back(status, text); });
    ASSERT_TRUE(AwaitInRealTime([&] { return !calls.empty(); }));
    RunFrames(5);
    // The refusal looks to the caller exactly like a scripted failure, so the empty event list
    // below is what sets it apart from a broken connection.
    EXPECT_EQ(calls, (std::vector{std::pair(LoadingStatus::FAIL, std::string(ClubService::FailureText))}));
    EXPECT_EQ(recorder->Events, std::vector<std::string>{}) << "no social error is reported";
}

// A profile update sends the title with "none" for an empty text and no name but the sender's own, and the word of
// the answer tells a failure in any letter case; an answer without words, or none at all, is told once, as the
// update's callers wait for it.
TEST_F(ClubServiceTest, AProfileUpdateSendsItsFieldsAndReadsTheAnswersWord)
{
    struct Case {
        const char* Name;
        ScriptedServer::Script Reply;
        LoadingStatus Status;
        std::string Text;
    };
    // Here the server's own words do reach the caller, on failure too. With "success" followed by
    // "FAILURE", the later entry decides both status and text. An empty table counts as success
    // with no text, unlike in a change of leader, where it fails.
    const Case cases[] = {
        {"a word of success", AnsweringEveryAction(R"({"success":"Saved"})"), LoadingStatus::SUCCESS, "Saved"},
        {"Failed", AnsweringEveryAction(R"({"Failed":"Too long"})"), LoadingStatus::FAIL, "Too long"},
        {"the last word counts", AnsweringEveryAction(R"({"success":"x","FAILURE":"No profile"})"), LoadingStatus::FAIL,
         "No profile"},
        {"no words", AnsweringEveryAction("{}"), LoadingStatus::SUCCESS, ""},
        {"an error status",
         [](const std::string&) { return ScriptedServer::Reply{"HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n"}; },
         LoadingStatus::FAIL, DynamoDBService::DefaultErrorMsg},
    };
    Game->IsSocialFeatureEnabled = true;
    const auto member = New<UserProfile>();
    member->user_id = "member";
    member->user_display_name = "Rosa";
    member->club_title = "";
    member->status_message = "";
    member->contact_info = "rosa@example.com";
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        ScriptedServer server(test.Reply);
        UseServer(server.Url());
        std::vector<std::pair<LoadingStatus, std::string>> calls;
        DynamoDBService::UpdateUserTitle(
            *member, [&](LoadingStatus status, const std::string& text) { calls.emplace_back(status, text); });
        ASSERT_TRUE(AwaitInRealTime([&] { return !calls.empty(); }));
        RunFrames(5);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], std::pair(test.Status, test.Text));
        // Plus signs stand for spaces in the form encoding and must be replaced before decoding;
        // the other way round, a real plus decoded from its percent form would turn into a space
        // as well.
        const std::string sent = PercentEncoding::Decode(Strings::Replace(server.Requests().at(0), "+", " "));
        // The member has a display name, yet "userName" must go out empty, and both empty texts
        // must go out as "none".
        for (const char* part : {R"("userId":"member")", R"("userName":"")", R"("clubTitle":"none")",
                                 R"("statusMessage":"none")", R"("contactInfo":"rosa@example.com")"})
            EXPECT_TRUE(Strings::Contains(sent, part)) << part;
    }
    // Checked after all five updates of the same object, so none of them may have written the sent
    // values back into it.
    EXPECT_EQ(member->user_display_name, "Rosa") << "the name is taken off a copy";
    EXPECT_EQ(member->club_title, "") << "so is the \"none\"";
}

// A profile is asked for by the stored user id only without a login; the answer is the player's own when it carries
// her id or this device's, and only then, when asked to, it becomes her profile; "failure" answers a blank one.
TEST_F(ClubServiceTest, AFetchedProfileIsTheOwnByItsIdOrThisDevice)
{
    Game->IsSocialFeatureEnabled = true;
    // The stored id plays two parts: it is what a request without a login sends, and what an
    // answer's "user_id" is compared with.
    UserProfile::SetUserId("u-1");
    struct Case {
        const char* Name;
        std::string Answer;
        std::string Login;
        bool AsksByUserId;
        bool BecomesOwn;
    };
    // The first answer carries the foreign id "u-9" and counts as her own only through the device
    // id. The second matches by "u-1" alone, since its device is another. Both "none" and an empty
    // login count as no login; only "acct-7" keeps the user id out of the request.
    const Case cases[] = {
        {"this device, without a login", fmt::format(R"({{"user_id":"u-9","device_unique_id":"{}"}})", Device::Id()),
         "none", true, true},
        {"her id, with a login", R"({"user_id":"u-1","device_unique_id":"elsewhere"})", "acct-7", false, true},
        {"someone else's", R"({"user_id":"u-3","device_unique_id":"elsewhere"})", "", true, false},
        {"a failure", R"({"failure":"not found"})", "none", true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        // A fresh profile for each case makes the later comparisons a test of identity: either the
        // fetched object has taken its place or this very one is still there.
        const auto before = New<UserProfile>();
        DynamoDBService::MyUserProfile() = before;
        ScriptedServer server(AnsweringEveryAction(test.Answer));
        UseServer(server.Url());
        std::vector<std::pair<LoadingStatus, Ptr<UserProfile>>> calls;
        DynamoDBService::GetUserProfile(
            [&](LoadingStatus status, Ptr<UserProfile> profile) { calls.emplace_back(status, profile); }, test.Login,
            true, false);
        ASSERT_TRUE(AwaitInRealTime([&] { return !calls.empty(); }));
        ASSERT_EQ(calls.size(), 1u);
        // Even the "failure" answer arrives as SUCCESS, so a caller cannot tell from the status
        // that no profile was found.
        EXPECT_EQ(calls[0].first, LoadingStatus::SUCCESS);
        EXPECT_EQ(DynamoDBService::ProfileStatus, LoadingStatus::SUCCESS);
        EXPECT_EQ(DynamoDBService::MyUserProfile() == calls[0].second, test.BecomesOwn);
        EXPECT_EQ(DynamoDBService::MyUserProfile() == before, !test.BecomesOwn);
        const std::string sent = PercentEncoding::Decode(Strings::Replace(server.Requests().at(0), "+", " "));
        EXPECT_EQ(Strings::Contains(sent, R"("userId":"u-1")"), test.AsksByUserId);
        EXPECT_TRUE(Strings::Contains(sent, R"("getFromRedis":"False")"));
    }
    // The first case adopted a profile whose id is "u-9", and still the stored id is the one set
    // at the start.
    EXPECT_EQ(UserProfile::UserId(), "u-1") << "a stored id is kept";
    // The own profile is static, so it is cleared here to keep the last case's object from
    // reaching later tests.
    DynamoDBService::MyUserProfile() = nullptr;
}
