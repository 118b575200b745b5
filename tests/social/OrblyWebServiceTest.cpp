/*
 * Checks what the social layer's service models declare and what they really send. The first tests
 * build requests without sending them and compare the arguments by name and by place. The fixture
 * tests then run announcements and friend notices against a local or scripted server and decode
 * what arrived there. The rest covers ranking lines, the lifetime of the retry setting and a
 * comparison of times.
 */
#include "social/orbly/OrblyWebService.h"
#include "backend/Server.h"
#include "engine/RealTimeHold.h"
#include "net/HttpRequestControl.h"
#include "net/ScriptedServer.h"
#include "net/WWWTranscoder.h"
#include "runtime/formats/Encodings.h"
#include "runtime/text/Strings.h"
#include "social/SocialWebService.h"
#include "social/loopevent/RankingInfo.h"
#include "social/orbly/AnnouncementSystem.h"
#include "social/orbly/GlobalData.h"
#include "social/orbly/Notification.h"
#include "support/game/FoundationTest.h"

#include <gmock/gmock.h>

using namespace Vessa::WebService::Orbly;
using Vessa::Orbly::Announcement::AnnouncementData;
using Vessa::Orbly::Announcement::AnnouncementSystem;
using Vessa::Orbly::LoopEvent::RankingInfo;

