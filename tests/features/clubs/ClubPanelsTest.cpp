/*
 * Drives the club panels as a player would, by taps, typing and commands, and checks the texts,
 * load states, gems and popup queue that follow. The club service behind them is either
 * AgreeingClubs, which says yes and logs its calls, or the game's own, which refuses;
 * ClubService::Factory decides which, so a test must set it before it opens a panel. Two tests
 * also run a scripted HTTP server for the social calls. The own profile, the factory, the cached
 * search and the network state are shared by the process, so SetUp and TearDown reset them.
 */
#include "controller/GameController.h"
#include "data/economy/GeneralConfig.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/user/UserData.h"
#include "engine/render/Texture2D.h"
#include "features/clubs/AskForAdviceView.h"
#include "features/clubs/ChatService.h"
#include "features/clubs/ClubCreatePanelViewModel.h"
#include "features/clubs/ClubFindPanelViewModel.h"
#include "features/clubs/ClubIconEditViewModel.h"
#include "features/clubs/ClubInfoEditViewModel.h"
#include "features/clubs/ClubInfoPanelViewModel.h"
#include "features/clubs/ClubService.h"
#include "features/clubs/ProfileElementViewModel.h"
#include "features/clubs/SocialAnswers.h"
#include "features/dressup/CloseUpCameraService.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Widget.h"
#include "net/HttpRequest.h"
#include "net/NetworkStatus.h"
#include "net/ScriptedServer.h"
#include "runtime/formats/Encodings.h"
#include "runtime/formats/Json.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"
#include "services/analytics/StatisticsService.h"
#include "services/platform/FacebookService.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "support/game/GameControllerTest.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/mainmenu/QueuePopupService.h"

#include <optional>

using Korrin::Services::QueuePopupState;

namespace {

// The description is the same for each club made here, and the renaming test expects it back word
// for word in the logged update.
Ptr<ClubInfo> Club(const std::string& id, const std::string& name)
{
    auto club = New<ClubInfo>();
    club->ClubId = id;
    club->ClubDisplayName = name;
    club->ClubDescription = "Looks for every season";
    return club;
}

// The title Stylist matters to the title test: entering it again must send nothing, and a refused
// title must fall back to it.
Ptr<UserProfile> Player(const std::string& id, const std::string& name, const std::string& position = "Member")
{
    auto profile = New<UserProfile>();
    profile->user_id = id;
    profile->user_display_name = name;
    profile->club_position = position;
    profile->club_title = "Stylist";
    profile->status_message = "Pastels all week";
    profile->user_level = "7";
    return profile;
}

/// A club server that says yes to everything, and a service that keeps its state from one access to the next.
class AgreeingClubs : public ClubService {
public:
    // What a search returns, whatever the name searched for.
    std::vector<Ptr<ClubInfo>> Clubs;
    // One entry for each call of the overrides below, in order, so a test can check both what was
    // sent and that nothing else was.
    std::vector<std::string> Calls;

    void GetClubByName(const std::string& name, ClubsCallback callback) override
    {
        Calls.push_back("search " + name);
        // The answer comes before the call returns, here and in the overrides below. Callers
        // therefore see their callback run while they are still inside their own request.
        callback(LoadingStatus::SUCCESS, Clubs);
    }
    std::string CreateClub(const Ptr<UserProfile>&, const std::string& name, MessageCallback callback) override
    {
        Calls.push_back("create " + name);
        // The new club becomes the player's own before the callback runs, so code in the callback
        // already finds it.
        MyClubInfo = Club("new", name);
        callback(LoadingStatus::SUCCESS, "");
        return {};
    }
    std::string RequestJoinClub(const Ptr<UserProfile>& profile, const Ptr<ClubInfo>& club,
                                ProfileMessageCallback callback) override
    {
        Calls.push_back("request " + club->ClubId);
        callback(LoadingStatus::SUCCESS, profile, "");
        return {};
    }
    std::string JoinClub(const Ptr<UserProfile>& profile, ProfileMessageCallback callback) override
    {
        Calls.push_back("join " + profile->user_id);
        callback(LoadingStatus::SUCCESS, profile, "");
        return {};
    }
    // Serves for a member's own leaving and for a removal by the leader; both are logged as leave
    // with the id of the one who goes.
    void LeaveClub(const Ptr<UserProfile>& profile, ProfileCallback callback) override
    {
        Calls.push_back("leave " + profile->user_id);
        callback(LoadingStatus::SUCCESS, profile);
    }
    void UpdateClubInfo(const Ptr<ClubInfo>& club, ClubCallback callback) override
    {
        Calls.push_back("update " + club->ClubDisplayName + "|" + club->ClubDescription);
        callback(LoadingStatus::SUCCESS, club);
    }
    void MakeLeader(const Ptr<UserProfile>&, const Ptr<UserProfile>& member, MessageCallback callback) override
    {
        // Logs the member who takes over, not the leader who hands over.
        Calls.push_back("leader " + member->user_id);
        callback(LoadingStatus::SUCCESS, "done");
    }
};

class ClubPanelsTest : public ScreenTest, public PlayerDataTest, public GameControllerTest {
protected:
    void SetUp() override
    {
        // The database has to stand before the rows below are added, and the rows go in before the
        // player and the game controller start.
        PlayerDataTest::SetUp();
        int id = 900;
        // The levels lie below the player's level 4, so neither founding nor joining is barred.
        // The price of 3 gems against a purse of 10 is what the creation tests count with.
        for (const auto& [key, value] :
             std::vector<std::pair<std::string, std::string>>{{"SocialCreateClubLevel", "3"},
                                                              {"SocialJoinClubLevel", "2"},
                                                              {"SocialCreateClubGemRequire", "3"},
                                                              {"LastRequestJoinClubTime", "30"}})
            Add<DB::GeneralConfig>(
                [&](DB::GeneralConfig& row) { row.GeneralConfigId = id++, row.Key = key, row.Value = value; });
        // The minimal game data leaves the VIP levels unnamed, and a member's VIP mark shows the name.
        Database->Connection()->Execute("update vip_level_config set display_name = case vip_level when 0 then "
                                        "'Guest' when 1 then 'Bronze' else 'Silver' end");
        StartPlayer();
        Player()->UserLevel = 4;
        Player()->UserGem = 10;
        Player()->Save();
        StartGameController(Data, [](GameController& game) {
            game.QueuePopupService = New<Korrin::Services::QueuePopupService>();
            game.CloseUpCameraService = New<Korrin::Services::CloseUpCameraService>();
            ServiceContainer::Register<Korrin::Services::StatisticsService>(New<Korrin::Services::StatisticsService>());
        });
        SetOnline(true);
        // The fixture has a Player of its own that hides the helper above, so the helper is called
        // with a leading ::.
        DynamoDBService::MyUserProfile() = ::Player("me", "Ivy");
        // The list is static and outlives a panel. Left over from an earlier test, it would be
        // shown in place of a new search.
        ClubFindPanelViewModel::CachedClubList() = nullptr;
        ShowBackdrop();
    }

