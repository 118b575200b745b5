/*
 * Exercises the club chat service by sending messages through it and reading their JSON back as
 * another device would. The fixture gives the service a current club and sets the process-wide own
 * profile, which the sending and like tests use. Published JSON goes either into a new ChatInfo or
 * into OnClubMessageReceived, which finds the handlers by channel name. The last test stands apart
 * and checks the age text of a chat row.
 */
#include "features/clubs/ChatInfo.h"
#include "features/clubs/ChatService.h"
#include "features/clubs/ClubInfo.h"
#include "features/clubs/ClubService.h"
#include "features/clubs/chat/ChatElementViewModel.h"
#include "foundation/config/ApplicationDetails.h"
#include "runtime/ScopeExit.h"
#include "runtime/formats/Json.h"
#include "runtime/time/Clock.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "support/game/FoundationTest.h"

#include <cmath>
#include <gmock/gmock.h>

namespace {

/// A chat service whose current club is club 12.
class ChatTest : public FoundationTest {
protected:
    void SetUp() override
    {
        FoundationTest::SetUp();
        // The details are added only when the current skin has none, so an entry that is already
        // there stays in force and keeps its own code.
        if (!Vessa::ApplicationDetails::Has(Vessa::ApplicationDetails::CurrentSkin))
            Vessa::ApplicationDetails::Add(Vessa::ApplicationDetails::CurrentSkin, Details);
        Details->AppCode = "qx";
        Club = New<ClubService>();
        Club->MyClubInfo->ClubId = "12";
        Chat = New<ChatService>(Club);
        const auto own = New<UserProfile>();
        own->user_id = "me";
        own->user_display_name = "Mira";
        own->user_level = "7";
        DynamoDBService::MyUserProfile() = own;
    }

    // Reads the code from the details in force rather than repeating the one set above, so the
    // expected channel names follow whichever entry the skin has.
    static std::string Code()
    {
        const auto details = Vessa::ApplicationDetails::CurrentDetails();
        return details ? details->AppCode : std::string();
    }

    /// A message as another device would have sent it, read back here.
    static ChatInfo Received(const ChatInfo& sent) { return ChatInfo(std::string_view(sent.JsonData())); }