namespace {

TEST(OrblyWebServiceTest, EachModelDeclaresItsActionsAndTheirArgumentsInOrder)
{
    struct Case {
        // A factory and not a model, so that one table can hold every model type behind the common
        // base and each case starts with a new one.
        std::function<Ptr<OrblyWebService>()> Make;
        const char* Name;
        const char* Action;
        // The order matters as much as the names, since arguments travel as a bare list.
        std::vector<std::string> Arguments;
    };
    const Case cases[] = {
        {[] { return New<FriendRequestWebService>(); },
         "Vessa_Orbly_OrblyNotification_MakeFriendManager",
         "actionConfirmFriendRequest",
         {"request_from_id", "request_to_id"}},
        {[] { return New<OrblyAuthWebService>(); },
         "Vessa_Orbly_OrblyAuth",
         "actionRegisterUserByFacebook",
         {"device_unique_id", "facebook_id", "facebook_name", "facebook_email"}},
        {[] { return New<OrblyDeviceLoginWebService>(); },
         "Vessa_Orbly_DeviceLoginStatistics",
         "actionCountAny",
         {"platform", "app", "category", "orb_ly_user_id", "deviceId", "parm"}},
        // Nothing after the colon still declares one argument, without a name.
        {[] { return New<OrblyUsersWebService>(); }, "Vessa_Orbly_Users", "findUsers", {""}},
        {[] { return New<OrblyFriendSystemWebService>(); },
         "Vessa_Orbly_OrblyFriendSystem",
         "actionAddFriend",
         {"userA_id", "userB_id"}},
        {[] { return New<OrblyMentorshipSystemWebService>(); },
         "Vessa_Orbly_OrblyMentorship",
         "actionAddFriend",
         {"user_id", "user_input"}},
        {[] { return New<OrblyProgressSyncWebService>(); },
         "Vessa_Orbly_OrblyProgressSync",
         "actionUpdateProgress",
         {"user_id", "app", "source_path"}},
        {[] { return New<EventUpdateNotificationWebService>(); },
         "Vessa_Orbly_OrblyNotification_EventUpdateNotificationManager",
         "actionDeleteRecord",
         {"orbly_user_id", "orbly_notification_id", "date"}},
        {[] { return New<AnnouncementSystemWebService>(); },
         "Vessa_Orbly_AnnouncementSystem",
         "actionGetAnnouncement",
         {"version", "appId", "platform", "maxAnnouncementId"}},
    };
    for (const Case& test : cases) {
        const auto model = test.Make();
        EXPECT_EQ(model->Name(), test.Name);
        // The result is a pointer, so it is asserted before the comparison below reads through it.
        const auto* arguments = model->GetActionArguments(test.Action);
        ASSERT_TRUE(arguments) << test.Action;
        EXPECT_EQ(*arguments, test.Arguments) << test.Name;
    }
    EXPECT_EQ(OrblyMentorshipSystemWebService().Header(),
              (std::vector<std::string>{"mentorship_id", "mentor_id", "mentor_id", "status"}));

    FriendRequestWebService friends;
    const auto request = friends.ActionDelete(7, 42, nullptr);
    EXPECT_EQ(request->ActionName(), "actionDelete");
    EXPECT_EQ(request->GetParamValue("request_to_id"), Json(7));
    EXPECT_EQ(request->GetParamValue("orbly_notification_id"), Json(42));
    // A second call hands back the same object, so whoever keeps a request from an earlier call
    // shares it with the later one. That is why the values of the first call are checked before
    // this line.
    EXPECT_EQ(friends.ActionDelete(8, 43, nullptr), request) << "one request per action of a model";
    // The table lists the receiver, 3, before the sender, 5, but the action declares the sender
    // first, so the list reads 5, 3.
    const auto confirmed = friends.ActionConfirmFriendRequest(
        FriendRequestWebService::Conditions{Json::Table({{"request_to_id", 3}, {"request_from_id", 5}})}, nullptr);
    EXPECT_EQ(confirmed->GetArguments().Serialize(), "[5,3]") << "the table's values go in their declared places";

    // Only the "find" action of the notices is paged.
    EventUpdateNotificationWebService notices;
    EXPECT_TRUE(notices.FindEvents(9, "2030-05-15", {})->GetRequestParameters().Contains("page"));
    // The date comes first in the table and last in the list, again by declared place.
    const auto deleted =
        notices.ActionDeleteRecord(EventUpdateNotificationWebService::Conditions{Json::Table(
                                       {{"date", "2030-05-15"}, {"orbly_notification_id", 4}, {"orbly_user_id", 9}})},
                                   nullptr);
    EXPECT_EQ(deleted->GetArguments().Serialize(), R"([9,4,"2030-05-15"])");
    EXPECT_FALSE(deleted->GetRequestParameters().Contains("page"));
    EXPECT_FALSE(notices.ActionAdd(9, "Sale", "Half off", "qoxa", "a", "b", "event", nullptr)
                     ->GetRequestParameters()
                     .Contains("page"));
    // The model is a temporary that lives to the end of this expression, so the request is built
    // and serialised within it.
    EXPECT_EQ(AnnouncementSystemWebService()
                  .ActionGetAnnouncement("1.0", "qoxa", "Desktop", 15, nullptr)
                  ->GetArguments()
                  .Serialize(),
              R"(["1.0","qoxa","Desktop",15])");
}

// A typed builder sends each argument in its declared place, a flag and a count as such; the table form names them,
// and both give the facade's one request for the action.
TEST(OrblyWebServiceTest, TheBuildersSendTheirArgumentsInTheirDeclaredPlaces)
{
    using Vessa::WebService::Social::SocialWebService;
    SocialWebService social;
    // The flag must arrive as a JSON true and not as a quoted text, unlike the version beside it.
    const auto leave = social.ActionLeaveClub("qoxa", "u1", "c1", "member", true, "android", "1.0", {});
    EXPECT_EQ(leave->GetArguments().Serialize(), R"(["qoxa","u1","c1","member",true,"android","1.0"])");
    const auto search = social.ActionSearchClub("qoxa", "Rose", 5, "", "android", "1.0", {});
    // The table names two arguments only. Because the request is shared with the call above, the
    // others keep what that call set: the app, the empty text, the platform and the version.
    // "Rose" and 5 are replaced by "Lily" and 8.
    const auto again =
        social.ActionSearchClub(SocialWebService::Conditions{Json::Table({{"clubName", "Lily"}, {"limit", 8}})}, {});
    EXPECT_EQ(again, search);
    EXPECT_EQ(again->GetArguments().Serialize(), R"(["qoxa","Lily",8,"","android","1.0"])");
    // The table is itself the single argument here, so it arrives as an object inside the list and
    // its key is not spread over places.
    EXPECT_EQ(social.ActionGetChatRoomHistory_1(Json::Table({{"clubId", "c1"}}), {})->GetArguments().Serialize(),
              R"([{"clubId":"c1"}])");

    CrossPromoQuestSystemWebService quests;
    // The number 0 and the text "0" stand side by side and must keep their types.
    EXPECT_EQ(quests.ActionFinishEvent("d", 1, "qoxa", 4, 9, 0, "0", {})->GetArguments().Serialize(),
              R"(["d",1,"qoxa",4,9,0,"0"])");
    EXPECT_EQ(OrblyMentorshipSystemWebService().ActionAddFriend("u1", "Mira", {})->GetArguments().Serialize(),
              R"(["u1","Mira"])");
    // The one nameless argument has no value but still takes up its place, hence a list with a
    // null and not an empty list.
    EXPECT_EQ(OrblyUsersWebService().FindUsers({})->GetArguments().Serialize(), "[null]")
        << "declared with nothing after its colon";
}

TEST(OrblyWebServiceTest, ARankingLineReadsWhatItCan)
{
    // Keys that are absent fall back to an empty text or to 0, so a short line is no error.
    const RankingInfo partial(Json::Parse(R"({"user_id": "u1", "rank": "3"})"));
    EXPECT_EQ(partial.UserId(), "u1");
    EXPECT_EQ(partial.UserName(), "");
    EXPECT_EQ(partial.Rank(), 3);
    EXPECT_EQ(partial.Win(), 0);

    // A wrong type is treated by field: a name that is a number becomes none, while a number field
    // of the wrong type fails, as the loop below shows.
    const RankingInfo odd(Json::Parse(R"({"user_name": 12, "rank_score": "7"})"));
    EXPECT_FALSE(odd.UserName()) << "a name that is no text";
    EXPECT_EQ(odd.RankScore(), 7.0f);
    // A number sent as a JSON number, as null, or as a text that is no decimal number fails the answer.
    for (const char* line : {R"({"win": 5})", R"({"rank": null})", R"({"lost": "many"})", R"({"rank": "3.5"})"})
        EXPECT_ANY_THROW(RankingInfo{Json::Parse(line)}) << line;
}

class AnnouncementTest : public FoundationTest {};

TEST_F(AnnouncementTest, AnAnnouncementKeepsTheHighestIdAndReadsItsJson)
{
    // The two texts are parsed apart: the first gives title and content, the second the close
    // button and the button list. A content that is a number reads as none, and the flag is the
    // text "1".
    const auto first = New<AnnouncementData>(
        5, R"({"title": "Spring", "content": 3})",
        R"({"has_close_button": "1", "button": [{"title": "Go", "link": "https://qoxa.game"}, {"title": 1}]})");
    EXPECT_EQ(AnnouncementData::MaxAnnouncementId(), 5);
    EXPECT_EQ(first->Title(), "Spring");
    EXPECT_FALSE(first->Content());
    EXPECT_TRUE(first->HasCloseButton());
    const auto buttons = first->GetButtonList();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->Link(), "https://qoxa.game");
    // The second button has a number for its title and no link at all, which gives none for the
    // first and an empty text for the second. The faulty entry stays in the list and does not drop
    // out.
    EXPECT_FALSE(buttons[1]->Title());
    EXPECT_EQ(buttons[1]->Link(), "");

    // Neither text is valid JSON, yet the object is built with an empty title and no close button.
    // Its lower id of 2 leaves the shared maximum at 5, since the maximum only rises.
    const auto older = New<AnnouncementData>(2, "not json", "");
    EXPECT_EQ(AnnouncementData::MaxAnnouncementId(), 5);
    EXPECT_EQ(older->Title(), "");
    EXPECT_FALSE(older->HasCloseButton());
}

TEST_F(AnnouncementTest, AServerWithoutAnnouncementsAnswersAFailure)
{
    TemporaryFolder folder;
    LocalBackend::Server backend(0, folder.Path(), folder.Path());
    SetBackend(backend.Url());
    // Empty until the callback has run, which lets the wait below tell no answer yet from an
    // answer of false.
    std::optional<bool> answer;
    // The two results are folded into one, so false means that there was neither success nor data.
    AnnouncementSystem::GetAnnouncement("qoxa", "3.1.0",
                                        [&](bool success, Ptr<AnnouncementData> data) { answer = success || data; });
    EXPECT_TRUE(RunUntil([&] { return answer.has_value(); }, 60));
    EXPECT_EQ(answer, false);
}

TEST_F(AnnouncementTest, TheAnnouncementsAreAskedForUnderThePlatformNameAndroid)
{
    // Every request is refused, since the test only cares about what was asked. The server records
    // a request whatever it answers.
    ScriptedServer server(ScriptedServer::Reply{"HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n"});
    SetBackend(server.Url());
    std::optional<bool> answer;
    AnnouncementSystem::GetAnnouncement("qoxa", "3.1.0",
                                        [&](bool success, Ptr<AnnouncementData>) { answer = success; });
    EXPECT_TRUE(RunUntil([&] { return answer.has_value(); }, 60));
    // Asserted, because front() below must not be called on an empty list.
    ASSERT_FALSE(server.Requests().empty());
    const std::string sent = Vessa::Net::WWWTranscoder::URLDecode(server.Requests().front());
    // Matches the app and the platform as neighbours in the argument list. The request has to be
    // decoded first, as quotes and commas may be escaped in the form.
    EXPECT_NE(sent.find(R"("qoxa","android",)"), std::string::npos) << sent;
}

}