    void TearDown() override
    {
        // Without a factory the game's own club service answers again. The settings put back here
        // are static or belong to the game, so they are reset before the player's data is torn
        // down.
        ClubService::Factory = nullptr;
        Game->IsSocialFeatureEnabled = false;
        SetOnline(false);
        PlayerDataTest::TearDown();
    }

    static void SetOnline(bool online)
    {
        Vessa::Net::NetworkStatus::NetworkReachability =
            online ? Vessa::Net::AdapterConnectivity::ReachableViaLocalAreaNetwork
                   : Vessa::Net::AdapterConnectivity::NotReachable;
    }

    void UseAgreeingClubs()
    {
        // The lambda holds the pointer, not a copy of the service, so the panels and the test work
        // on one object. What a test changes in Clubs later is seen by a panel that is already
        // open.
        ClubService::Factory = [clubs = Clubs] { return Ptr<ClubService>(clubs); };
    }

    /// The text of the alert on top, which it then closes.
    std::string TakeAlert()
    {
        // The alert needs time to come up before its text can be read, and the text must be read
        // before the tap closes it. The last wait lets the closing finish, so that the next tap
        // does not land on the alert.
        RunSeconds(0.5);
        const std::string text = TextOf("AlertView/Frame/Message");
        if (IsVisible("AlertView/Frame/Button"))
            Tap("AlertView/Frame/Button");
        Settle();
        return text;
    }

    void UseSocialServer(const std::string& url)
    {
        // The address is set before the HTTP layer starts, and the social features are switched on
        // last. TearDown switches them off again.
        SetBackend(url);
        Vessa::Net::HttpRequest::Init();
        Game->IsSocialFeatureEnabled = true;
    }

    Ptr<AgreeingClubs> Clubs = New<AgreeingClubs>();
};

}

TEST_F(ClubPanelsTest, TheSearchShowsFivePerPageAndComesBackFromAClubOnItsFirstPage)
{
    // Twelve clubs at five a page make pages of 5, 5 and 2.
    for (int at = 1; at <= 12; ++at)
        Clubs->Clubs.push_back(Club(fmt::format("c{}", at), fmt::format("Club {}", at)));
    const std::string longer =
        "Looks for every season, every city and every shop: pastels in spring, velvet in winter, "
        "linen by the sea and sequins for the long nights of the year";
    Clubs->Clubs.front()->ClubDescription = longer;
    UseAgreeingClubs();
    auto panel = Show<ClubFindPanelViewModel>({});
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS);
    // A description longer than its row shows what fits less four characters, and then "...".
    const std::string cut = TextOf("ClubDescription");
    ASSERT_TRUE(cut.ends_with("...")) << cut;
    // Guards against a cut that leaves hardly more than the dots.
    EXPECT_GT(cut.size(), 10u) << cut;
    EXPECT_TRUE(longer.starts_with(cut.substr(0, cut.size() - 3))) << cut;
    EXPECT_EQ(TextOf("PageLabel"), "1/3");
    EXPECT_FALSE(IsVisible("PreviousButton"));
    Shot("club-search");

    Tap("NextButton");
    Tap("NextButton");
    EXPECT_EQ(TextOf("PageLabel"), "3/3");
    EXPECT_EQ(panel->ClubList->Count(), 2);
    EXPECT_FALSE(IsVisible("NextButton"));
    Tap("PreviousButton");
    EXPECT_EQ(TextOf("PageLabel"), "2/3");
    // The first page ends with Club 5, so the second begins with Club 6.
    EXPECT_EQ(panel->ClubList.Get()->operator[](0)->ClubInfo->ClubDisplayName, "Club 6");

    // Paging leaves the first page that the panel keeps for its next opening.
    Tap("BtnClose");
    Settle();
    panel = Show<ClubFindPanelViewModel>({.PreviousState = "ClubInfo"});
    ASSERT_TRUE(panel);
    // The one entry is the search with an empty name from the first opening. Coming from a club's
    // info, the panel shows the five clubs it kept, which make a single page.
    EXPECT_EQ(Clubs->Calls, std::vector<std::string>{"search "}) << "no new request";
    EXPECT_EQ(TextOf("PageLabel"), "1/1");
    EXPECT_EQ(panel->ClubList->Count(), 5);
    EXPECT_EQ(TextOf("ClubName"), "Club 1");

    // Asking to join marks the row and announces it; withdrawing takes it back.
    Tap("Joinbtn");
    Settle();
    // This is a reference into the profile, so the checks after the withdrawal see the list as it
    // is then.
    const auto& requests = DynamoDBService::MyUserProfile()->request_club_ids;
    EXPECT_EQ(requests, std::vector<std::string>{"c1"});
    EXPECT_TRUE(IsVisible("RequestingBtn"));
    Tap("RequestingBtn");
    Settle();
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(Clubs->Calls.back(), "request c1");
}

