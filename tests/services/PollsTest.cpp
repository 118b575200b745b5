#include "device/Polls.h"
#include "backend/Server.h"
#include "engine/RealTimeHold.h"
#include "kits/binding/ServiceContainer.h"
#include "net/ScriptedServer.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "services/platform/PolljoyService.h"
#include "support/game/FoundationTest.h"
#include "ui/framework/interaction/IBnxUserInteraction.h"

#include <gmock/gmock.h>
#include <httplib.h>
#include <mutex>

using testing::ElementsAre;
using testing::IsEmpty;
using Vessa::Services::Polljoy::PolljoyService;
using Vessa::Services::Polljoy::UserType;
using namespace Corvane::Bindwell::Plugins::UserInteraction;

namespace {

/// Presses the button it is told to, in the next frame.
class Answering : public IBnxUserInteraction {
public:
    /// -1 closes the poll.
    int Press = 0;
    /// Another alert, the store's message, is up.
    bool Busy = false;
    std::vector<std::string> Shown;

    bool IsAlertExist() const override { return Busy; }
    void ShowAlert(Ptr<Alert> alert, Callback callback, std::string) override
    {
        std::vector<std::string> buttons;
        for (const auto& action : alert->AlertActions)
            buttons.push_back(action.Title);
        Shown.push_back(alert->Content + ": " + fmt::format("{}", fmt::join(buttons, "/")));
        alert->SelectedButtonIndex = Press;
        MainThread::Post([alert, callback] { callback(alert); });
    }
};

class PollsTest : public FoundationTest {
protected:
    PollsTest()
    {
        // Two polls for level 2 on, one of them after a purchase only, and one for level 5 on.
        Directory::Create(Path::Join(_server.Path(), "server"));
        File::WriteAllText(Path::Join(_server.Path(), "server/polls.json"), R"([
            {"PollId": "1", "Question": "Which look?", "Answers": "Floral|Denim", "Currency": "coin", "Amount": "100",
             "MinLevel": "2", "MaxLevel": "99", "MinSession": "1", "Import": "Y"},
            {"PollId": "2", "Question": "Easy to buy?", "Answers": "Yes|No", "Currency": "gem", "Amount": "2",
             "MinLevel": "1", "MaxLevel": "99", "MinSession": "1", "Tags": "AFTERIAP", "Import": "Y"},
            {"PollId": "3", "Question": "Which colour?", "Answers": "Pink|Teal|Gold", "Currency": "ticket",
             "Amount": "2", "MinLevel": "2", "MaxLevel": "99", "MinSession": "1", "Import": "Y"},
            {"PollId": "4", "Question": "Not yet", "Answers": "A|B", "MinLevel": "1", "Import": "N"}
        ])");
        _backend.emplace(0, _server.Path(), _server.Path(), LocalBackend::ServerSwitches{.Polls = true});
        SetBackend(_backend->Url());
        ServiceContainer::Register<IBnxUserInteraction>(Interaction);
        Service->StartSession();
        Service->AutoShowPoll = true;
    }

    /// What the service told, one word an event, for one request.
    std::vector<std::string> Ask(int level, std::string tags = "")
    {
        std::vector<std::string> heard;
        const auto ready = Service->PollIsReady.Subscribe(
            [&](const auto& polls) { heard.push_back("ready " + std::to_string(polls.at(0).PollId)); });
        const auto none = Service->PollNotAvailable.Subscribe([&](Polls::Status) { heard.push_back("none"); });
        const auto answered = Service->PollDidResponded.Subscribe([&](const auto& poll) {
            heard.push_back(fmt::format("answered {} {} {}{}", poll.PollId, poll.Response, poll.VirtualAmount,
                                        poll.VirtualCurrency));
        });
        const auto skipped = Service->PollDidSkipped.Subscribe(
            [&](const auto& poll) { heard.push_back(fmt::format("skipped {}", poll.PollId)); });
        Service->GetPoll({.Level = level, .User = UserType::NonPay, .Tags = std::move(tags)});
        EXPECT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
        RunFrames(3);
        EXPECT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
        RunFrames(3);
        return heard;
    }

    std::string Url() const { return _backend->Url(); }

    Ptr<Answering> Interaction = New<Answering>();
    Ptr<PolljoyService> Service = New<PolljoyService>();

private:
    TemporaryFolder _server;
    std::optional<LocalBackend::Server> _backend;
};

}

TEST_F(PollsTest, APollADayIsShownAndOnlyItsFirstAnswerEarnsTheReward)
{
    EXPECT_THAT(Ask(1), ElementsAre("none")) << "below the poll's level";
    EXPECT_THAT(Ask(3), ElementsAre("ready 1", "answered 1 Floral 100coin"));
    EXPECT_THAT(Interaction->Shown, ElementsAre("Which look?: Floral/Denim"));
    // One a day: the next asks of the day find none, that after a purchase too.
    EXPECT_THAT(Ask(3), ElementsAre("none"));
    EXPECT_THAT(Ask(3, "AFTERIAP"), ElementsAre("none"));

    // The next day brings the next poll, which is skipped and pays nothing; the answered one never comes again.
    StayAway(86400);
    Interaction->Press = -1;
    EXPECT_THAT(Ask(3), ElementsAre("ready 3", "skipped 3"));
    StayAway(86400);
    EXPECT_THAT(Ask(3), ElementsAre("none")) << "the poll not in use is never handed out";
    Interaction->Press = 1;
    EXPECT_THAT(Ask(1, "AFTERIAP"), ElementsAre("ready 2", "answered 2 No 2gem"));
}