    Ptr<ClubService> Club;
    Ptr<ChatService> Chat;
};

TEST_F(ChatTest, ChannelsAreNamedByTheApplicationAndTheClub)
{
    // With the code qx, club 34 has the channel qx_34.
    EXPECT_EQ(Chat->ClubChannelName("34"), Code() + "_34");
    EXPECT_EQ(Chat->ClubChannelName(Code() + "_34"), Code() + "_34") << "a channel name stays as it is";
    EXPECT_EQ(Chat->ClubChannelName(""), Code() + "_12") << "the current club";
    const auto message = Chat->SendMessage(DynamoDBService::MyUserProfile(), "hi");
    EXPECT_EQ(message->ClubId(), "12");
    // The id of a message begins with the club's id and then the sender's: 12 and me give 12me.
    EXPECT_THAT(message->MessageId, testing::StartsWith("12me"));
}

// The own profile is the run's: the next launch in the process, which may be another player's, starts with a blank one
// and sends nothing of the last player's.
TEST_F(ChatTest, TheOwnProfileIsNotCarriedIntoTheNextLaunch)
{
    Relaunch();
    EXPECT_EQ(DynamoDBService::MyUserProfile()->user_id, New<UserProfile>()->user_id);
    EXPECT_EQ(DynamoDBService::MyUserProfile()->user_display_name, New<UserProfile>()->user_display_name);
}

// What is typed travels percent-encoded once and is read back as typed; a typed escape stays an escape.
TEST_F(ChatTest, AMessageSurvivesTheTripAsItWasTyped)
{
    // Encoded once, %41 travels as %2541, and one decoding gives %41 back; a second would turn it
    // into A. The lone percent sign, the emoji, the quotes and the empty text must come back
    // unchanged too.
    for (const std::string typed : {"a b", "%41", "50% off!", "🌸 ok", "\"quoted\" & <b>", ""}) {
        const auto sent = Chat->SendMessage(DynamoDBService::MyUserProfile(), typed);
        EXPECT_EQ(sent->Message.find(' '), std::string::npos) << typed;
        const ChatInfo read = Received(*sent);
        EXPECT_EQ(read.Message, typed);
        EXPECT_EQ(read.MessageType, ChatType::CHAT_MESSAGE);
        EXPECT_EQ(read.Name, "Mira");
        EXPECT_EQ(read.UserLevel, "7");
        EXPECT_TRUE(read.CanLike);
        EXPECT_EQ(read.Channel, Code() + "_12");
    }
}

TEST_F(ChatTest, ReadingFillsTheDefaultsOfWhatIsMissing)
{
    const ChatInfo likes(Json::Table({{"MessageType", "LIKE_MESSAGE"}, {"LikeList", "none"}}));
    EXPECT_EQ(likes.LikeCount(), 0);
    EXPECT_FALSE(likes.CanLike) << "a missing flag is false, though a new message can be liked";
    EXPECT_FALSE(likes.IsLeader);
    EXPECT_EQ(likes.Date, DateTime()) << "no date read";

    // The empty piece is dropped and the word none is cut out even where it is joined to an id, so
    // the four pieces leave ab, cd and me. The own id among them makes the message liked.
    const ChatInfo ids(Json::Table({{"MessageType", "8"}, {"LikeList", "ab,,nonecd,me"}, {"ZoomLevel", "x"}}));
    EXPECT_THAT(ids.LikeList, testing::ElementsAre("ab", "cd", "me"));
    EXPECT_TRUE(ids.IsLiked());
    EXPECT_EQ(ids.ZoomLevel, 0);
    EXPECT_EQ(ids.MessageType, ChatType::LIKE_MESSAGE) << "a number names the kind too";

    EXPECT_EQ(ChatInfo(std::string_view("not json")).MessageType, ChatType::NONE);
    EXPECT_EQ(ChatInfo(std::string_view("{}")).Message, "{}") << "an empty table leaves its text";
    const ChatInfo unknown(std::string_view(R"({"MessageType":"POLL","Message":"x"})"));
    EXPECT_EQ(unknown.MessageType, ChatType::NONE);
    EXPECT_EQ(unknown.Message, "") << "nothing is read of a kind this game does not know";

    ChatInfo dated;
    dated.MessageType = ChatType::CHAT_MESSAGE;
    dated.Date = DateTime(2030, 5, 17, 21, 4, 5);
    EXPECT_EQ(Received(dated).Date, dated.Date);
}

// A message's date is its time of publishing in UTC, and it travels so, whatever zone the sender's clock is in.
TEST_F(ChatTest, TheDateTravelsAsTheUtcTimeOfPublishing)
{
    // The zone outlives the test, so it is put back on leaving, also when an assertion ends the
    // test early.
    const ScopeExit anyZone([] { Clock::SetZone({}); });
    for (const double hours : {0.0, 2.0, -5.5}) {
        SCOPED_TRACE(hours);
        Clock::SetZone(TimeSpan::FromHours(hours));
        const auto notice = New<ChatInfo>();
        notice->MessageType = ChatType::UPDATE_CLUB;
        // Publishing stamps the date on the notice itself, so the JSON and the object can be
        // compared afterwards.
        const Json sent = Json::Parse(Chat->PublishSingleMsg("12", notice));
        EXPECT_EQ(sent["Date"].ToString(), notice->Date.ToString());
        // The clock's UTC, not its local time, nor the UTC shifted once more by the zone.
        EXPECT_LT(std::abs((DateTime::Parse(sent["Date"].ToString()) - Clock::UtcNow()).TotalSeconds()), 60);

        ChatInfo dated;
        dated.MessageType = ChatType::CHAT_MESSAGE;
        dated.Date = DateTime(2030, 5, 17, 21, 4, 5);
        EXPECT_EQ(Received(dated).Date, dated.Date);
    }
}

TEST_F(ChatTest, MembershipMessagesNameThePlayer)
{
    const auto profile = New<UserProfile>();
    profile->user_id = "u2";
    profile->user_display_name = "Lea";
    EXPECT_EQ(Received(*Chat->SendJoinClub(profile)).Message, "Lea has joined.  Welcome!");
    EXPECT_EQ(Received(*Chat->SendLeaveClub(profile)).Message, "Lea has left the club");
    const ChatInfo leader = Received(*Chat->SendChangeLeader(profile));
    EXPECT_EQ(leader.Message, "Lea become the new leader!");
    EXPECT_EQ(leader.Name, "Lea");
    EXPECT_FALSE(leader.CanLike);
    // Without a profile there is nobody to name, and no message comes back.
    EXPECT_FALSE(Chat->SendJoinClub(nullptr));

    int noConnection = 0;
    Chat->NoConnectionCallBack = [&] { ++noConnection; };
    Chat->SendUpdateClubInfo();
    EXPECT_EQ(noConnection, 1) << "nothing is sent, and the service says so";
}

TEST_F(ChatTest, EachChannelKeepsItsLastHandler)
{
    std::vector<std::string> heard;
    // The second subscription replaces the first, so "first" must not be heard. Subscribing takes
    // the bare club id, while OnJoinClub is keyed by the full channel name.
    Chat->SubscribeChannel("34", [&](const Ptr<ChatInfo>&) { heard.push_back("first"); });
    Chat->SubscribeChannel("34", [&](const Ptr<ChatInfo>& message) { heard.push_back(message->Message); });
    Chat->OnJoinClub[Code() + "_34"] = [&](const Ptr<ChatInfo>&) { heard.push_back("joined"); };
    const auto profile = New<UserProfile>();
    profile->user_display_name = "Lea";
    // The channel's message handler runs before the join handler, which fixes the order in the
    // list. The message on channel 99 finds no handler and adds nothing.
    Chat->OnClubMessageReceived(Code() + "_34", Chat->SendJoinClub(profile)->JsonData());
    Chat->OnClubMessageReceived(Code() + "_99", Chat->SendJoinClub(profile)->JsonData());
    EXPECT_THAT(heard, testing::ElementsAre("Lea has joined.  Welcome!", "joined"));

    // A handler may unsubscribe every channel while it runs.
    Chat->SubscribeChannel("34", [&](const Ptr<ChatInfo>&) { Chat->UnSubscribeAllChannel(); });
    // The handler removes its own entry from OnMessageCallBack while it is being called, so
    // delivery must not rely on that entry afterwards.
    Chat->OnClubMessageReceived(Code() + "_34", "{\"MessageType\":\"CHAT_MESSAGE\"}");
    EXPECT_TRUE(Chat->OnMessageCallBack.empty());
    EXPECT_FALSE(Chat->IsConnected);
}

TEST_F(ChatTest, AnUnsubscribeTakesBackOneConfirmation)
{
    // Confirmations are kept in order, duplicates included: a, b, a loses its first a and leaves
    // b, a.
    Chat->ortc_OnSubscribed("a");
    Chat->ortc_OnSubscribed("b");
    Chat->ortc_OnSubscribed("a");
    Chat->ortc_OnUnsubscribed("a");
    EXPECT_THAT(Chat->SubscribedChannels, testing::ElementsAre("b", "a"));
}

TEST(ChatRowAge, SaysHowLongAgoInItsLargestUnit)
{
    // Units are cut down, not rounded: 45 days make 1 month, 60 make 2, and 90 minutes make 1
    // hour. Less than a minute, a time in the future and 10001 days give no text.
    const std::pair<TimeSpan, const char*> ages[] = {
        {TimeSpan::FromDays(45), "1 month ago"},   {TimeSpan::FromDays(60), "2 months ago"},
        {TimeSpan::FromDays(1), "1 day ago"},      {TimeSpan::FromDays(3), "3 days ago"},
        {TimeSpan::FromMinutes(90), "1 hour ago"}, {TimeSpan::FromMinutes(2), "2 minutes ago"},
        {TimeSpan::FromSeconds(59), ""},           {TimeSpan::FromDays(10001), ""},
        {TimeSpan::FromMinutes(-30), ""},
    };
    for (const auto& [age, text] : ages)
        EXPECT_EQ(ChatElementViewModel::AgeText(age), text) << age.TotalSeconds();
}

}