TEST_F(ClubPanelsTest, TheClubServerOfTheGameFindsNoClubAtOnceAndRefusesARequest)
{
    // No factory is set, so the game's own club service answers here. Opened from a club's info
    // with nothing cached, the panel shows an empty list as a success instead of searching.
    auto panel = Show<ClubFindPanelViewModel>({.PreviousState = "ClubInfo"});
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS) << "no list yet is an empty list";
    EXPECT_EQ(TextOf("PageLabel"), "0/0") << "an empty list has no first page";
    EXPECT_TRUE(IsVisible("CreateButton"));

    // The server lists no club, and says so inside the call: the search never stays on its loading.
    Tap("RefreshButton");
    // Checked before a frame has run, which shows that the answer came within the tap.
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::EMPTY);
    Settle();
    EXPECT_TRUE(IsVisible("ClubNotFoundContainer"));
    EXPECT_TRUE(IsVisible("\"No clubs found\""));
    EXPECT_FALSE(IsVisible("\"Loading…\""));
    EXPECT_TRUE(IsVisible("CreateButton")) << "a club may still be founded";
    Shot("club-search-none");
    Tap("BtnClose");
    Settle();

    // A row of a club that the server refuses to take the request for.
    const auto row = New<ClubElementViewModel>();
    row->ClubInfo = Club("c9", "Club 9");
    row->JoinClickedCommand.Execute();
    RunFrames(2);
    EXPECT_FALSE(row->IsPending);
    // A refused request must leave no trace in the profile, or the row would go on showing it as
    // pending.
    EXPECT_TRUE(DynamoDBService::MyUserProfile()->request_club_ids.empty());
    EXPECT_EQ(TakeAlert(), "failure");

    // A request noted three times is taken back twice, and the withdrawal ends its wait though the server refuses it.
    DynamoDBService::MyUserProfile()->request_club_ids = {"c9", "c9", "c9"};
    row->RequestingClickedCommand.Execute();
    RunFrames(2);
    EXPECT_FALSE(row->IsPending);
    EXPECT_EQ(DynamoDBService::MyUserProfile()->request_club_ids, std::vector<std::string>{"c9"});
}

// Offline the panels ask the club server as they do online, and its answers end their waits.
TEST_F(ClubPanelsTest, OfflineTheClubsAskTheServerAllTheSame)
{
    SetOnline(false);
    const auto search = Show<ClubFindPanelViewModel>({});
    ASSERT_TRUE(search);
    // The same state as online: the search ends as empty, and no alert about the connection comes
    // up.
    EXPECT_EQ(search->LoadStatus.Get(), LoadingStatus::EMPTY);
    Settle();
    EXPECT_TRUE(IsVisible("ClubNotFoundContainer"));
    EXPECT_FALSE(IsVisible("AlertView"));
    Tap("BtnClose");
    Settle();

    const auto info = Show<ClubInfoPanelViewModel>({.clubId = "c42"});
    ASSERT_TRUE(info);
    // A club that cannot be found is reported and its panel closes, which clears the screen for
    // the creation panel below.
    EXPECT_EQ(TakeAlert(), ClubService::FailureText);
    Settle();

    const auto create = Show<ClubCreatePanelViewModel>({});
    ASSERT_TRUE(create);
    // The creation asks the club server whatever the connection, and its refusal ends the wait.
    create->CreateClubCommand.Execute("Velvet");
    RunFrames(2);
    EXPECT_EQ(TakeAlert(), ClubCreatePanelViewModel::RefusedText);
    EXPECT_EQ(create->LoadStatus.Get(), LoadingStatus::FAIL);
}

TEST_F(ClubPanelsTest, ANewClubNeedsANameThatThePlayersMaySee)
{
    const auto panel = Show<ClubCreatePanelViewModel>({});
    ASSERT_TRUE(panel);
    // The price comes from the SocialCreateClubGemRequire row that SetUp adds.
    EXPECT_EQ(TextOf("GemLabel"), "3");
    EXPECT_FALSE(IsVisible("BtnBack")) << "opened directly";
    // The proposed name carries the first three characters of the player's id; me is shorter and
    // stands whole. Finding the text at position 0 means that the field starts with it.
    EXPECT_EQ(TextOf("Input").rfind("Fashion Club me", 0), 0u);
    EXPECT_FALSE(Strings::Contains(TextOf("ClubName"), "Fashion Club")) << "the name shows once it is entered";
    EXPECT_TRUE(Strings::Contains(TextOf("ClubName"), "press Return")) << "till then, how it gets there";
    Shot("club-create");

    // Symbols and emoji do not count as a name, so a name made of them alone is treated like an
    // empty one. The last name is one character over the limit of 20.
    const std::pair<const char*, const char*> names[] = {
        {"", "Please enter a club name."},
        {"   ", "Please enter a club name."},
        {"\u2600\u2601", "Please enter a club name."},
        {"\U0001F600\U0001F601", "Please enter a club name."},
        {"admin", "Please try another club name."},
        {"The Velvet Rose Club1", "Max 20 characters (now 21)"},
    };
    for (const auto& [name, alert] : names) {
        panel->CreateClubCommand.Execute(std::string(name));
        EXPECT_EQ(TakeAlert(), alert) << '"' << name << '"';
        // These names are turned down before the server is asked, so no wait begins and the state
        // stays idle.
        EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::IDLE);
    }

    // A name of twenty is fine; the club server then refuses, and that costs nothing.
    panel->CreateClubCommand.Execute(std::string("The Velvet Rose Club"));
    RunFrames(2);
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::FAIL);
    EXPECT_EQ(TakeAlert(), ClubCreatePanelViewModel::RefusedText) << "no promise of a later try";
    // The purse still holds the 10 gems from SetUp, for a refusal takes no payment.
    EXPECT_EQ(Player()->UserGem, 10);
}