// A back end started without its polls has no route for them: the game finds no poll, and its log holds no warning,
// for that is how the back end was set up.
TEST_F(PollsTest, ABackEndThatHandsOutNoPollsIsNoFaultInTheLog)
{
    TemporaryFolder folder;
    LocalBackend::Server plain(0, folder.Path(), folder.Path());
    SetBackend(plain.Url());
    std::mutex mutex;
    std::vector<std::string> warnings;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        const std::scoped_lock lock(mutex);
        if (entry.Kind == LogKind::Warning || entry.Kind == LogKind::Error)
            warnings.push_back(entry.Text);
    });
    EXPECT_THAT(Ask(3), ElementsAre("none"));
    const std::scoped_lock lock(mutex);
    EXPECT_THAT(warnings, IsEmpty());
}

TEST_F(PollsTest, APollWaitsForTheAlertThatIsUpAndShowsOnceWhenItCloses)
{
    Interaction->Busy = true;
    EXPECT_THAT(Ask(1, "AFTERIAP"), ElementsAre("ready 2"));
    RunFrames(10);
    EXPECT_TRUE(Interaction->Shown.empty());
    // Asked to show again meanwhile, it still shows the one poll once.
    Service->ShowPoll();
    Interaction->Busy = false;
    RunFrames(3);
    EXPECT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
    RunFrames(3);
    EXPECT_THAT(Interaction->Shown, ElementsAre("Easy to buy?: Yes/No"));
}

// The reply to an answer is lost after the back end took it: the answer is kept on the device and sent again, and the
// back end grants it again under the same claim, until the reward is booked.
TEST_F(PollsTest, AnAnswerWhoseReplyWasLostIsGrantedAgainUnderItsClaimUntilBooked)
{
    Service->AutoShowPoll = false;
    ASSERT_THAT(Ask(3), ElementsAre("ready 1"));
    const Polls::Poll poll{
        .Id = 1, .Question = "Which look?", .Answers = {"Floral", "Denim"}, .Currency = "coin", .Amount = 100};
    std::vector<std::string> heard;
    const auto granted = Service->PollDidResponded.Subscribe([&](const auto& answered) {
        heard.push_back(fmt::format("{} {} {}{}", answered.PollId, answered.Response, answered.VirtualAmount,
                                    answered.VirtualCurrency));
        EXPECT_FALSE(answered.Claim.empty());
    });
    const auto settle = [this] {
        EXPECT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
        RunFrames(3);
    };
    // A loopback proxy that passes the answer on and closes the connection without its reply.
    std::atomic<int> dropped = 0;
    {
        const std::string url = Url();
        ScriptedServer proxy([&](const std::string& request) {
            const std::size_t body = request.find("\r\n\r\n") + 4;
            httplib::Client(url).Post("/polls/answer", request.substr(body), "application/json");
            ++dropped;
            return ScriptedServer::Reply{"", ScriptedServer::Then::Close};
        });
        SetBackend(proxy.Url());
        std::optional<bool> first;
        Polls::Answer(poll, "Denim", [&](bool earned, const std::string&) { first = earned; });
        settle();
        EXPECT_EQ(first, false);
    }
    EXPECT_GE(dropped, 1);
    SetBackend(Url());
    EXPECT_THAT(heard, IsEmpty());
    Service->AnswerUnheard();
    settle();
    Service->AnswerUnheard();
    settle();
    EXPECT_THAT(heard, ElementsAre("1 Denim 100coin", "1 Denim 100coin")) << "granted again until booked";

    std::string claim;
    const auto booked = Service->PollDidResponded.Subscribe([&](const auto& answered) { claim = answered.Claim; });
    Service->AnswerUnheard();
    settle();
    Polls::Booked(claim);
    heard.clear();
    Service->AnswerUnheard();
    settle();
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(PollsTest, AnAnswerTwiceOrNotAmongThePollsOrOfflineEarnsNothing)
{
    Service->AutoShowPoll = false;
    ASSERT_THAT(Ask(3), ElementsAre("ready 1"));
    const Polls::Poll poll{.Id = 1, .Question = "Which look?", .Answers = {"Floral", "Denim"}};
    std::vector<bool> granted;
    const auto answer = [&](const std::string& response) {
        Polls::Answer(poll, response, [&](bool earned, const std::string&) { granted.push_back(earned); });
        EXPECT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
        RunFrames(3);
    };
    answer("Plaid");
    answer("Denim");
    answer("Denim");
    EXPECT_THAT(granted, ElementsAre(false, true, false));

    // The back end refuses what is no poll request.
    httplib::Client client(Url());
    for (const char* body :
         {"[]", "{\"device\": 5, \"level\": 1, \"session\": 1}", "{\"device\": \"d\", \"level\": -1}", "not json"}) {
        const auto reply = client.Post("/polls/get", body, "application/json");
        ASSERT_TRUE(reply) << body;
        EXPECT_EQ(reply->status, 400) << body;
    }

    SetBackend("");
    EXPECT_THAT(Ask(3), ElementsAre("none"));
    answer("Floral");
    EXPECT_THAT(granted.back(), false);
}