namespace {

class NotificationTest : public FoundationTest {};

// No screen sends friend notices yet; the class is kept for the friend system that will.
TEST_F(NotificationTest, EachNoticeGoesOutWithItsArgumentsAndARefusalIsOnlyLogged)
{
    ScriptedServer server(ScriptedServer::Reply{"HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n"});
    SetBackend(server.Url());
    Notification notices;
    // The first notice swaps its arguments on the way: 11 and 12 arrive as 12 and 11. The other
    // three arrive in the order in which they are passed, so the distinct numbers tell every
    // position apart.
    notices.AddFriendNotification(11, 12);
    notices.ConfirmFriendRequest(13, 14);
    notices.DelFriendNotification(15, 16);
    notices.DelStateNotification(17, 18, "2026-05-01");

    // Every call that reached the server, as action and arguments.
    const auto sent = [&] {
        std::vector<std::string> calls;
        for (const std::string& request : server.Requests()) {
            const std::string form = request.substr(request.find("\r\n\r\n") + 4);
            // A plus sign stands for a space in a form and has to be replaced before the percent
            // codes are decoded. Afterwards, a real plus that was sent as %2B could no longer be
            // told from it.
            const Json batch =
                Json::Parse(PercentEncoding::Decode(Strings::Replace(form.substr(form.find('=') + 1), "+", " ")));
            for (const Json& call : batch.Items())
                calls.push_back(call["data"].Serialize());
        }
        return calls;
    };
    // Waits for four calls and until no RealTimeHold is left. The match then demands exactly four,
    // so a call sent twice would fail it, while the order of arrival is left open.
    ASSERT_TRUE(RunUntil([&] { return sent().size() >= 4 && !RealTimeHold::Any(); }, 60));
    EXPECT_THAT(sent(), testing::UnorderedElementsAre(
                            testing::HasSubstr(R"("funcName":"actionAdd","args":[12,11])"),
                            testing::HasSubstr(R"("funcName":"actionConfirmFriendRequest","args":[13,14])"),
                            testing::HasSubstr(R"("funcName":"actionDelete","args":[15,16])"),
                            testing::HasSubstr(R"("funcName":"actionDeleteRecord","args":[17,18,"2026-05-01"])")));
}

// The social layer asks every request to try again; the next launch in the process, which may not start it, does not.
TEST_F(NotificationTest, TheRetriesThatTheSocialLayerAsksForEndWithItsRun)
{
    Vessa::Orbly::GlobalData::InitOrblyDB();
    // Makes sure that the opening did ask for retries; otherwise the comparison at the end could
    // pass without anything having been undone.
    ASSERT_GT(Vessa::Net::HttpRequestControl::MaxRetries, 0);
    Vessa::Orbly::GlobalData::DetachOrblyDB();
    Relaunch();
    // Checked after the relaunch and not after the detaching, as it is the new run that must begin
    // with the default.
    EXPECT_EQ(Vessa::Net::HttpRequestControl::MaxRetries, Vessa::Net::HttpRequestControl::DefaultMaxRetries);
}

TEST(NotificationTimeTest, TheMomentOfFirstUseMustLieStrictlyBetweenBothTimes)
{
    // The bounds lie so far apart that the date on which the test runs does not matter.
    EXPECT_TRUE(Notification::checktime("2000-01-01 00:00:00", "2999-01-01 00:00:00"));
    // The same bounds reversed leave no moment between them, so the answer is false and the two
    // are not put in order.
    EXPECT_FALSE(Notification::checktime("2999-01-01 00:00:00", "2000-01-01 00:00:00"));
    EXPECT_FALSE(Notification::checktime("2000-01-01 00:00:00", "2001-01-01 00:00:00"));
    // A text that is no time gives false and no error, even though the other bound alone would be
    // met.
    EXPECT_FALSE(Notification::checktime("whenever", "2999-01-01 00:00:00"));
}

}