TEST_F(ClubPanelsTest, ATypedClubNameShowsAsItStandsBracketsAndAll)
{
    ASSERT_TRUE(Show<ClubCreatePanelViewModel>({}));
    Tap("BtnEditName");
    // Pieces such as [b] and [-] are codes that a label could take for formatting. Both the field
    // and the label must show them as plain characters.
    Type("[b]Rosa[/b] <i>[-]");
    // The name reaches the label only when Return enters it.
    Play("key Return\nrun 0.3");
    EXPECT_EQ(TextOf("Input"), "[b]Rosa[/b] <i>[-]");
    EXPECT_EQ(TextOf("ClubName"), "[b]Rosa[/b] <i>[-]") << "the player's text is no markup of ours";
    Shot("club-create-brackets");
}

TEST(ClubCreateName, IsTheDateWrittenInPairsOfHexadecimal)
{
    // The digits are taken two at a time and each pair is written in hexadecimal: 21 gives 15 and
    // 23 gives 17. A pair below 16 has no leading zero, so 2105 gives 15 and 5.
    EXPECT_EQ(ClubCreatePanelViewModel::ConvertStringToHex("2123"), "1517");
    EXPECT_EQ(ClubCreatePanelViewModel::ConvertStringToHex("2105"), "155");
    // 2030 + 5 + 17 + 9 + 30 + 15 = 2106
    EXPECT_EQ(ClubCreatePanelViewModel::ProposedName("player", DateTime(2030, 5, 17, 9, 30, 15)),
              "Fashion Club pla156");
    EXPECT_EQ(ClubCreatePanelViewModel::ProposedName("ab", DateTime(2030, 5, 17, 9, 30, 15)), "Fashion Club ab156");
    // 30 05 17 09 05 00, and a year of another century keeps its last two digits.
    EXPECT_EQ(ClubCreatePanelViewModel::ConvertDateTimegToHex(DateTime(2030, 5, 17, 9, 5, 0)), "1E511950");
    EXPECT_EQ(ClubCreatePanelViewModel::ConvertDateTimegToHex(DateTime(2101, 12, 31, 23, 59, 58)), "1C1F173B3A");
}

TEST_F(ClubPanelsTest, TheOwnClubShowsItsMembersAndRequestsAndTheLeaderActsOnThem)
{
    const auto club = Club("101", "Velvet");
    // The limit leaves one free place beside the two members, which is what the two requests
    // further down compete for.
    club->ClubMaxMember = "3";
    Clubs->MyClubInfo = club;
    DynamoDBService::MyUserProfile()->club_position = "Leader";
    DynamoDBService::MyUserProfile()->status_message =
        "Pastels all week, linen on Sundays and never a colour that shouts across the street";
    const auto rosa = ::Player("u2", "Rosa");
    rosa->vip_level = "1";
    Clubs->MyClubMemberList = {DynamoDBService::MyUserProfile(), rosa};
    Clubs->MyClubRequestList = {::Player("u3", "Mina"), ::Player("u4", "Lou")};
    UseAgreeingClubs();
    const auto panel = Show<ClubInfoPanelViewModel>({});
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS);
    EXPECT_EQ(TextOf("ClubMember"), "2/3");
    EXPECT_EQ(TextOf("ClubId"), "Club ID:101");
    EXPECT_TRUE(IsVisible("BtnLeaderEdit"));
    EXPECT_FALSE(IsVisible("BtnJoin")) << "the own club";
    // The status is cut only after the labels have been laid out, which takes frames.
    RunFrames(2);
    // The full status has 83 characters, so a length below 80 with the dots at its end proves the
    // cut.
    EXPECT_THAT(TextOf("StatusMessage"), testing::AllOf(testing::StartsWith("Pastels all week"),
                                                        testing::EndsWith("..."), testing::SizeIs(testing::Lt(80))))
        << "a long status is cut";
    Shot("club-info");

    // The leader's menu on a member: handing over the leadership is told and ends the wait.
    const auto member = panel->ClubMemberList.Get()->operator[](1);
    // The point is a fixed place on the screen, the edit button in Rosa's row. If the layout
    // moves, this tap misses, and the check of the target profile on the next line shows it.
    Play("tap 987,440\nrun 0.3");
    EXPECT_EQ(panel->TargetEditProfile.Get(), member);
    EXPECT_TRUE(IsVisible("BtnMakeLeader"));
    EXPECT_NEAR(Scene::Find("OptionEnabler")->GetTransform()->Position().Y, member->EditButtonPosition.Y, 0.5f)
        << "the menu stands at the pressed row";
    Shot("club-info-options");
    panel->MakeLeaderCommand.Execute();
    RunFrames(3);
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS);
    EXPECT_EQ(TakeAlert(), "Rosa become the new leader of Velvet!");
    // Handing over makes the player an ordinary member. The position is set back by hand next,
    // because the rest of the test acts as the leader.
    EXPECT_EQ(DynamoDBService::MyUserProfile()->club_position, "Member");
    DynamoDBService::MyUserProfile()->club_position = "Leader";

    // Removing a member ends the wait it began, whatever the answer.
    panel->ClubMemberList.Get()->operator[](1)->KickCommand.Execute();
    // Read right after the command: the service has already answered inside it, so a state still
    // loading here would mean that the answer did not end the wait.
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS);

    // Requests: the first fills the club to its limit of three, which then takes nobody more.
    Tap("REQUEST");
    EXPECT_EQ(panel->ClubInfoTab.Get(), ClubInfoTab::REQUEST);
    EXPECT_TRUE(Game->SelectClubRequest) << "the tab is kept for the next opening";
    const auto mina = panel->ClubRequestList.Get()->operator[](0);
    const auto lou = panel->ClubRequestList.Get()->operator[](1);
    // The helper gave Mina the title Stylist, so it is the panel that has emptied it.
    EXPECT_EQ(mina->Profile->club_title, "") << "a request has no title yet";
    // Acceptance goes by this stored count. From 2 of 3, taking Mina makes it 3, and Lou then
    // finds the club full. The count is text, like the limit.
    club->ClubMember = "2";
    mina->AcceptClickedCommand.Execute();
    RunFrames(2);
    EXPECT_TRUE(mina->Removed);
    EXPECT_EQ(club->ClubMember, "3");
    EXPECT_EQ(panel->RequestCount(), 1);
    lou->AcceptClickedCommand.Execute();
    EXPECT_EQ(TakeAlert(), "Club is full");
    // A full club leaves the request in place, so it can still be denied, as the next step does.
    EXPECT_FALSE(lou->Removed);
    lou->DenyClickedCommand.Execute();
    EXPECT_EQ(panel->RequestCount(), 0);
    EXPECT_EQ(TextOf("ListLabel"), " No current request");
    // The whole log in order: the handover, the removal as a leave, and Mina's acceptance as a
    // join. Lou appears nowhere, since the full club stopped the acceptance before it reached the
    // server.
    EXPECT_EQ(Clubs->Calls, (std::vector<std::string>{"leader u2", "leave u2", "join u3"}));
}

// A club takes as many requests as players ask: the list scrolls within its frame, so the last one can be answered.
TEST_F(ClubPanelsTest, EveryJoinRequestScrollsIntoTheListAndCanBeAnswered)
{
    Clubs->MyClubInfo = Club("", "Velvet");
    DynamoDBService::MyUserProfile()->club_position = "Leader";
    Clubs->MyClubMemberList = {DynamoDBService::MyUserProfile()};
    std::vector<Ptr<UserProfile>> requests;
    // Eight rows are more than the frame holds, so the last one starts out of reach.
    for (int i = 1; i <= 8; ++i)
        requests.push_back(::Player(fmt::format("u{}", i), fmt::format("Asker{}", i)));
    Clubs->MyClubRequestList = requests;
    UseAgreeingClubs();
    ASSERT_TRUE(Show<ClubInfoPanelViewModel>({}));
    Tap("REQUEST");
    Play("run 0.5");
    EXPECT_TRUE(CanTap("BtnAccept@Asker1"));
    EXPECT_FALSE(CanTap("BtnAccept@Asker8")) << "below the end of the list";
    // Each drag moves the pointer by 300, and the half second after it lets the list come to rest
    // before the next touch.
    Play("drag 640,600 640,300\nrun 0.5\ndrag 640,600 640,300\nrun 0.5");
    EXPECT_TRUE(CanTap("BtnAccept@Asker8"));
    EXPECT_FALSE(CanTap("BtnAccept@Asker1")) << "scrolled out of the list, not over the panel";
}

// A level above the game's table is shown as its top level; one that is no number shows nothing.
TEST_F(ClubPanelsTest, AMembersVipLevelShowsFromTheFirstAndAboveTheTableAsTheTop)
{
    // Asking for a level far above the table returns its highest row, and the last case below
    // builds on that. The check that this level is above 1 keeps that case apart from the first.
    const auto top = Data->GetVIPLevelConfig(99);
    ASSERT_TRUE(top && top->VipLevel > 1) << "the game data has VIP levels";
    // Each case gives the level as the profile holds it, whether the mark shows, and its text. The
    // names are those that SetUp writes into the table, since the minimal data has none.
    const std::tuple<std::string, bool, std::string> levels[] = {
        {"1", true, Data->GetVIPLevelConfig(1)->DisplayName},
        {"0", false, ""},
        {"gold", false, ""},
        {std::to_string(top->VipLevel + 1), true, top->DisplayName}};
    for (const auto& [level, shown, name] : levels) {
        const auto profile = ::Player("u2", "Rosa");
        profile->vip_level = level;
        Clubs->MyClubMemberList = {profile};
        UseAgreeingClubs();
        const auto panel = Show<ClubInfoPanelViewModel>({});
        ASSERT_TRUE(panel);
        EXPECT_EQ(IsVisible("VIPContainer"), shown) << level;
        // The text is compared only where the mark shows; a hidden mark has no name to check.
        if (shown)
            EXPECT_EQ(TextOf("VIPContainer"), name) << level;
        Tap("BtnClose");
        Settle();
    }
}

TEST_F(ClubPanelsTest, LeavingTheClubThatTheServerKeepsIsToldAfterThePanelCloses)
{
    // The game's own service answers here and refuses to let the player go. The panel closes all
    // the same, so the alert is the only sign of the refusal.
    const auto panel = Show<ClubInfoPanelViewModel>({});
    ASSERT_TRUE(panel);
    EXPECT_TRUE(IsVisible("BtnMemberOptionClub")) << "a member who does not lead";
    Tap("BtnMemberOptionClub");
    Tap("BtnLeaveClub");
    Settle();
    EXPECT_EQ(TakeAlert(), "Please Check Internet Connection");
    EXPECT_FALSE(IsVisible("ClubName"));
}

TEST_F(ClubPanelsTest, TheLeaderRenamesTheClubAndDismissingARefusedClubIsTold)
{
    Clubs->MyClubInfo = Club("c1", "Velvet");
    // With one member the leader is alone in the club, the condition for the dismissal button
    // checked below.
    Clubs->MyClubInfo->ClubMember = "1";
    UseAgreeingClubs();
    // The panel hands over its result when it closes, long after Show has returned. The callback
    // therefore shares ownership of the value instead of pointing into this function's frame.
    Ptr<Value> result = New<Value>();
    auto panel =
        Show<ClubInfoEditViewModel>({.PreviousState = "clubinfo"}, [result](const Value& value) { *result = value; });
    ASSERT_TRUE(panel);
    EXPECT_EQ(TextOf("ClubName"), "Velvet");
    EXPECT_TRUE(IsVisible("OptionBtn")) << "the only member may dismiss the club";
    Shot("club-edit");
    // Opening the dismissal while the name is open for typing, then closing the name, closes the dismissal too.
    Tap("EditNameBtn");
    Tap("OptionBtn");
    ASSERT_TRUE(IsVisible("LeaveBtn"));
    Tap("EditNameBtn");
    Settle();
    EXPECT_FALSE(IsVisible("LeaveBtn"));
    // Going from the description to the name leaves the name open, its switch on, and the description shut.
    Tap("EditDescriptionBtn");
    Tap("EditNameBtn");
    Settle();
    EXPECT_TRUE(IsLit("EditNameBtn"));
    EXPECT_FALSE(IsLit("EditDescriptionBtn"));
    EXPECT_TRUE(IsVisible("NameInput"));
    EXPECT_FALSE(IsVisible("DescriptionInput"));
    Shot("club-edit-name");
    Tap("EditNameBtn");
    Settle();
    EXPECT_FALSE(IsVisible("NameInput")) << "a second tap shuts it";

    // Spaces at both ends are dropped before comparing, so this is the name the club already has,
    // and the next one is empty.
    panel->UpdateClubNameCommand.Execute(std::string("  Velvet  "));
    panel->UpdateClubNameCommand.Execute(std::string("   "));
    EXPECT_TRUE(Clubs->Calls.empty()) << "the same name, and none, send nothing";
    panel->UpdateClubNameCommand.Execute(std::string("The Velvet Rose Club1"));
    EXPECT_EQ(TakeAlert(), "Max 20 characters (now 21)");
    panel->UpdateClubNameCommand.Execute(std::string("Rose\U0001F600 Club"));
    panel->UpdateClubDescriptionCommand.Execute(std::string(""));
    RunFrames(2);
    // The emoji is dropped from the name, and the update carries the club's present description
    // along. The update of the description goes out with an empty name, and an empty description
    // is sent as the word none.
    EXPECT_EQ(Clubs->Calls, (std::vector<std::string>{"update Rose Club|Looks for every season", "update |none"}));
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS);

    Tap("BackBtn");
    Settle();
    // The closing panel reports its own name to whoever opened it, and the club's info is queued
    // next because the editor came from there.
    EXPECT_EQ(result->To<std::string>(), "ClubInfoEdit");
    EXPECT_TRUE(Game->QueuePopupService->IsPopupStateAtTop(QueuePopupState::ClubInfo));

    // The game's club server keeps the club: the leader hears so.
    ClubService::Factory = nullptr;
    panel = Show<ClubInfoEditViewModel>({});
    ASSERT_TRUE(panel);
    panel->LeaveCommand.Execute();
    Settle();
    EXPECT_EQ(TakeAlert(), "Please Check Internet Connection");
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS);
}

// The back key goes back as a panel's back button does wherever the panel shows one, and closes it as its cross does
// where it shows none: from the creation to the search, from the editor to its club.
TEST_F(ClubPanelsTest, TheBackKeyGoesBackWhereAPanelShowsTheWay)
{
    Clubs->MyClubInfo = Club("c1", "Velvet");
    Clubs->MyClubInfo->ClubMember = "1";
    UseAgreeingClubs();
    // Next is the popup that should stand on top after the back key; without a value the queue
    // must be empty.
    struct Case {
        std::string Panel, From;
        std::optional<QueuePopupState> Next;
    } const cases[] = {
        {"create", "ClubFind", QueuePopupState::ClubFind},
        {"create", "", std::nullopt},
        {"info", "ClubFind", QueuePopupState::ClubFind},
        // A club's info that came from no search closes to the profile, as its cross does.
        {"info", "", QueuePopupState::Profile},
        {"edit", "clubinfo", QueuePopupState::ClubInfo},
    };
    for (const auto& [name, from, next] : cases) {
        // A fresh queue for each case, or a popup queued by the case before could satisfy the
        // check.
        Game->QueuePopupService = New<Korrin::Services::QueuePopupService>();
        Ptr<Vessa::Bindwell::ViewModels::BaseViewModel> panel;
        // The editor names its two buttons the other way round, so the names are replaced for it
        // below.
        std::string back = "BtnBack", close = "BtnClose";
        if (name == "create") {
            panel = Show<ClubCreatePanelViewModel>({.FROM = from});
        } else if (name == "info") {
            panel = Show<ClubInfoPanelViewModel>({.PreviousState = from});
        } else {
            panel = Show<ClubInfoEditViewModel>({.PreviousState = from});
            back = "BackBtn", close = "CloseBtn";
        }
        ASSERT_TRUE(panel) << name << " from " << from;
        // The back button shows exactly when the panel was given a place it came from.
        EXPECT_EQ(IsVisible(back), !from.empty()) << name << " from " << from;
        EXPECT_TRUE(panel->DoBack());
        Settle();
        EXPECT_FALSE(IsVisible(close)) << name << " from " << from;
        if (next)
            EXPECT_TRUE(Game->QueuePopupService->IsPopupStateAtTop(*next)) << name << " from " << from;
        else
            EXPECT_EQ(Game->QueuePopupService->QueueCount(), 0) << name << " from " << from;
    }
}

// The icon editor's back step leads to the club's editor only when it came from there; its close leaves no club
// selected.
TEST_F(ClubPanelsTest, TheIconEditorGoesBackToTheClubsEditorAndSelectsNoClub)
{
    UseAgreeingClubs();
    // The states are compared as text, so clubinfoedit leads back and ClubInfo does not. The first
    // entry is written as a pair so that the compiler can work out the type of the list.
    for (const auto& [from, back] : {std::pair{"clubinfoedit", true}, {"ClubInfo", false}, {"", false}}) {
        Game->QueuePopupService = New<Korrin::Services::QueuePopupService>();
        // A club is selected beforehand, so an empty id afterwards shows that the editor cleared
        // it.
        Clubs->SelectedClubId = "c1";
        const auto editor = New<ClubIconEditViewModel>();
        // The editor runs without a screen, so the test itself calls Init before the command and
        // Dispose after it.
        editor->Init({.PreviousState = from});
        editor->BackClickedCommand.Execute();
        EXPECT_EQ(Game->QueuePopupService->IsPopupStateAtTop(QueuePopupState::ClubInfoEdit), back) << from;
        EXPECT_EQ(Clubs->SelectedClubId, "") << from;
        editor->Dispose();
    }
}

TEST_F(ClubPanelsTest, TheAdviceOverlayShowsTheSnapshotInItsShapeAndSendsWhatThePlayerWrote)
{
    const auto view = Game->AskForAdviceViewObject();
    ASSERT_TRUE(view);
    const auto advice = New<AskForAdviceViewModel>();
    // A model that is not enabled keeps the overlay hidden, even though the view already holds it.
    view->SetViewModel(advice);
    RunFrames(1);
    EXPECT_FALSE(IsVisible("SelfContainer"));

    std::vector<std::string> sent;
    advice->OnSendAdvice = [&](const std::string& text) { sent.push_back(text); };
    advice->DefaultText = "Like this boutique?";
    advice->DefaultBtnText = "Share to Velvet";
    advice->Texture = NewThing<Texture2D>(800, 200);
    advice->Enabled = true;
    RunSeconds(0.5);
    EXPECT_EQ(TextOf("Title"), "ASK OPINION");
    EXPECT_EQ(TextOf("SendBtnText"), "Share to Velvet");
    // The picture of 800 by 200 keeps its proportion of four to one.
    EXPECT_EQ(view->Texture->Height(), view->Texture->Width() / 4) << "a wide snapshot makes a low picture";
    Shot("ask-for-advice");

    Tap("NameInput");
    Type("Which rug?");
    Tap("SendBtn");
    // What the player typed is sent in place of the default text, and the model keeps it as the
    // final text.
    EXPECT_EQ(sent, std::vector<std::string>{"Which rug?"});
    EXPECT_EQ(advice->FinalText, "Which rug?");

    int pictureChanges = 0;
    // Watching starts after the picture was set, so the count holds just what the closing does.
    // The returned object is kept in a variable because the watch may depend on it.
    const auto watch = advice->Texture.Watch([&] { ++pictureChanges; });
    Tap("CloseBtn");
    RunFrames(2);
    EXPECT_FALSE(advice->Enabled);
    EXPECT_FALSE(advice->Texture.Get()) << "the picture is let go";
    EXPECT_EQ(pictureChanges, 1) << "and those who watch it hear so";
    advice->Enabled = true;
    EXPECT_FALSE(view->Texture->MainTexture()) << "enabled again without a new snapshot";

    // A tall picture, as a look's is, is shown smaller, and the panel with its title and send button stays on the
    // screen.
    advice->Enabled = false;
    // At full proportion this picture would be five times as high as wide. A height below that
    // shows that it was limited.
    advice->Texture = NewThing<Texture2D>(400, 2000);
    advice->Enabled = true;
    RunSeconds(0.5);
    // The panel is found by climbing two parents up from the picture, so a change in the nesting
    // of the overlay has to be followed here.
    const auto panel = view->Texture->GetTransform()->Parent()->Parent()->GetObject()->GetComponent<Ui::Widget>();
    ASSERT_TRUE(panel);
    EXPECT_LT(view->Texture->Height(), view->Texture->Width() * 5);
    EXPECT_LE(panel->Height(), view->SelfContainer->GetComponent<Ui::Widget>()->Height());
    Shot("ask-for-advice-tall");

    // The edit switch puts the caret before the text's last character, counted as characters.
    advice->DefaultText = "Un caf\u00e9?";
    Tap("EditNameBtn");
    EXPECT_TRUE(view->NameInput->IsFocused());
    // The text has eight characters, so the caret stands at 7. Its é takes two bytes in UTF-8;
    // counting bytes would give 8, behind the question mark.
    EXPECT_EQ(view->NameInput->CaretPosition(), 7);
}

TEST_F(ClubPanelsTest, AClubThatTheServerCreatesIsPaidForOnceTheSocialSetUpHasAnswered)
{
    ScriptedServer server(AnsweringEveryAction(R"({"user_id":"me"})"));
    UseSocialServer(server.Url());
    UseAgreeingClubs();
    // The container gets the same club service that the factory hands out, so the log below covers
    // calls made by either way.
    ServiceContainer::Register<ClubService>(Clubs);
    ServiceContainer::Register<ChatService>(New<ChatService>());
    ServiceContainer::Register<Korrin::Services::FacebookService>(New<Korrin::Services::FacebookService>());

    const auto panel = Show<ClubCreatePanelViewModel>({.FROM = "ClubFind"});
    ASSERT_TRUE(panel);
    EXPECT_TRUE(IsVisible("BtnBack"));
    panel->CreateClubCommand.Execute(std::string(" Velvet Rose "));
    EXPECT_EQ(Player()->UserGem, 10) << "nothing is paid before the set-up answers";
    // The social answer comes from a real HTTP exchange, whose length in frames is not known. The
    // wait therefore goes by the clock and ends when the state changes.
    ASSERT_TRUE(AwaitInRealTime([&] { return panel->LoadStatus.Get() == LoadingStatus::SUCCESS; }));
    // The name keeps the spaces around it, hence the two blanks after create, and the alert below
    // shows it with the same spaces.
    EXPECT_EQ(Clubs->Calls, std::vector<std::string>{"create  Velvet Rose "}) << "sent as typed";
    // The price of 3 is taken from 10 gems, and only once.
    EXPECT_EQ(Player()->UserGem, 7);
    EXPECT_EQ(TakeAlert(), "Your new club  Velvet Rose  has been created");
    EXPECT_FALSE(IsVisible("BtnCreate")) << "the panel has closed";
}

TEST_F(ClubPanelsTest, AClubCreatedWhileTheSocialFeaturesAreOffIsNotPaidForAndTheWaitEnds)
{
    // SetUp leaves the social features off. The club service would say yes here, yet the player is
    // told that the club could not be made and keeps all 10 gems.
    UseAgreeingClubs();
    const auto panel = Show<ClubCreatePanelViewModel>({});
    ASSERT_TRUE(panel);
    panel->CreateClubCommand.Execute(std::string("Velvet Rose"));
    RunFrames(2);
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS);
    EXPECT_EQ(TakeAlert(), "We couldn't create the club Velvet Rose - please try later.");
    EXPECT_EQ(Player()->UserGem, 10);
}

TEST_F(ClubPanelsTest, ATitleThatTheServerRefusesComesBackAndTheWaitEnds)
{
    // Every action gets a failure as its answer, so the new title below is bound to be refused.
    ScriptedServer server(AnsweringEveryAction(R"({"failure":"no"})"));
    UseSocialServer(server.Url());
    Clubs->MyClubMemberList = {::Player("u2", "Rosa")};
    UseAgreeingClubs();
    const auto panel = Show<ClubInfoPanelViewModel>({});
    ASSERT_TRUE(panel);
    const auto row = panel->ClubMemberList.Get()->operator[](0);

    row->EditTitleCommand.Execute(std::string("Stylist"));
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS) << "the same title sends nothing";
    row->EditTitleCommand.Execute(std::string("Head of Shoes and Bags!"));
    EXPECT_EQ(TakeAlert(), "Max 20 characters (now 23)");
    row->EditTitleCommand.Execute(std::string("Muse"));
    // The new title shows at once, before the server has answered, while the panel waits.
    EXPECT_EQ(row->Profile->club_title, "Muse");
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::LOADING);
    ASSERT_TRUE(AwaitInRealTime([&] { return panel->LoadStatus.Get() != LoadingStatus::LOADING; }));
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS);
    // The refusal brings back the title from before the edit, so the row must remember it until
    // the answer arrives.
    EXPECT_EQ(row->Profile->club_title, "Stylist");
}

// The club server keeps no clubs: a club asked for by its id is not found at once, and the panel says so and closes,
// rather than wait on its loading cover for ever.
TEST_F(ClubPanelsTest, AClubThatTheServerCannotFindEndsTheWaitAndClosesThePanel)
{
    const auto panel = Show<ClubInfoPanelViewModel>({.clubId = "c42"});
    ASSERT_TRUE(panel);
    EXPECT_EQ(TakeAlert(), ClubService::FailureText);
    // The list's label is gone, which shows that the panel has closed and not merely that the
    // alert was shown.
    EXPECT_FALSE(IsVisible("ListLabel"));
}

// The info panel takes back a request noted twice before it redraws the club, and ends its wait though the server
// refuses the withdrawal.
TEST_F(ClubPanelsTest, TheInfoPanelWithdrawsARequestNotedTwiceBeforeItRedraws)
{
    // The model is used without a view, so the watcher below is what stands for the redraw.
    const auto panel = New<ClubInfoPanelViewModel>();
    panel->ClubInfo = Club("c9", "Club 9");
    auto& requests = DynamoDBService::MyUserProfile()->request_club_ids;
    requests = {"c9", "c9", "c9"};
    std::vector<std::vector<std::string>> drawn;
    // Each change of the club stores a copy of the requests as they are at that moment, so the
    // order of withdrawing and redrawing becomes visible.
    const auto watch = panel->ClubInfo.Watch([&] { drawn.push_back(requests); });
    panel->RequestingClickedCommand.Execute();
    // Two of the three notes are gone by the time of the redraw, and there is exactly one redraw.
    // Redrawing first would have stored all three, and the panel would still show the request as
    // it was.
    EXPECT_EQ(drawn, std::vector<std::vector<std::string>>{{"c9"}});
    RunFrames(2);
    EXPECT_FALSE(panel->IsPending);
    EXPECT_EQ(requests, std::vector<std::string>{"c9"});
}
