#include "features/contests/ContestService.h"
#include "features/contests/ContestElementViewModel.h"
#include "features/contests/ContestResultPanelViewModel.h"
#include "features/contests/ContestStartedPanelViewModel.h"
#include "features/contests/ContestSystemWebService.h"
#include "features/contests/ContestTipViewModel.h"
#include "features/contests/ContestViewModel.h"
#include "features/contests/ContestWinnerPanelViewModel.h"
#include "features/contests/views/ContestView.h"

#include "backend/Server.h"
#include "backend/Store.h"
#include "backend/models/ContestWorld.h"
#include "controller/GameController.h"
#include "data/DatabaseManager.h"
#include "data/catalogue/FeatureTag.h"
#include "data/catalogue/Item.h"
#include "data/contests/Contest.h"
#include "data/economy/LevelConfig.h"
#include "data/user/UserContest.h"
#include "data/user/UserData.h"
#include "data/user/UserUnlockItem.h"
#include "device/Analytics.h"
#include "device/StoredSettings.h"
#include "engine/RealTimeHold.h"
#include "engine/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/script/TargetQuery.h"
#include "features/clubs/SocialAnswers.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/preferences/PreferencesDB.h"
#include "foundation/sqlite/SQLiteException.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/widgets/drawing/Stage.h"
#include "net/HttpRequest.h"
#include "net/NetworkManager.h"
#include "net/NetworkStatus.h"
#include "net/ScriptedServer.h"
#include "net/http/Request.h"
#include "runtime/ScopeExit.h"
#include "runtime/formats/Encodings.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/UserStatLogger.h"
#include "support/WriteAheadLog.h"
#include "support/game/Commits.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/mainmenu/StateService.h"

#include <gmock/gmock.h>
#include <httplib.h>
#include <thread>

using Korrin::Services::ContestService;
using testing::ElementsAre;

namespace {

/// A contest definition that both the game and the back end read from the game data.
struct ContestSpec {
    int Id;
    const char* Type;
    /// Hours from now.
    int StartsIn, EndsIn;
    int MaxVotesPerPlayer = 3;
    const char* Keywords = "";
    int RepeatDays = 0;
};

/// The request passed on to the server at `url`, and the server's answer as it came.
ScriptedServer::Reply PassOn(const std::string& url, const std::string& request)
{
    const std::size_t headEnd = request.find("\r\n\r\n");
    const auto lines = Strings::Split(request.substr(0, headEnd), "\r\n");
    const std::string& requestLine = lines.front();
    const std::size_t pathStart = requestLine.find(' ') + 1;
    const std::string path = requestLine.substr(pathStart, requestLine.rfind(' ') - pathStart);
    httplib::Headers headers;
    std::string type;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t colon = lines[i].find(':');
        const std::string name = Strings::ToLower(lines[i].substr(0, colon)),
                          value = Strings::Trim(lines[i].substr(colon + 1));
        if (name == "content-type")
            type = value;
        else if (name != "host" && name != "content-length" && name != "connection" && name != "accept-encoding")
            headers.emplace(name, value);
    }
    httplib::Client client(url);
    const auto answer = client.Post(path, headers, request.substr(headEnd + 4), type);
    if (!answer)
        return {"", ScriptedServer::Then::Close};
    std::string bytes = fmt::format("HTTP/1.1 {} Passed\r\n", answer->status);
    for (const auto& [name, value] : answer->headers)
        if (const std::string lower = Strings::ToLower(name); lower != "content-length" &&
                                                              lower != "transfer-encoding" && lower != "connection" &&
                                                              lower != "content-encoding" && lower != "keep-alive")
            bytes += fmt::format("{}: {}\r\n", name, value);
    return {
        fmt::format("{}Content-Length: {}\r\nConnection: close\r\n\r\n{}", bytes, answer->body.size(), answer->body)};
}

/// A proxy in front of the server that passes every request on, and loses on its way back the answer to each that
/// calls the action while `Dropping`, once the server has acted on it and committed, as a connection that breaks.
class AnswerDroppingProxy {
public:
    AnswerDroppingProxy(const std::string& serverUrl, const std::string& action)
        : _proxy([this, serverUrl, action](const std::string& request) {
              ScriptedServer::Reply reply = PassOn(serverUrl, request);
              if (Dropping && Strings::Contains(request, action)) {
                  ++Dropped;
                  return ScriptedServer::Reply{"", ScriptedServer::Then::Close};
              }
              return reply;
          })
    {
    }

    std::string Url() const { return _proxy.Url(); }

    std::atomic<bool> Dropping = true;
    std::atomic<int> Dropped = 0;

private:
    ScriptedServer _proxy;
};

/// The player at level 5 with keys, over the back end on loopback, whose game data is the player's own.
class ContestServiceTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        LocalBackend::Contests::Seed = 7;
        _now = Clock::UtcNow();
        for (const ContestSpec& spec : {ContestSpec{101, "sn_fashion", -2, 20}, ContestSpec{102, "sn_fashion", -80, -1},
                                        ContestSpec{103, "sn_boutique", -200, -100}})
            AddContest(spec);
        WriteEntryPictures();
        StartPlayer();
        Player()->UserLevel = 5;
        Player()->UserKey = 5;
        Player()->UserMaxKey = 5;
        Player()->Save();
        ContestService::SocialServerTime = Clock::UtcNow();
        GoOnline();
        Contests = New<ContestService>(Data);
    }

    void TearDown() override
    {
        Contests = nullptr;
        Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::NotReachable;
        PlayerDataTest::TearDown();
        _backend.reset();
    }

    void AddContest(const ContestSpec& spec)
    {
        Add<DB::Contest>([&](DB::Contest& contest) {
            contest.ContestId = spec.Id;
            contest.Title = fmt::format("Contest {}", spec.Id);
            contest.ContestType = spec.Type;
            contest.Brand = "vessa";
            contest.StartTime = _now.AddHours(spec.StartsIn);
            contest.EndTime = _now.AddHours(spec.EndsIn);
            contest.StartTimestamp = static_cast<int>(contest.StartTime.ToUnixSeconds());
            contest.EndTimestamp = static_cast<int>(contest.EndTime.ToUnixSeconds());
            contest.MaxLevel = 99;
            contest.UnlockLevel = 5;
            contest.ReqKey = 2;
            contest.MaxVotingPerPlayer = spec.MaxVotesPerPlayer;
            contest.ImageKeywords = spec.Keywords;
            contest.RepeatDays = spec.RepeatDays;
            contest.BasePercent = 50;
            contest.ParticipantResultPercent = 0;
            contest.RewardParticipantType = "coin";
            contest.RewardParticipantValue = 100;
            contest.TopHighValue = 1;
            contest.TopMidValue = 3;
            contest.TopLowValue = 10;
            contest.TopHighGems = 30;
            contest.TopMidGems = 20;
            contest.TopLowGems = 10;
            contest.GoodResultPercent = 200;
            contest.GreatResultPercent = 200;
        });
    }

    /// Outfits of the population, as the art tool would list them: a voting pair shows two different pictures.
    void WriteEntryPictures()
    {
        const std::string folder = Paths()->GetStreamingAssetsPath("server/entries");
        Directory::Create(folder);
        Texture2D picture(32, 40, TextureFormat::RGB24);
        Json list = Json::List();
        for (const std::string kind : {"fashion", "boutique"})
            for (const std::string name : {"a", "b", "c"}) {
                const std::string file = kind == "fashion" ? name + ".jpg" : kind + "-" + name + ".jpg";
                File::WriteAllBytes(folder + "/" + file, picture.EncodeToJpeg());
                list.Add(Json::Table({{"kind", kind}, {"picture", "server/entries/" + file}, {"items", Json::List()}}));
            }
        File::WriteAllText(Paths()->GetStreamingAssetsPath("server/entries.json"), list.Serialize());
    }

    void GoOnline()
    {
        _backend.emplace(0, _server.Path(), Paths()->StreamingAssetsPath());
        SetBackend(_backend->Url());
        Vessa::Net::HttpRequest::Init();
        Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::ReachableViaLocalAreaNetwork;
    }

    /// Waits for the one answer of a call.
    template <class Answer> Answer Await(std::optional<Answer>& answer)
    {
        EXPECT_TRUE(AwaitInRealTime([&] { return answer.has_value(); }));
        return answer.value_or(Answer{});
    }

    std::pair<bool, int> Update()
    {
        std::optional<std::pair<bool, int>> answer;
        Contests->InitUpdate([&](bool success, int code) { answer = {success, code}; });
        return Await(answer);
    }

    std::pair<bool, int> Submit(int contestId)
    {
        const Handle<Texture2D> picture = NewThing<Texture2D>(700, 900, TextureFormat::RGB24);
        std::optional<std::pair<bool, int>> answer;
        Contests->SubmitSnapshot(Contests->GetContest(contestId), picture, true, nullptr,
                                 [&](bool success, int code) { answer = {success, code}; });
        return Await(answer);
    }

    /// Enters the running contest, 101, and updates again two days after its entries close, when it has finished.
    void EnterTheRunningContestAndSeeItsResult()
    {
        ASSERT_EQ(Update(), std::pair(true, 0));
        ASSERT_EQ(Submit(101), std::pair(true, 0));
        Clock::Advance(TimeSpan::FromHours(20 + 49));
        ASSERT_EQ(Update(), std::pair(true, 0));
    }

    /// The next start: the save opened again and a contest service of its own.
    void ReopenWithANewService()
    {
        Contests = nullptr;
        Reopen();
        Contests = New<ContestService>(Data);
    }

    struct Pair {
        int First = 0, Second = 0;
        bool HasPictures = false;
        int Failure = 0;
    };
    Pair NextPair(int contestId)
    {
        std::optional<Pair> answer;
        Contests->GetVotingList(
            Contests->GetContest(contestId),
            [&](int first, Bytes one, int second, Bytes two) {
                answer = Pair{first, second, !one.empty() && !two.empty()};
            },
            [&](int code) { answer = Pair{.Failure = code}; }, [](bool) {}, false, false);
        return Await(answer);
    }

    std::pair<bool, int> Reward(int contestId)
    {
        std::optional<std::pair<bool, int>> answer;
        Contests->GetReward(Contests->GetContest(contestId), [&](bool success, int code) { answer = {success, code}; });
        return Await(answer);
    }

    std::vector<int> Ids(const ContestService::Contests& contests)
    {
        std::vector<int> ids;
        for (const auto& contest : contests)
            ids.push_back(contest->ContestId);
        return ids;
    }

    /// Whether the download of a picture succeeded, with its size; it must answer exactly once.
    std::pair<bool, std::size_t> LoadPicture(const std::string& path)
    {
        std::optional<std::pair<bool, std::size_t>> answer;
        int calls = 0;
        Dispatcher()->EnqueueOnMainThread(
            ContestService::LoadImageAsyncEnumerator(7, path, [&](int recordId, bool ok, Bytes bytes) {
                EXPECT_EQ(recordId, 7);
                ++calls;
                answer = {ok, bytes.size()};
            }));
        const auto got = Await(answer);
        RunFrames(3);
        EXPECT_EQ(calls, 1);
        return got;
    }

    /// The same, from a server that stands in for the back end meanwhile.
    std::pair<bool, std::size_t> LoadPictureFrom(const ScriptedServer& server)
    {
        SetBackend(server.Url());
        const auto got = LoadPicture(server.Url() + "/a.jpg");
        SetBackend(BackendUrl());
        return got;
    }

    /// The server stops; `GoOnline` starts it again on the same data.
    void GoOffline() { _backend.reset(); }

    /// The data of one call of the protocol, sent to the server as any client could send it.
    Json CallServer(const std::string& model, const std::string& action, std::vector<Json> arguments)
    {
        const Json calls = Json::ListOf(std::vector<Json>{
            Json::Table({{"id", 1},
                         {"data", Json::Table({{"module", "protocol_domain_model"},
                                               {"params", Json::Table({{"dataModel", model},
                                                                       {"funcName", action},
                                                                       {"args", Json::ListOf(std::move(arguments))},
                                                                       {"requestId", 1}})}})}})});
        httplib::Client client(BackendUrl());
        const auto reply =
            client.Post("/ACP/request-vantor.php", "%7B%7D=" + PercentEncoding::Encode(calls.Serialize()),
                        "application/x-www-form-urlencoded");
        return reply ? Json::Parse(reply->body)["children"].At(0)["data"]["data"] : Json();
    }

    /// Signs the device in to the account of the name with its pass phrase, as the sign-in does; gives the account's
    /// id.
    std::string SignIn(const std::string& name, const std::string& device)
    {
        return CallServer("Vessa_UserService_AccountService", "actionSignIn", {name, device, "rose garden"})["id"]
            .ToString();
    }

    std::string BackendUrl() const { return _backend->Url(); }
    const TemporaryFolder& BackendFolder() const { return _server; }

    Ptr<ContestService> Contests;

private:
    DateTime _now;
    TemporaryFolder _server;
    std::optional<LocalBackend::Server> _backend;
};

}

TEST_F(ContestServiceTest, AContestIsEnteredVotedOnRankedAndRewardedOnce)
{
    ASSERT_EQ(Update(), std::pair(true, 0));
    EXPECT_THAT(Contests->FinishedContestIdList(), ElementsAre(103));
    EXPECT_THAT(Ids(Contests->GetEnterList(0)), ElementsAre(101));
    EXPECT_THAT(Ids(Contests->GetVoteList()), ElementsAre(102));
    EXPECT_THAT(Ids(Contests->AllFinishContestList()), ElementsAre(103));

    // The entry costs its keys, and its outfit text comes back as it was sent. Its record, its keys and the stash's
    // gems of a first entry are one commit.
    const std::string meta = Contests->GetCurrentDressingMeta(nullptr);
    const int stashed = Player()->StashGem;
    {
        const Commits commits(Data);
        ASSERT_EQ(Submit(101), std::pair(true, 0));
        ASSERT_EQ(commits.Tables().size(), 1U);
        EXPECT_THAT(commits.Tables().front(), testing::IsSupersetOf({"user_contest", "user_data"}));
    }
    EXPECT_EQ(Player()->UserKey, 3);
    EXPECT_EQ(Data->Table<DB::UserData>().ToList().front()->StashGem.Get(), stashed + 3);
    const auto entry = Contests->GetUserContest(101);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Meta.Get(), meta);
    EXPECT_GT(entry->ServerRecordId, 0);
    EXPECT_FALSE(entry->SubmittedPath.Get().empty());

    // Voting on the contest whose entries have closed, up to the player's last vote.
    for (int vote = 0; vote < 3; ++vote) {
        const Pair pair = NextPair(102);
        ASSERT_EQ(pair.Failure, 0);
        EXPECT_TRUE(pair.HasPictures);
        EXPECT_NE(pair.First, pair.Second);
        std::optional<bool> finished;
        const auto cast = [&](auto... parts) { finished = std::get<sizeof...(parts) - 1>(std::tuple(parts...)); };
        if (vote == 1)
            Contests->SkipVote(
                Contests->GetContest(102), pair.First, pair.Second, cast, [&](int) { finished = false; }, false, false);
        else
            Contests->Vote(
                Contests->GetContest(102), pair.First, pair.Second, cast, [&](int) { finished = false; }, false,
                vote == 0);
        EXPECT_EQ(Await(finished), vote == 2);
    }
    EXPECT_EQ(NextPair(102).Failure, LocalBackend::Contests::VotesUsedUp);

    // Two days after its entries close, the player's contest has finished, with a rank among the population's.
    Clock::Advance(TimeSpan::FromHours(20 + 49));
    ASSERT_EQ(Update(), std::pair(true, 0));
    EXPECT_THAT(Ids(Contests->GetUncollectedContestList()), ElementsAre(101));
    std::optional<std::pair<bool, int>> ranked;
    Contests->UpdateContestAndTopTen(Contests->GetContest(101), [&](bool ok, int code) { ranked = {ok, code}; });
    ASSERT_EQ(Await(ranked), std::pair(true, 0));
    EXPECT_GE(entry->Ranking, 1);
    EXPECT_GE(entry->TotalUser, 41);
    const auto topTen = Contests->GetTopTenList(Contests->GetContest(101));
    ASSERT_EQ(topTen.size(), 10u);
    EXPECT_EQ(topTen.front().Rank, 1);
    EXPECT_EQ(topTen.front().Score, 100);
    EXPECT_THAT(topTen.front().ImagePath, testing::ContainsRegex("/content/server/entries/[abc].jpg"));

    // Once a freshness window is open, the stored top ten answers without the server for ten minutes.
    for (const bool isCached : {false, true}) {
        ranked.reset();
        Contests->UpdateContestAndTopTen(Contests->GetContest(101), [&](bool ok, int code) { ranked = {ok, code}; });
        EXPECT_EQ(ranked.has_value(), isCached);
        EXPECT_EQ(Await(ranked), std::pair(true, 0));
    }

    const int coins = Player()->UserCoin;
    ASSERT_EQ(Reward(101), std::pair(true, 0));
    EXPECT_EQ(entry->Rewarded, 1);
    EXPECT_GT(Player()->UserCoin, coins);
    // A second collect is answered as the first, and pays nothing.
    const int rewarded = Player()->UserCoin;
    EXPECT_EQ(Reward(101), std::pair(true, 0));
    EXPECT_EQ(Player()->UserCoin, rewarded);
    EXPECT_TRUE(Contests->GetUncollectedContestList().empty());
}

// A contest that comes back every week is open in its second run under an id of its own, which the game and the
// server both know; the run's entry, ranking and reward are its own, and neither the first run nor the next has them.
TEST_F(ContestServiceTest, ARunOfAContestThatComesBackIsEnteredAndRewardedAsAContestOfItsOwn)
{
    AddContest({104, "sn_makeup", -2 - 7 * 24, 20 - 7 * 24, 3, "", 7});
    ASSERT_EQ(Update(), std::pair(true, 0));
    const int run = 104 + RunIdStep;
    EXPECT_THAT(Ids(Contests->GetEnterList(0)), testing::UnorderedElementsAre(101, run));
    const auto contest = Contests->GetContest(run);
    ASSERT_TRUE(contest);
    EXPECT_EQ(contest->StartTimestamp, Contests->GetContest(104)->StartTimestamp + 7 * 24 * 3600);
    EXPECT_EQ(contest->RowId(), 104);
    // The screens find the run by its id as well.
    ASSERT_TRUE(Data->GetContest(run));
    EXPECT_EQ(Data->GetContest(run)->StartTimestamp, contest->StartTimestamp);
    EXPECT_FALSE(Contests->HasJoinContest(104));

    ASSERT_EQ(Submit(run), std::pair(true, 0));
    EXPECT_TRUE(Contests->HasJoinContest(run));
    EXPECT_FALSE(Contests->HasJoinContest(104));
    EXPECT_FALSE(Contests->HasJoinContest(run + RunIdStep));
    EXPECT_EQ(Contests->GetContest(run + RunIdStep)->StartTimestamp, contest->StartTimestamp + 7 * 24 * 3600);
    // What the player has seen of a run is marked for that run alone.
    contest->SetFirstViewGameTime(5);
    EXPECT_TRUE(contest->IsViewed());
    EXPECT_FALSE(Contests->GetContest(run + RunIdStep)->IsViewed());
    EXPECT_FALSE(Contests->GetContest(104)->IsViewed());

    Clock::Advance(TimeSpan::FromHours(20 + 49));
    ASSERT_EQ(Update(), std::pair(true, 0));
    EXPECT_THAT(Contests->FinishedContestIdList(), testing::IsSupersetOf({104, run}));
    EXPECT_THAT(Ids(Contests->GetUncollectedContestList()), ElementsAre(run));
    const int coins = Player()->UserCoin;
    ASSERT_EQ(Reward(run), std::pair(true, 0));
    EXPECT_GT(Player()->UserCoin, coins);
    EXPECT_EQ(Contests->GetUserContest(run)->Rewarded, 1);
    EXPECT_FALSE(Contests->GetUserContest(104));
}

TEST_F(ContestServiceTest, ACollectWhosePayoutIsNotSavedStaysOwedAfterTheServerMarkedItAndAcrossARelaunch)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRunningContestAndSeeItsResult());
    const int coins = Player()->UserCoin;
    Data->Connection()->Execute("create trigger full before update on user_data when new.user_coin <> old.user_coin "
                                "begin select raise(abort, 'no room'); end");
    EXPECT_EQ(Reward(101), std::pair(false, -1));
    EXPECT_EQ(Player()->UserCoin, coins);
    EXPECT_EQ(Contests->GetUserContest(101)->Rewarded, 0);
    Data->Connection()->Execute("drop trigger full");

    // The server has marked the entry; the merge of its records at the next start does not close the collect.
    ReopenWithANewService();
    ASSERT_EQ(Update(), std::pair(true, 0));
    EXPECT_THAT(Ids(Contests->GetUncollectedContestList()), ElementsAre(101));
    ASSERT_EQ(Reward(101), std::pair(true, 0));
    EXPECT_GT(Player()->UserCoin, coins);
    EXPECT_EQ(Contests->GetUserContest(101)->Rewarded, 1);
    const int paid = Player()->UserCoin;
    ReopenWithANewService();
    ASSERT_EQ(Update(), std::pair(true, 0));
    EXPECT_TRUE(Contests->GetUncollectedContestList().empty());
    EXPECT_EQ(Player()->UserCoin, paid);
}

TEST_F(ContestServiceTest, AResultCollectedAfterTheBackupIsClosedOnTheDeviceThatRestoredIt)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRunningContestAndSeeItsResult());
    ASSERT_EQ(Reward(101), std::pair(true, 0));
    const int paid = Player()->UserCoin;

    // The restored save is the backup's, from before the collect. Its top ten, once no longer fresh, brings the
    // server's record of the entry; a collect before that is answered as made, and pays nothing either.
    for (const bool seesTheTopTen : {true, false}) {
        SCOPED_TRACE(seesTheTopTen ? "the top ten first" : "collected at once");
        Data->Connection()->Execute("update user_contest set rewarded = 0 where contest_id = 101");
        ReopenWithANewService();
        ASSERT_EQ(Update(), std::pair(true, 0));
        ASSERT_THAT(Ids(Contests->GetUncollectedContestList()), ElementsAre(101));
        if (seesTheTopTen) {
            Clock::Advance(TimeSpan::FromMinutes(11));
            std::optional<std::pair<bool, int>> ranked;
            Contests->UpdateContestAndTopTen(Contests->GetContest(101),
                                             [&](bool ok, int code) { ranked = {ok, code}; });
            ASSERT_EQ(Await(ranked), std::pair(true, 0));
            EXPECT_EQ(Contests->GetUserContest(101)->Rewarded, 1);
            EXPECT_TRUE(Contests->GetUncollectedContestList().empty());
        }
        EXPECT_EQ(Reward(101), std::pair(true, 0));
        EXPECT_EQ(Contests->GetUserContest(101)->Rewarded, 1);
        EXPECT_EQ(Player()->UserCoin, paid);
    }
}

// A top ten whose rank cannot be saved is told as failed and cached nowhere: the next ask goes to the server again.
TEST_F(ContestServiceTest, ATopTenWhoseSaveFailsIsToldAsFailedAndAskedAgain)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRunningContestAndSeeItsResult());
    Clock::Advance(TimeSpan::FromMinutes(11));
    std::optional<std::pair<bool, int>> ranked;
    const auto ask = [&] {
        ranked.reset();
        Contests->UpdateContestAndTopTen(Contests->GetContest(101), [&](bool ok, int code) { ranked = {ok, code}; });
    };
    {
        const RefusedCommits refused(Data, {"user_contest"});
        ask();
        EXPECT_EQ(Await(ranked), std::pair(false, -1));
        EXPECT_GE(refused.Refused(), 1);
    }
    ask();
    EXPECT_FALSE(ranked.has_value()) << "asked again, not answered from a cache";
    EXPECT_EQ(Await(ranked), std::pair(true, 0));
}

// The entry's record id is in every voting pair and top ten; its owner alone knows it by an id of its own, and only
// that one collects.
TEST_F(ContestServiceTest, AStrangerWhoSawTheEntryCannotCollectItsReward)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRunningContestAndSeeItsResult());
    const auto rows = LocalBackend::Store(BackendFolder() / "backend.db", true)
                          .Run("SELECT record_id FROM contest_entry WHERE contest_id = 101 AND device IS NOT NULL");
    ASSERT_EQ(rows.size(), 1u);
    const int shown = std::stoi(rows.front()["record_id"].ToString());
    EXPECT_NE(Contests->GetUserContest(101)->ServerRecordId, shown);

    std::optional<Json> stranger;
    const auto request = Korrin::WebService::ContestSystemWebService().ActionGetReward(
        Json::Table({{"contest_id", 101},
                     {"record_id", shown},
                     {"platform", "Desktop"},
                     {"brand", ContestService::GetBrand()},
                     {"is_beta", 0}}),
        [&](const Vessa::Net::Protocol::JsonResponse& reply, auto&) { stranger = reply.GetJsonData(); });
    request->Commit(Vessa::Net::Datamodel::RequestPriority::High);
    EXPECT_EQ(Await(stranger)["error_code"].ToString(), "9");

    const int coins = Player()->UserCoin;
    ASSERT_EQ(Reward(101), std::pair(true, 0));
    EXPECT_GT(Player()->UserCoin, coins) << "the owner is paid";
}

TEST_F(ContestServiceTest, AnEntrySurvivesARelaunchAndItsContestFinishesWhileTheGameIsClosed)
{
    ASSERT_EQ(Update(), std::pair(true, 0));
    ASSERT_EQ(Submit(101), std::pair(true, 0));
    const std::string meta = Contests->GetUserContest(101)->Meta;
    Contests = nullptr;
    Reopen();
    Clock::Advance(TimeSpan::FromDays(4));

    Contests = New<ContestService>(Data);
    const auto entry = Contests->GetUserContest(101);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Meta.Get(), meta);
    ASSERT_EQ(Update(), std::pair(true, 0));
    EXPECT_THAT(Contests->FinishedContestIdList(), ElementsAre(103, 102, 101));
    EXPECT_THAT(Ids(Contests->GetUncollectedContestList()), ElementsAre(101));
}

// The players of a finished daily contest carry their places there on their profiles: the winner's best daily result
// is her first place, not "none yet", and a kind of contest that was never held gives no result.
TEST_F(ContestServiceTest, APlayersBestDailyResultIsHerPlaceInAFinishedDailyContest)
{
    AddContest({104, "sn_daily", -40, -30});
    ASSERT_EQ(Update(), std::pair(true, 0));
    std::optional<std::pair<bool, int>> ranked;
    Contests->UpdateContestAndTopTen(Contests->GetContest(104), [&](bool ok, int code) { ranked = {ok, code}; });
    ASSERT_EQ(Await(ranked), std::pair(true, 0));
    const auto top = Contests->GetTopTenList(Contests->GetContest(104));
    ASSERT_GE(top.size(), 2u);
    const std::string first = Contests->ResolveMeta(top.at(0).Meta).UserId;
    const std::string second = Contests->ResolveMeta(top.at(1).Meta).UserId;
    ASSERT_FALSE(first.empty());

    const Json calls = Json::ListOf(std::vector<Json>{Json::Table(
        {{"id", 1},
         {"data",
          Json::Table({{"module", "protocol_domain_model"},
                       {"params", Json::Table({{"dataModel", "Social_Social"},
                                               {"funcName", "actionGetUserProfilesByUserId"},
                                               {"args", Json::ListOf(std::vector<Json>{"qoxa", first + "," + second,
                                                                                       "desktop", "1.0", "0"})},
                                               {"requestId", 1}})}})}})});
    httplib::Client client(BackendUrl());
    const auto reply = client.Post("/ACP/request-vantor.php", "%7B%7D=" + PercentEncoding::Encode(calls.Serialize()),
                                   "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    const Json profiles = Json::Parse(reply->body)["children"].At(0)["data"]["data"]["profiles"];
    ASSERT_EQ(profiles.Count(), 2);
    EXPECT_EQ(profiles.At(0)["best_daily_ranking"].ToString(), "1");
    EXPECT_EQ(profiles.At(1)["best_daily_ranking"].ToString(), "2");
    EXPECT_EQ(profiles.At(0)["best_makeup_ranking"].ToString(), "0") << "no makeup contest has been held";
    // Their overall score is a mean of the scores of their places, each between the contest's base percent and 100,
    // with no figure made up beside them.
    for (const Json& profile : profiles.Items()) {
        const int score = std::stoi(profile["challenges_score"].ToString());
        EXPECT_GE(score, Contests->GetContest(104)->BasePercent);
        EXPECT_LE(score, 100);
    }
}

// A contest whose words name feature tags of the game data, as "denim" names Denim, is entered by the population first
// in the looks that wear them, and in those again when there are too few looks: the denim look is among its leaders;
// one that names nothing the looks wear takes every look of its kind.
TEST_F(ContestServiceTest, TheOtherPlayersWearWhatTheContestAsksFor)
{
    for (const auto& [id, name] : {std::pair{10, "Denim"}, std::pair{11, "Casual"}})
        Add<DB::FeatureTag>([&](DB::FeatureTag& tag) {
            tag.FeatureTagId = id;
            tag.DisplayName = name;
        });
    Add<DB::Item>([](DB::Item& item) {
        item.ItemId = 20105;
        item.FeatureTagId3 = 10;
    });
    Add<DB::Item>([](DB::Item& item) {
        item.ItemId = 20106;
        item.FeatureTagId1 = 11;
    });
    File::WriteAllText(Paths()->GetStreamingAssetsPath("server/entries.json"),
                       R"([{"kind":"fashion","picture":"server/entries/a.jpg","items":[20106]},
                           {"kind":"fashion","picture":"server/entries/plain.jpg","items":[]},
                           {"kind":"fashion","picture":"server/entries/denim.jpg","items":[20105]}])");
    AddContest({105, "sn_daily", -40, -30, 3, "denim; casual"});
    AddContest({106, "sn_daily", -40, -30, 3, "silk"});
    ASSERT_EQ(Update(), std::pair(true, 0));
    const auto pictures = [&](int contestId) {
        std::optional<std::pair<bool, int>> ranked;
        Contests->UpdateContestAndTopTen(Contests->GetContest(contestId),
                                         [&](bool ok, int code) { ranked = {ok, code}; });
        EXPECT_EQ(Await(ranked), std::pair(true, 0));
        std::vector<std::string> shown;
        for (const auto& entry : Contests->GetTopTenList(Contests->GetContest(contestId)))
            shown.push_back(Path::FileName(entry.ImagePath));
        return shown;
    };
    const auto denim = pictures(105);
    ASSERT_EQ(denim.size(), 10u);
    EXPECT_THAT(denim, testing::Contains(std::string("denim.jpg")));
    // The look that wears nothing asked for enters once and is not worn again.
    EXPECT_LE(std::ranges::count(denim, std::string("plain.jpg")), 1);
    EXPECT_THAT(pictures(106), testing::Contains(std::string("a.jpg")));
}

TEST_F(ContestServiceTest, TheSameSeedGivesTheSameStandings)
{
    Clock::Advance(TimeSpan::FromDays(4));
    std::vector<std::vector<std::string>> standings;
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(Update(), std::pair(true, 0));
        std::optional<std::pair<bool, int>> ranked;
        Contests->CheatResultTop10(*Contests->GetContest(101));
        Contests = New<ContestService>(Data);
        Contests->UpdateContestAndTopTen(Contests->GetContest(101), [&](bool ok, int code) { ranked = {ok, code}; });
        ASSERT_EQ(Await(ranked), std::pair(true, 0));
        auto& list = standings.emplace_back();
        for (const auto& entry : Contests->GetTopTenList(Contests->GetContest(101)))
            list.push_back(entry.Meta);
        EXPECT_EQ(list.size(), 10u);
    }
    EXPECT_EQ(standings.at(0), standings.at(1));
}

TEST_F(ContestServiceTest, AFailingUpdateKeepsTheClockOfTheLastGoodOne)
{
    ASSERT_EQ(Update(), std::pair(true, 0));
    RunSeconds(60);
    int running = Contests->ServerTime();
    EXPECT_GE(running, static_cast<int>(Clock::UtcNow().ToUnixSeconds()) - 1);

    struct Case {
        const char* Name;
        ScriptedServer::Script Reply;
        std::pair<bool, int> Answer;
    };
    const auto fixed = [](ScriptedServer::Reply reply) -> ScriptedServer::Script {
        return [reply](const std::string&) { return reply; };
    };
    const Case cases[] = {
        {"no answer", fixed({"", ScriptedServer::Then::Close}), {false, -1}},
        {"an error status", fixed({"HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n"}), {false, -1}},
        {"malformed", fixed(ScriptedServer::Ok("{\"children\":[{")), {false, -1}},
        {"cut off",
         fixed({"HTTP/1.1 200 OK\r\nContent-Length: 400\r\n\r\n{\"children\":[", ScriptedServer::Then::Close}),
         {false, -1}},
        {"refused", AnsweringEveryAction(R"({"success":"0","finished_list":[]})"), {false, 0}},
        {"the number one", AnsweringEveryAction(R"({"success":1})"), {false, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        ScriptedServer server(test.Reply);
        SetBackend(server.Url());
        int calls = 0;
        std::optional<std::pair<bool, int>> answer;
        Contests->InitUpdate([&](bool success, int code) {
            ++calls;
            answer = {success, code};
        });
        const auto got = Await(answer);
        EXPECT_EQ(got.first, test.Answer.first);
        ASSERT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }));
        RunFrames(3);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(Contests->Inited());
        RunSeconds(2);
        EXPECT_GE(Contests->ServerTime(), running + 2);
        running = Contests->ServerTime();
    }
}

TEST_F(ContestServiceTest, ScoresFollowTheRankAndAnUnrankedEntryEarnsNoRankPrize)
{
    struct Case {
        int Rank, Entrants, Base, Score;
    };
    for (const Case& test : {Case{1, 0, 80, 100}, Case{3, 0, 80, 80}, Case{2, 10, 80, 96}, Case{10, 10, 80, 80},
                             Case{0, 10, 80, 99}, Case{5, 2000, 80, 99}}) {
        SCOPED_TRACE(fmt::format("rank {} of {}", test.Rank, test.Entrants));
        EXPECT_EQ(ContestService::GetScore(test.Rank, test.Entrants, test.Base), test.Score);
    }

    // A developer's local result that the server never ranked: participation only, no gems, no tier shown.
    const auto contest = Contests->GetContest(103);
    auto entry = New<DB::UserContest>();
    entry->ContestId = 103;
    entry->ServerRecordId = ContestService::FakeResultRecordId;
    entry->TotalUser = 50;
    Data->Connection()->Insert(*entry);
    Contests = New<ContestService>(Data);
    const int gems = Player()->UserGem;
    const int coins = Player()->UserCoin;
    EXPECT_FALSE(Contests->CanShowGoodGreatRewardInResult(contest, 0));
    EXPECT_FALSE(Contests->CheckContestFinishedAndNotRewardYet());
    ASSERT_EQ(Reward(103), std::pair(true, 0));
    EXPECT_EQ(Player()->UserGem, gems);
    EXPECT_EQ(Player()->UserCoin, coins + Contests->GetParticipantRewardBasedOnLevel(100));
    EXPECT_EQ(Contests->GetUserContest(103)->Rewarded, 1);
}

// A names answer that names none of the winners is still an answer: the result screen then shows no name, and does not
// keep saying that one is on its way.
TEST_F(ContestServiceTest, WinnerNamesThatTheServerDoesNotKnowAreHeldAsNone)
{
    EXPECT_FALSE(Contests->TopTenUserNames(101)) << "before any answer";
    Contests->GetUserProfileNameByUserIds(101, {"987654321"});
    ASSERT_TRUE(AwaitInRealTime([&] { return Contests->TopTenUserNames(101).has_value(); }));
    EXPECT_TRUE(Contests->TopTenUserNames(101)->empty());
}

TEST_F(ContestServiceTest, TheReuseCountdownIsMeasuredInUtc)
{
    Clock::SetZone(TimeSpan::FromHours(10));
    auto unlock = New<DB::UserUnlockItem>();
    unlock->LastSubmitedGameTime = Clock::UtcNow().AddDays(-29);
    const TimeSpan left = Contests->DressupObjectTimeRemaining(unlock);
    EXPECT_NEAR(left.TotalHours(), 24, 0.1);
    unlock->LastSubmitedGameTime = Clock::UtcNow().AddDays(-31);
    EXPECT_EQ(Contests->DressupObjectTimeRemaining(unlock), TimeSpan());
    Clock::SetZone(std::nullopt);
}

// By the server's clock: the time left to enter reads in hours under a day and in days above, and says "Soon" once the
// entries have closed; the voting's counts 48 hours past them, whatever the voting hours that the joined alert names.
TEST_F(ContestServiceTest, TheTimesLeftToEnterAndToVoteReadByTheServersClock)
{
    const int64_t now = Contests->ServerTime();
    const auto contest = New<DB::Contest>();
    for (const auto& [left, text] : {std::pair{3'725, "1h2m5s"}, {90'000, "1d1h0m"}, {0, "0h0m0s"}, {-5, "Soon"}}) {
        contest->EndTimestamp = now + left;
        EXPECT_EQ(Contests->GetContestEnterRemainingTime(contest), text) << left;
        EXPECT_EQ(Contests->GetContestEnterRemainingTimeSecs(contest), left);
    }
    contest->EndTimestamp = now - 172'800;
    EXPECT_EQ(Contests->GetContestVoteRemainingTime(contest), "Soon");
    contest->EndTimestamp = now - 172'800 + 3'725;
    EXPECT_EQ(Contests->GetContestVoteRemainingTime(contest), "1h2m5s");
    contest->ContestType = "sn_daily";
    EXPECT_EQ(ContestService::GetContestVotingHours(*contest), 24);
    EXPECT_EQ(Contests->GetContestVoteRemainingTime(contest), "1h2m5s");
    EXPECT_EQ(Contests->GetContestEnterRemainingTime(nullptr), "N/A");
    EXPECT_EQ(Contests->GetContestVoteRemainingTime(nullptr), "N/A");
    EXPECT_EQ(Contests->GetContestEnterRemainingTimeSecs(nullptr), 0);
}

TEST_F(ContestServiceTest, EveryPictureDownloadAnswersOnceAndOnlyAWholePictureIsAPicture)
{
    const auto load = [&](const std::string& path) { return LoadPicture(path); };
    EXPECT_EQ(load(""), std::pair(false, std::size_t(0)));
    ScriptedServer missing(ScriptedServer::Reply{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"});
    EXPECT_FALSE(LoadPictureFrom(missing).first);
    ScriptedServer text(ScriptedServer::Ok("this is no picture"));
    EXPECT_FALSE(LoadPictureFrom(text).first);
    // Every attempt breaks off: what the attempts left behind is no picture.
    ScriptedServer broken(ScriptedServer::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n\xFF\xD8\xFF\xE0",
                                                ScriptedServer::Then::Close});
    EXPECT_FALSE(LoadPictureFrom(broken).first);
    EXPECT_TRUE(load(BackendUrl() + "/content/server/entries/a.jpg").first);
}

// A picture's download ends within its bound, however the server misbehaves: one that takes the connection and says
// nothing, or drips its body a byte at a time, is cut off once the attempts together have taken `ImageTimeout`, and
// one that sends more than a picture holds is refused, not kept in memory. A sound server then serves the next.
TEST_F(ContestServiceTest, APictureFromAStallingOrFloodingServerFailsWithinItsBounds)
{
    const auto timeout = std::exchange(ContestService::ImageTimeout, std::chrono::milliseconds(500));
    // Given back however the test ends, so that no later test's pictures give up after half a second.
    const ScopeExit restore([timeout] { ContestService::ImageTimeout = timeout; });
    using Then = ScriptedServer::Then;
    const std::string jpeg = "\xFF\xD8\xFF\xE0";
    const std::pair<const char*, ScriptedServer::Reply> cases[] = {
        {"silent", {"", Then::Stall}},
        {"dripping",
         {"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + jpeg, Then::Stall, "x", 100'000,
          std::chrono::milliseconds(50)}},
        {"flooding",
         {fmt::format("HTTP/1.1 200 OK\r\nContent-Length: {}\r\n\r\n{}", (64 << 20) + jpeg.size(), jpeg), Then::Close,
          std::string(64 * 1024, 'x'), 64 << 20}},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        ScriptedServer server(reply);
        const auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(LoadPictureFrom(server), std::pair(false, std::size_t(0)));
        // Far above the bound, far below the attempts' own time-outs (30 s to read, 10 minutes to come).
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(20));
    }
    ContestService::ImageTimeout = timeout;
    EXPECT_TRUE(LoadPicture(BackendUrl() + "/content/server/entries/a.jpg").first);
}

// The bound holds a picture's own exchanges, not its wait for one of the pool's four workers: on a slow but sound link
// a gallery of more pictures than workers loads whole, though the last of them answer well after one bound is over.
TEST_F(ContestServiceTest, PicturesThatWaitForAWorkerOnASlowLinkAreNotCutOff)
{
    const auto timeout = std::exchange(ContestService::ImageTimeout, std::chrono::milliseconds(1'000));
    const ScopeExit restore([timeout] { ContestService::ImageTimeout = timeout; });
    ScriptedServer slow(
        [](const std::string&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return ScriptedServer::Ok("\xFF\xD8\xFF\xE0");
        },
        ScriptedServer::Serving::AtOnce);
    SetBackend(slow.Url());
    constexpr int Pictures = 20; // five rounds of the workers, each well within the bound
    int answers = 0;
    std::vector<int> loaded;
    for (int recordId = 1; recordId <= Pictures; ++recordId)
        Dispatcher()->EnqueueOnMainThread(ContestService::LoadImageAsyncEnumerator(
            recordId, fmt::format("{}/{}.jpg", slow.Url(), recordId), [&](int id, bool ok, const Bytes&) {
                ++answers;
                if (ok)
                    loaded.push_back(id);
            }));
    EXPECT_TRUE(AwaitInRealTime([&] { return answers == Pictures; }));
    SetBackend(BackendUrl());
    EXPECT_EQ(loaded.size(), std::size_t(Pictures));
    EXPECT_EQ(slow.Requests().size(), std::size_t(Pictures));
}

// Nor does it hold a picture that keeps coming: on a slow but steady link, in one attempt or over attempts that each
// break off and resume where the last one stopped, a picture that takes longer than the bound in all loads whole.
TEST_F(ContestServiceTest, APictureThatKeepsComingSlowlyIsNotCutOff)
{
    const auto timeout = std::exchange(ContestService::ImageTimeout, std::chrono::milliseconds(1'000));
    const ScopeExit restore([timeout] { ContestService::ImageTimeout = timeout; });
    const std::string jpeg = "\xFF\xD8\xFF\xE0";
    constexpr std::int64_t Body = 64 * 2048; // 2 KB every 25 ms: some 1.6 s in all
    constexpr std::int64_t Total = 4 + Body;
    for (const std::int64_t attemptBytes : {Body, Body / 4}) {
        SCOPED_TRACE(attemptBytes);
        ScriptedServer server([&](const std::string& request) {
            const std::size_t range = request.find("bytes=");
            const std::int64_t from = range == std::string::npos ? 0 : std::stoll(request.substr(range + 6));
            std::string head = fmt::format("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes {}-{}/{}\r\n"
                                           "Content-Length: {}\r\n\r\n",
                                           from, Total - 1, Total, Total - from);
            if (from == 0)
                head += jpeg;
            const std::int64_t left = Total - std::max<std::int64_t>(from, 4);
            return ScriptedServer::Reply{head, ScriptedServer::Then::Close, std::string(2048, 'x'),
                                         std::min(left, attemptBytes), std::chrono::milliseconds(25)};
        });
        const auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(LoadPictureFrom(server), std::pair(true, std::size_t(Total)));
        EXPECT_GT(std::chrono::steady_clock::now() - before, ContestService::ImageTimeout) << "longer than the bound";
        EXPECT_EQ(server.Requests().size(), std::size_t(attemptBytes == Body ? 1 : 4));
    }
}

// Nor does it hold the wait for one of the client's eight workers, which the calls and downloads of the whole game
// share: a picture asked for while they all wait on a slow server loads once one is free.
TEST_F(ContestServiceTest, APictureThatWaitsForTheClientsWorkersIsNotCutOff)
{
    const auto timeout = std::exchange(ContestService::ImageTimeout, std::chrono::milliseconds(1'000));
    const ScopeExit restore([timeout] { ContestService::ImageTimeout = timeout; });
    constexpr auto Busy = std::chrono::milliseconds(1'500);
    ScriptedServer server(
        [Busy](const std::string& request) {
            if (request.starts_with("GET /busy"))
                std::this_thread::sleep_for(Busy);
            return ScriptedServer::Ok("\xFF\xD8\xFF\xE0");
        },
        ScriptedServer::Serving::AtOnce);
    SetBackend(server.Url());
    std::vector<Ptr<Http::Request>> others;
    for (int other = 0; other < 8; ++other) {
        others.push_back(New<Http::Request>("GET", server.Url() + "/busy"));
        others.back()->Send();
    }
    const auto before = std::chrono::steady_clock::now();
    const auto got = LoadPicture(server.Url() + "/a.jpg");
    const auto waited = std::chrono::steady_clock::now() - before;
    for (const auto& other : others)
        other->WaitUntilDone();
    SetBackend(BackendUrl());
    EXPECT_EQ(got, std::pair(true, std::size_t(4)));
    EXPECT_GT(waited, ContestService::ImageTimeout) << "the picture waited for a worker";
}

// The local server starts on a free port at every launch: what it kept must still be found at its new address, rows
// that an earlier build wrote with a whole address of the old port included.
TEST_F(ContestServiceTest, PicturesAreFoundAfterTheServerStartsAgainOnAnotherPort)
{
    ASSERT_EQ(Update(), std::pair(true, 0));
    ASSERT_EQ(Submit(101), std::pair(true, 0));
    const std::string before = BackendUrl();
    EXPECT_THAT(Contests->GetUserContest(101)->SubmittedPath.Get(), testing::StartsWith(before + "/contest-pictures/"));
    GoOffline();
    {
        LocalBackend::Store store(BackendFolder() / "backend.db");
        store.Run("UPDATE contest_entry SET image_path = ? || image_path WHERE record_id % 2 = 0", {before});
    }
    // The old port stays taken, so that the server cannot start on it again.
    httplib::Server holder;
    const int oldPort = std::stoi(before.substr(before.rfind(':') + 1));
    ASSERT_TRUE(holder.bind_to_port("127.0.0.1", oldPort));
    GoOnline();
    ASSERT_NE(BackendUrl(), before);

    Clock::Advance(TimeSpan::FromHours(20 + 49));
    ASSERT_EQ(Update(), std::pair(true, 0));
    const auto entry = Contests->GetUserContest(101);
    EXPECT_THAT(entry->SubmittedPath.Get(), testing::StartsWith(BackendUrl() + "/contest-pictures/"));
    EXPECT_TRUE(LoadPicture(entry->SubmittedPath).first);
    std::optional<std::pair<bool, int>> ranked;
    Contests->UpdateContestAndTopTen(Contests->GetContest(101), [&](bool ok, int code) { ranked = {ok, code}; });
    ASSERT_EQ(Await(ranked), std::pair(true, 0));
    const auto topTen = Contests->GetTopTenList(Contests->GetContest(101));
    ASSERT_FALSE(topTen.empty());
    for (const auto& ranks : topTen) {
        EXPECT_THAT(ranks.ImagePath, testing::StartsWith(BackendUrl() + "/"));
        EXPECT_TRUE(LoadPicture(ranks.ImagePath).first) << ranks.ImagePath;
    }
}

TEST_F(ContestServiceTest, AnUpdateIsOneCommitOfTheSaveAndOneOfThePreferences)
{
    ASSERT_EQ(Update(), std::pair(true, 0));
    // New finished contests, a new stamp for them and new and changed entries: each file changes in several places.
    Json records = Json::List();
    for (int entry = 101; entry <= 120; ++entry)
        records.Add(Json::Table({{"contest_id", std::to_string(entry)},
                                 {"submitted_count", "1"},
                                 {"server_record_id", std::to_string(1000 + entry)},
                                 {"user_last_update", "1900000000"}}));
    const Json reply =
        Json::Table({{"success", "1"},
                     {"server_timestamp", "1900000000"},
                     {"contest_data",
                      Json::Table({{"latest_update", "1900000000"}, {"finished_list", Json::List({"901", "902"})}})},
                     {"voting_contest_data", Json::Table({{"voting_list", Json::List()}})},
                     {"record_data", records}});
    const std::string save = DatabaseManager::UserDbPath();
    const std::string preferences = Paths()->GetSecureDocumentPath(Vessa::IO::PreferencesDB::FileName);
    const int saved = WriteAheadLog::Of(save).Commits, preferred = WriteAheadLog::Of(preferences).Commits;
    std::optional<bool> answered;
    Contests->ApplyUpdate(reply, [&](bool ok, int) {
        answered = ok;
        // Written before the screen hears of it.
        EXPECT_EQ(WriteAheadLog::Of(save).Commits, saved + 1);
        EXPECT_EQ(WriteAheadLog::Of(preferences).Commits, preferred + 1);
    });
    EXPECT_EQ(answered, true);
    EXPECT_THAT(Contests->FinishedContestIdList(), testing::IsSupersetOf({901, 902}));
    EXPECT_EQ(Contests->GetUserContest(120)->ServerRecordId.Get(), 1120);
}

// An update whose entries the save refuses leaves them in memory as the save has them, so that the same reply later
// finds them changed and writes them.
TEST_F(ContestServiceTest, AnUpdateWhoseEntriesCannotBeSavedIsTakenAgainWhenRepeated)
{
    ASSERT_EQ(Update(), std::pair(true, 0));
    const auto reply = [](int record) {
        return Json::Table(
            {{"success", "1"},
             {"record_data",
              Json::List({Json::Table(
                  {{"contest_id", "101"}, {"submitted_count", "1"}, {"server_record_id", std::to_string(record)}})})}});
    };
    const auto saved = [&] {
        return Data->Connection()->ExecuteScalar<int>(
            "select server_record_id from user_contest where contest_id = 101");
    };
    Contests->ApplyUpdate(reply(1101), [](bool, int) {});
    ASSERT_EQ(saved(), 1101);
    {
        const RefusedCommits refused(Data, {"user_contest"});
        EXPECT_THROW(Contests->ApplyUpdate(reply(2101), [](bool, int) {}), SQLite::SQLiteException);
    }
    EXPECT_EQ(Contests->GetUserContest(101)->ServerRecordId.Get(), 1101);

    Contests->ApplyUpdate(reply(2101), [](bool, int) {});
    EXPECT_EQ(saved(), 2101);
}

TEST_F(ContestServiceTest, AFinishedListThatTheServerRepeatsStillBringsInTheEntriesThatCameWithIt)
{
    const auto apply = [&](Json records) {
        Contests->ApplyUpdate(Json::Table({{"success", "1"},
                                           {"contest_data", Json::Table({{"finished_list", Json::List({"103"})}})},
                                           {"record_data", std::move(records)}}),
                              [](bool, int) {});
    };
    apply(Json::List());
    ASSERT_THAT(Ids(Contests->AllFinishContestList()), ElementsAre(103));
    EXPECT_TRUE(Contests->JoinedFinishContest().empty());
    // The same finished list, now with the player's entry of that contest, as a restored account's first update.
    apply(Json::List({Json::Table({{"contest_id", "103"}, {"submitted_count", "1"}, {"server_record_id", "77"}})}));
    EXPECT_THAT(Ids(Contests->JoinedFinishContest()), ElementsAre(103));
}

TEST_F(ContestServiceTest, WorkersReadCopiesOfTheListsWhileUpdatesChangeThem)
{
    ASSERT_EQ(Update(), std::pair(true, 0));
    std::atomic<bool> stop = false;
    std::atomic<int> reads = 0;
    std::vector<std::jthread> workers;
    for (int worker = 0; worker < 3; ++worker)
        workers.emplace_back([&] {
            while (!stop) {
                for (const auto& contest : Contests->AllFinishContestList())
                    EXPECT_TRUE(contest);
                EXPECT_LE(Contests->FinishedContestIdList().size(), 4u);
                Contests->DownloadedContestId();
                ++reads;
            }
        });
    for (int round = 0; round < 200; ++round) {
        const Json finished = Json::List({"103", std::to_string(900 + round % 2)});
        Contests->ApplyUpdate(Json::Table({{"success", "1"},
                                           {"contest_data", Json::Table({{"finished_list", finished}})},
                                           {"voting_contest_data", Json::Table({{"voting_list", Json::List()}})}}),
                              [](bool, int) {});
        Contests->AddDownloadedContestId(round);
    }
    while (reads < 100)
        std::this_thread::yield();
    stop = true;
    workers.clear();
    EXPECT_THAT(Contests->FinishedContestIdList(), ElementsAre(103, 900, 901));
}

TEST_F(ContestServiceTest, TheServersVotingListNamesTheContestsToVoteOnAndTheirRounds)
{
    struct Case {
        const char* FinalRound;
        const char* Average;
        bool Final;
        float Count;
    };
    // The flag is a word in any case; a count that is not a number from end to end counts as none.
    const Case cases[] = {{"True", "12.5", true, 12.5f}, {"true", "3", true, 3},   {"1", "7", false, 7},
                          {"False", "12abc", false, 0},  {"yes", "NaN", false, 0}, {"", "", false, 0}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.FinalRound);
        const auto row = [&](const char* id) {
            return Json::Table(
                {{"contest_id", id}, {"final_round_started", test.FinalRound}, {"average_voted_count", test.Average}});
        };
        // 101 still takes entries, 999 is no contest of the game's: neither is offered, whatever the server says.
        Contests->ApplyUpdate(Json::Table({{"success", "1"},
                                           {"server_timestamp", std::to_string(Clock::UtcNow().ToUnixSeconds())},
                                           {"voting_contest_data", Json::Table({{"voting_list", Json::List({
                                                                                                    row("101"),
                                                                                                    row("102"),
                                                                                                    row("999"),
                                                                                                })}})}}),
                              [](bool, int) {});
        const auto list = Contests->GetVoteList();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->ContestId, 102);
        EXPECT_EQ(list[0]->FinalRoundStarted, test.Final);
        EXPECT_FLOAT_EQ(list[0]->AverageVotedCount, test.Count);
    }
}

TEST_F(ContestServiceTest, AnEntryPictureThatTheAlbumCannotTakeStillAnswers)
{
    int answers = 0;
    std::optional<bool> saved;
    Contests->SaveToGallery(Contests->GetContest(101), Bytes{0xFF, 0xD8, 0xFF, 0xD9}, [&](bool ok) {
        ++answers;
        saved = ok;
    });
    RunFrames(3);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(saved, false);
}

// The entry stands whatever becomes of its picture, and the screen that made it goes on: a picture whose pixels
// cannot be read, a boutique's or an entry's, is told as not saved, once, and nothing is thrown at that screen.
TEST_F(ContestServiceTest, APictureThatCannotBeReadIsToldAsNotSavedOnce)
{
    const Handle<Texture2D> picture = NewThing<Texture2D>(64, 80, TextureFormat::RGB24);
    picture->Apply(true);
    std::vector<bool> heard;
    const auto report = [&](bool saved) { heard.push_back(saved); };
    EXPECT_NO_THROW(Contests->SaveEntryPicture(Contests->GetContest(101), picture, report));
    EXPECT_NO_THROW(Contests->SaveBoutiquePicture(picture, report));
    RunFrames(3);
    EXPECT_THAT(heard, ElementsAre(false, false));
}

TEST_F(ContestServiceTest, EveryActionAnswersWhenTheServerMisbehaves)
{
    ASSERT_EQ(Update(), std::pair(true, 0));
    ASSERT_EQ(Submit(101), std::pair(true, 0));
    const int keys = Player()->UserKey;
    const auto contest = Contests->GetContest(101);
    // Each call, and the code it reported; -99 while it has not answered.
    const std::vector<std::pair<const char*, std::function<void(int&)>>> calls = {
        {"update", [&](int& code) { Contests->InitUpdate([&](bool ok, int got) { code = ok ? 1 : got; }); }},
        {"entry",
         [&](int& code) {
             Contests->SubmitSnapshot(contest, NewThing<Texture2D>(64, 80, TextureFormat::RGB24), true, nullptr,
                                      [&](bool ok, int got) { code = ok ? 1 : got; });
         }},
        {"pair",
         [&](int& code) {
             Contests->GetVotingList(
                 contest, [&](int, Bytes, int, Bytes) { code = 1; }, [&](int got) { code = got; }, [](bool) {}, false,
                 false);
         }},
        {"vote",
         [&](int& code) {
             Contests->Vote(
                 contest, 1, 2, [&](const Json&, const Json&, bool) { code = 1; }, [&](int got) { code = got; }, false,
                 false);
         }},
        {"skip",
         [&](int& code) {
             Contests->SkipVote(
                 contest, 1, 2, [&](int, int, int, bool) { code = 1; }, [&](int got) { code = got; }, false, false);
         }},
        {"top ten",
         [&](int& code) { Contests->UpdateContestAndTopTen(contest, [&](bool ok, int got) { code = ok ? 1 : got; }); }},
        {"reward", [&](int& code) { Contests->GetReward(contest, [&](bool ok, int got) { code = ok ? 1 : got; }); }},
        {"share",
         [&](int& code) {
             Contests->UploadImage(NewThing<Texture2D>(64, 80, TextureFormat::RGB24), "share", true,
                                   [&](bool ok, const std::string&) { code = ok ? 1 : -3; });
         }},
    };
    const std::pair<const char*, ScriptedServer::Reply> servers[] = {
        {"no answer", {"", ScriptedServer::Then::Close}},
        {"an error status", {"HTTP/1.1 503 Busy\r\nContent-Length: 0\r\n\r\n"}},
        {"malformed", ScriptedServer::Ok("{\"children\":[{")},
        {"cut off", {"HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\n{\"children\":[", ScriptedServer::Then::Close}},
    };
    for (const auto& [server, reply] : servers) {
        ScriptedServer misbehaving(reply);
        SetBackend(misbehaving.Url());
        for (const auto& [name, call] : calls) {
            SCOPED_TRACE(fmt::format("{}, {}", name, server));
            int code = -99;
            call(code);
            EXPECT_TRUE(AwaitInRealTime([&] { return code != -99; }));
            EXPECT_NE(code, 1);
        }
    }
    ASSERT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }));
    // Nothing is lost: the keys, the entry and the clock stay as they were.
    EXPECT_EQ(Player()->UserKey, keys);
    EXPECT_TRUE(Contests->GetUserContest(101));
    EXPECT_EQ(Contests->GetUserContest(101)->Rewarded, 0);
    EXPECT_TRUE(Contests->Inited());
}

TEST_F(ContestServiceTest, ASlowAnswerKeepsTheGameGoingAndPaysOnceAndAHugeOneIsRefused)
{
    ASSERT_EQ(Update(), std::pair(true, 0));
    ASSERT_EQ(Submit(101), std::pair(true, 0));
    const auto contest = Contests->GetContest(101);
    const int coins = Player()->UserCoin, keys = Player()->UserKey;
    // A reward that trickles in over about two seconds: its body comes first, then the white space after it.
    const std::string reward = R"({"success":"1","data":{"contest_id":"101","rewarded":"1","ranking":"0"}})";
    ScriptedServer slow([&](const std::string& request) {
        const std::string body = AnswerEachCall(request, reward);
        constexpr int Padding = 40;
        return ScriptedServer::Reply{
            fmt::format("HTTP/1.1 200 OK\r\nContent-Length: {}\r\n\r\n{}", body.size() + Padding, body),
            ScriptedServer::Then::Close, " ", Padding, std::chrono::milliseconds(50)};
    });
    SetBackend(slow.Url());
    // Collected twice, as by a second tap while the first answer is on its way.
    std::vector<std::pair<bool, int>> answers;
    for (int tap = 0; tap < 2; ++tap)
        Contests->GetReward(contest, [&](bool success, int code) { answers.emplace_back(success, code); });
    const int before = Time::FrameCount();
    EXPECT_TRUE(AwaitInRealTime([&] { return answers.size() == 2; }));
    EXPECT_GT(Time::FrameCount() - before, 10) << "the frames go on while the answer comes";
    EXPECT_THAT(answers, ElementsAre(std::pair(true, 0), std::pair(true, 0)));
    EXPECT_EQ(Player()->UserCoin, coins + Contests->GetParticipantRewardBasedOnLevel(100));
    EXPECT_EQ(Contests->GetUserContest(101)->Rewarded, 1);

    // An answer that never ends is cut off at the client's ceiling and pays nothing.
    ScriptedServer huge(
        ScriptedServer::Reply{"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n{\"children\":[",
                              ScriptedServer::Then::Close, "0,", std::int64_t{64} << 20});
    SetBackend(huge.Url());
    const int paid = Player()->UserCoin;
    for (const auto& call : std::vector<std::function<void(std::optional<std::pair<bool, int>>&)>>{
             [&](auto& answer) { Contests->InitUpdate([&](bool ok, int code) { answer = {ok, code}; }); },
             [&](auto& answer) { Contests->GetReward(contest, [&](bool ok, int code) { answer = {ok, code}; }); }}) {
        std::optional<std::pair<bool, int>> answer;
        call(answer);
        EXPECT_EQ(Await(answer), std::pair(false, -1));
    }
    ASSERT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }));
    EXPECT_EQ(Player()->UserCoin, paid);
    EXPECT_EQ(Player()->UserKey, keys);
    EXPECT_TRUE(Contests->Inited());
}

TEST_F(ContestServiceTest, ThePlayersLeaveAloneAContestThatEndedLongBeforeTheServerFirstSawIt)
{
    // Voting ends two days after the entries close: 104 finished fifteen days ago, 105 eight days ago.
    AddContest({104, "sn_fashion", -24 * 20, -24 * 17});
    AddContest({105, "sn_fashion", -24 * 12, -24 * 10});
    ASSERT_EQ(Update(), std::pair(true, 0));
    EXPECT_THAT(Contests->FinishedContestIdList(), testing::UnorderedElementsAre(103, 105));
    LocalBackend::Store store(BackendFolder() / "backend.db", true);
    const auto entrants = [&](int id) {
        return store.Run("SELECT count(*) AS n FROM contest_entry WHERE contest_id = ?", {id}).at(0)["n"].ToString();
    };
    EXPECT_EQ(entrants(104), "0");
    EXPECT_NE(entrants(105), "0");

    // Once no contest is voting the server lists none; the one that it never saw is not offered for votes either.
    Clock::Advance(TimeSpan::FromHours(20 + 49));
    ASSERT_EQ(Update(), std::pair(true, 0));
    EXPECT_THAT(Contests->FinishedContestIdList(), testing::UnorderedElementsAre(101, 102, 103, 105));
    EXPECT_THAT(Ids(Contests->GetVoteList()), testing::IsEmpty());
}

namespace {

/// The contest screen over the same server: what a visit leaves behind when it is cut short.
/// The screen with its alerts and the award's unlock popup kept to be read and answered.
class RecordingContestScreen : public ContestViewModel {
public:
    using ContestViewModel::ContestViewModel;

    struct Shown {
        Ptr<Alert> Alert;
        std::function<void()> Confirmed;
    };
    std::vector<Shown> Alerts;
    std::vector<int> UnlockedItems;
    std::function<void()> CloseUnlockPopup;

    void ShowAlert(Ptr<Alert> alert, std::function<void()> confirmed, std::function<void()>) override
    {
        Alerts.push_back({std::move(alert), std::move(confirmed)});
    }

protected:
    void OpenUnlockDressupItemPopup(const Ptr<DB::Contest>& contest, std::function<void()> closed) override
    {
        UnlockedItems.push_back(contest->RewardGreatValue);
        CloseUnlockPopup = std::move(closed);
    }
};

class ContestScreenTest : public ContestServiceTest {
protected:
    void SetUp() override
    {
        ContestServiceTest::SetUp();
        Screen = New<RecordingContestScreen>(Data, Contests);
    }

    bool AlertShown(const std::string& title) const
    {
        return !Screen->Alerts.empty() && Screen->Alerts.back().Alert->Title == title;
    }

    void ConfirmAlert()
    {
        ASSERT_FALSE(Screen->Alerts.empty());
        const auto confirmed = Screen->Alerts.back().Confirmed;
        Screen->Alerts.pop_back();
        if (confirmed)
            confirmed();
    }

    /// The pair is shown, then the server goes before the answer, a vote or a skip, is sent.
    /// Answers a voting pair once the server has gone, or has begun to answer so.
    void AnswerWithTheServerGone(bool isSkip, const std::optional<ScriptedServer::Reply>& misbehaving = {})
    {
        using State = ContestViewModel::ContestViewState;
        Screen->BeginVoteCommand.Execute();
        ASSERT_TRUE(
            AwaitInRealTime([&] { return Screen->State() == State::Vote && !Screen->Vot1RawData.Get().empty(); }));
        std::optional<ScriptedServer> server;
        if (misbehaving) {
            server.emplace(*misbehaving);
            SetBackend(server->Url());
        } else {
            GoOffline();
        }
        auto& answer = isSkip ? Screen->SkipVoteCommand : Screen->Vot1Command;
        answer.Execute();
        // A second tap while the first answer is on its way sends nothing more.
        answer.Execute();
        ASSERT_TRUE(AwaitInRealTime([&] { return AlertShown("Network Problem"); }));
        EXPECT_EQ(Screen->Alerts.size(), 1u);
        // Only a vote names its error's code.
        EXPECT_EQ(Screen->Alerts.back().Alert->Content.find("Error Code") != std::string::npos, !isSkip);
        ConfirmAlert();
        EXPECT_EQ(Screen->State(), State::MainMenu);
        EXPECT_EQ(Screen->VotedCount(), 0);
    }

    void TearDown() override
    {
        Screen->Dispose();
        Screen = nullptr;
        ContestServiceTest::TearDown();
    }

    /// Opens the screen and waits for its main menu.
    void Open()
    {
        Screen->OnEnter(0, false);
        ASSERT_TRUE(AwaitInRealTime([&] { return Screen->State() == ContestViewModel::ContestViewState::MainMenu; }));
    }

    Ptr<RecordingContestScreen> Screen;
};

}

TEST_F(ContestScreenTest, AnUpdateThatFailsLeavesTheScreenLoadingBehindItsAlert)
{
    GoOffline();
    Screen->OnEnter(0, false);
    ASSERT_TRUE(AwaitInRealTime([&] { return AlertShown("Network Problem"); }));
    EXPECT_EQ(Screen->State(), ContestViewModel::ContestViewState::Loading);
    EXPECT_EQ(Screen->MainMenuContestList.Count(), 0);
    Screen->OnLeave();
    EXPECT_EQ(Screen->State(), ContestViewModel::ContestViewState::None);
    GoOnline();
}

TEST_F(ContestScreenTest, AnswersOfAnEarlierVisitChangeNothingOnTheNextOne)
{
    using State = ContestViewModel::ContestViewState;
    using Select = ContestViewModel::ResultSelectContestState;
    // The update is answered after the screen has closed: the closed screen stays closed and empty.
    Screen->OnEnter(0, false);
    Screen->OnLeave();
    ASSERT_EQ(Update(), std::pair(true, 0));
    EXPECT_TRUE(AwaitInRealTime([&] { return Contests->Inited(); }));
    EXPECT_EQ(Screen->State(), State::None);
    EXPECT_EQ(Screen->MainMenuContestList.Count(), 0);

    // A visit opens on the contests to vote on; leaving while a pair is on its way, and coming back, shows no pair.
    Open();
    ASSERT_EQ(Screen->MainTagIndex.Get(), 1);
    ASSERT_TRUE(Screen->SelectedRow());
    EXPECT_EQ(Screen->SelectedRow()->Contest()->ContestId, 102);
    Screen->BeginVoteCommand.Execute();
    ASSERT_EQ(Screen->State(), State::Loading);
    Screen->OnLeave();
    Open();
    // The server answers in order: once a later pair has come, the earlier one has too.
    EXPECT_FALSE(NextPair(102).Failure);
    EXPECT_EQ(Screen->State(), State::MainMenu);
    EXPECT_TRUE(Screen->Vot1RawData.Get().empty());

    // A vote and a skip answered after the player left count nothing in the next visit, and a late `NextVote` of
    // the view's sequence after a vote asks for no pair.
    for (const bool skip : {false, true}) {
        Screen->BeginVoteCommand.Execute();
        ASSERT_TRUE(AwaitInRealTime([&] { return Screen->State() == State::Vote; }));
        (skip ? Screen->SkipVoteCommand : Screen->Vot1Command).Execute();
        EXPECT_EQ(Screen->VoteIndex.Get(), 0);
        Screen->OnLeave();
        Open();
        EXPECT_FALSE(NextPair(102).Failure);
        EXPECT_EQ(Screen->VotedCount(), 0);
        EXPECT_EQ(Screen->VoteIndex.Get(), 0);
        Screen->NextVote();
        EXPECT_EQ(Screen->State(), State::MainMenu);
    }

    // A result asked for in an earlier visit shows nothing in this one.
    Screen->ResultCommand.Execute();
    ASSERT_EQ(Screen->State(), State::Result);
    ASSERT_FALSE(Screen->ResultContestList.Count() == 0);
    EXPECT_EQ(Screen->ResultSelectState.Get(), static_cast<int>(Select::SelectedContest));
    Screen->OnLeave();
    Open();
    Screen->ResultCommand.Execute();
    Screen->SelectedContestInResult(nullptr);
    std::optional<std::pair<bool, int>> ranked;
    Contests->UpdateContestAndTopTen(Contests->GetContest(103), [&](bool ok, int code) { ranked = {ok, code}; });
    ASSERT_EQ(Await(ranked), std::pair(true, 0));
    EXPECT_EQ(Screen->ResultSelectState.Get(), static_cast<int>(Select::None));
    EXPECT_TRUE(Screen->ResultImageRawData.Get().empty());

    // A row of an earlier visit no longer selects anything.
    Screen->BackFromResultCommand.Execute();
    const auto oldRow = Screen->SelectedRow();
    Screen->OnLeave();
    Open();
    Screen->EnterCommand.Execute();
    const auto selected = Screen->SelectedRow();
    oldRow->SelectCommand.Execute();
    EXPECT_EQ(Screen->SelectedRow(), selected);
}

TEST_F(ContestScreenTest, ASessionOfVotesCountsSkipsAndPaysOnceAtItsEnd)
{
    using State = ContestViewModel::ContestViewState;
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->Init();
    RunFrames(3);
    // The session's demo pair, one of its three, is told to the attribution wrapper, which logs it for analytics.
    std::vector<std::string> voted;
    const Subscription listening = Analytics::Reported().Subscribe([&](const Analytics::Event& event) {
        if (event.To == Analytics::Channel::Analytics && event.Name.starts_with("Vote_") &&
            event.Name.ends_with("_Challenge") && event.Name != "Vote_Challenge")
            voted.push_back(event.Name);
    });
    Open();
    const int keys = Player()->UserKey;
    const int coins = Player()->UserCoin;
    const int sessions = Data->UserStatLogger()->TotalVotingSessions;
    const int pay = Screen->GetVotingRewardCoins();
    Screen->BeginVoteCommand.Execute();
    const auto pairShown = [&] { return Screen->State() == State::Vote && !Screen->Vot1RawData.Get().empty(); };
    // Three votes a session: a vote, a skip, a vote.
    ASSERT_TRUE(AwaitInRealTime(pairShown));
    Screen->Vot1Command.Execute();
    Screen->Vot1Command.Execute();
    ASSERT_TRUE(AwaitInRealTime([&] { return Screen->VoteIndex.Get() == 1; }));
    EXPECT_THAT(Screen->Vote1ResultString, testing::MatchesRegex("Score [0-9]+%"));
    EXPECT_THAT(Screen->Vote2ResultString, testing::MatchesRegex("Score [0-9]+%"));
    // A second tap while the first vote was on its way counted nothing.
    EXPECT_EQ(Screen->VotedCount(), 1);
    EXPECT_FALSE(Screen->ShowVoteReward.Get());
    Screen->NextVote();
    ASSERT_TRUE(AwaitInRealTime(pairShown));
    Screen->SkipVoteCommand.Execute();
    ASSERT_TRUE(AwaitInRealTime([&] { return Screen->VoteIndex.Get() == 2; }));
    EXPECT_EQ(Screen->VotedCount(), 2);
    Screen->NextVote();
    ASSERT_TRUE(AwaitInRealTime(pairShown));
    Screen->Vot2Command.Execute();
    ASSERT_TRUE(AwaitInRealTime([&] { return Screen->VoteIndex.Get() == 1; }));
    EXPECT_EQ(Player()->UserCoin, coins);
    RunFrames(1);
    EXPECT_EQ(voted.size(), 1U);
    // A reward that cannot be saved pays nothing and counts no session; the next try pays once.
    Data->Connection()->Execute("create trigger full before update on user_data when new.user_coin <> old.user_coin "
                                "begin select raise(abort, 'no room'); end");
    Screen->NextVote();
    EXPECT_FALSE(Screen->ShowVoteReward.Get());
    EXPECT_EQ(Player()->UserKey, keys);
    EXPECT_EQ(Player()->UserCoin, coins);
    EXPECT_EQ(Data->GetSavedSetting("contest_102_voted_count", "contest_102_voted_count"), "");
    EXPECT_EQ(Data->UserStatLogger()->TotalVotingSessions, sessions);
    Data->Connection()->Execute("drop trigger full");
    Screen->NextVote();
    ASSERT_TRUE(Screen->ShowVoteReward.Get());
    Screen->NextVote();
    EXPECT_EQ(Screen->FinalVotingRewardCoin, pay);
    EXPECT_EQ(Player()->UserKey, keys + Contests->GetContest(102)->RewardKey);
    EXPECT_EQ(Player()->UserCoin, coins + pay);
    EXPECT_EQ(Data->UserStatLogger()->TotalVotingSessions, sessions + 1);
    // A second session of the same contest pays half.
    EXPECT_EQ(Screen->GetVotingRewardCoins(), std::max(1, pay / 2));
    // Back to the main menu, through a fresh update when the server said that the contest's voting has finished.
    Screen->VoteRewardOkCommand.Execute();
    EXPECT_TRUE(AwaitInRealTime([&] { return Screen->State() == State::MainMenu; }));
    EXPECT_FALSE(Screen->ShowVoteReward.Get());

    // The votes are used up: the next session's first pair says so and goes back without a reward.
    Screen->BeginVoteCommand.Execute();
    ASSERT_TRUE(AwaitInRealTime([&] { return AlertShown("Voting completed"); }));
    ConfirmAlert();
    EXPECT_EQ(Screen->State(), State::MainMenu);
    EXPECT_EQ(Player()->UserCoin, coins + pay);
}

// The answer to the last vote of a session is lost after the server counted it: the session's reward stays owed, and
// the next session, whose first pair the server refuses as the votes are used up, pays it, once.
TEST_F(ContestScreenTest, ASessionWhoseLastVoteLostItsAnswerIsPaidByTheNextOne)
{
    using State = ContestViewModel::ContestViewState;
    Open();
    const int keys = Player()->UserKey, coins = Player()->UserCoin;
    const int pay = Screen->GetVotingRewardCoins();
    const auto pairShown = [&] { return Screen->State() == State::Vote && !Screen->Vot1RawData.Get().empty(); };
    Screen->BeginVoteCommand.Execute();
    for (int vote = 1; vote < Screen->MaxVotedCount(); ++vote) {
        ASSERT_TRUE(AwaitInRealTime(pairShown));
        Screen->Vot1Command.Execute();
        ASSERT_TRUE(AwaitInRealTime([&] { return Screen->VoteIndex.Get() == 1; }));
        Screen->NextVote();
    }
    ASSERT_TRUE(AwaitInRealTime(pairShown));
    {
        AnswerDroppingProxy proxy(BackendUrl(), "actionVote");
        SetBackend(proxy.Url());
        Screen->Vot1Command.Execute();
        ASSERT_TRUE(AwaitInRealTime([&] { return AlertShown("Network Problem"); }));
        EXPECT_GE(proxy.Dropped, 1);
    }
    ConfirmAlert();
    SetBackend(BackendUrl());
    EXPECT_EQ(Screen->State(), State::MainMenu);
    EXPECT_EQ(Player()->UserCoin, coins);

    for (const bool paid : {true, false}) {
        SCOPED_TRACE(paid ? "owed" : "paid before");
        Screen->BeginVoteCommand.Execute();
        ASSERT_TRUE(AwaitInRealTime([&] { return AlertShown("Voting completed"); }));
        ConfirmAlert();
        EXPECT_EQ(Screen->ShowVoteReward.Get(), paid);
        EXPECT_EQ(Player()->UserKey, keys + Contests->GetContest(102)->RewardKey);
        EXPECT_EQ(Player()->UserCoin, coins + pay);
        if (paid)
            Screen->VoteRewardOkCommand.Execute();
        EXPECT_TRUE(AwaitInRealTime([&] { return Screen->State() == State::MainMenu; }));
    }
}

TEST_F(ContestScreenTest, AVoteThatCannotReachTheServerSaysSoWithItsCodeAndGoesBackToTheMenu)
{
    Open();
    AnswerWithTheServerGone(false);
}

TEST_F(ContestScreenTest, ASkipThatCannotReachTheServerSaysSoAndGoesBackToTheMenu)
{
    Open();
    AnswerWithTheServerGone(true);
}

TEST_F(ContestScreenTest, AVoteThatTheServerAnswersBadlyOrNeverSaysSoOnceAndGoesBackToTheMenu)
{
    const std::pair<const char*, ScriptedServer::Reply> replies[] = {
        {"an error status", {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n"}},
        {"garbage", ScriptedServer::Ok("<html>\x01\xff no reply")},
        {"accepted and never answered", {"", ScriptedServer::Then::Stall}},
    };
    Open();
    const int keys = Player()->UserKey;
    for (const auto& [name, reply] : replies) {
        SCOPED_TRACE(name);
        SetBackend(BackendUrl());
        AnswerWithTheServerGone(false, reply);
    }
    EXPECT_EQ(Player()->UserKey, keys);
}

TEST_F(ContestScreenTest, ASessionWhoseKeysAreSwitchedOffPaysOnlyItsCoins)
{
    using State = ContestViewModel::ContestViewState;
    Open();
    const int keys = Player()->UserKey;
    const int coins = Player()->UserCoin;
    Screen->SelectedRow()->IsDisableVoteReward = true;
    Screen->BeginVoteCommand.Execute();
    EXPECT_FALSE(Screen->ShowVoteKeyReward.Get());
    for (int vote = 0; vote < Screen->MaxVotedCount(); ++vote) {
        ASSERT_TRUE(AwaitInRealTime([&] { return Screen->State() == State::Vote; }));
        Screen->SkipVoteCommand.Execute();
        ASSERT_TRUE(AwaitInRealTime([&] { return Screen->VoteIndex.Get() == 2; }));
        Screen->NextVote();
    }
    ASSERT_TRUE(Screen->ShowVoteReward.Get());
    EXPECT_EQ(Player()->UserKey, keys);
    EXPECT_EQ(Player()->UserCoin, coins + Screen->FinalVotingRewardCoin);
}

TEST_F(ContestScreenTest, TheDevelopersResultListsNeedCheatModeAndShowTheKindAskedFor)
{
    Open();
    Screen->ResultCommand.Execute();
    const auto shown = Screen->ResultContestList.Count();
    // Without cheat mode the tools do nothing.
    Screen->CheatCommand.Execute(5);
    EXPECT_EQ(Screen->ResultContestList.Count(), shown);

    Player()->IsCheating = true;
    Screen->CheatCommand.Execute(6);
    ASSERT_GT(Screen->ResultContestList.Count(), 0);
    for (const auto& row : Screen->ResultContestList)
        EXPECT_TRUE(row->Contest()->IsBoutiqueContest()) << row->Contest()->ContestId;
    ASSERT_TRUE(Screen->SelectedRow());
    Screen->SelectedRow()->CheatCommand.Execute(4);
    EXPECT_TRUE(AlertShown("finish reset top 10 cache"));
}

TEST_F(ContestScreenTest, TheVoteTabOffersItsVoteOnlyForAContestInItsVoting)
{
    Open();
    const auto row = Screen->SelectedRow();
    ASSERT_TRUE(row);
    ASSERT_TRUE(Screen->CanAct.Get());
    // By a clock at which its entries are still open, the contest takes no votes yet.
    row->UpdateInEnter(row->Contest()->StartTimestamp + 1);
    Screen->SelectedContest(row);
    EXPECT_FALSE(Screen->CanAct.Get());
    row->UpdateInEnter(row->Contest()->EndTimestamp + 1);
    Screen->SelectedContest(row);
    EXPECT_TRUE(Screen->CanAct.Get());
}

TEST_F(ContestScreenTest, TheVoteTabKeepsTheContestsOwnDescriptionBesideWhatVotersAreAsked)
{
    Open();
    const auto row = Screen->SelectedRow();
    ASSERT_TRUE(row);
    row->Contest()->Detail = "Dress for a day by the sea.";
    row->Contest()->VoteDescription = "Who wears the sea best?";
    Screen->SelectedContest(row);
    EXPECT_EQ(Screen->ContestDetail.Get(), "Dress for a day by the sea.");
    EXPECT_EQ(Screen->ContestVoteDescription(), "Who wears the sea best?");
}

TEST_F(ContestScreenTest, TheDevelopersToolsOfARowAnswerInTheMainMenuToo)
{
    Open();
    Player()->IsCheating = true;
    Screen->EnterCommand.Execute();
    ASSERT_GT(Screen->MainMenuContestList.Count(), 0);
    Screen->MainMenuContestList[0]->CheatCommand.Execute(4);
    EXPECT_TRUE(AlertShown("finish reset top 10 cache"));
}

TEST(ContestVoting, ASessionPaysHalfOfTheOneBeforeButNeverNothing)
{
    // The coins of a contest's sessions halve from the level's base, and stay at 1.
    struct Case {
        int Base, Sessions, Coins;
    };
    for (const auto& [base, sessions, coins] : {Case{100, 0, 100}, Case{100, 1, 50}, Case{100, 3, 12}, Case{100, 6, 1},
                                                Case{100, 7, 1}, Case{100, 40, 1}, Case{0, 0, 1}})
        EXPECT_EQ(ContestViewModel::SessionCoins(base, sessions), coins) << base << " after " << sessions;
}

TEST_F(ContestScreenTest, ABoutiqueEntryWithoutASnapshotSendsNothing)
{
    Open();
    const int keys = Player()->UserKey;
    Screen->ChangeState(ContestViewModel::ContestViewState::SnapshotBoutique);
    Screen->SubmitCommand.Execute();
    EXPECT_EQ(Screen->SnapshotMessage.Get(), "Snapshot first");
    EXPECT_EQ(Screen->State(), ContestViewModel::ContestViewState::SnapshotBoutique);
    EXPECT_EQ(Player()->UserKey, keys);
    EXPECT_FALSE(Contests->HasJoinContest(101));
}

// Opening the screen for a contest's snapshot goes to the snapshot only for that contest, and only for a boutique.
TEST_F(ContestScreenTest, TheSnapshotShortcutOpensOnlyForTheBoutiqueContestAskedFor)
{
    using State = ContestViewModel::ContestViewState;
    // The open boutique contest ends first, so the Enter list selects it first when the contest asked for is not there.
    AddContest({107, "sn_boutique", -2, 10});
    const auto openFor = [&](int contestId) {
        Screen->OnEnter(contestId, true);
        EXPECT_TRUE(AwaitInRealTime([&] { return Screen->State() != State::Loading; }));
        const auto state = Screen->State();
        const int selected = Screen->SelectedRow() ? Screen->SelectedRow()->Contest()->ContestId : 0;
        // The list scrolls to the row asked for, or to its top, where the row selected in its place stands.
        EXPECT_EQ(Screen->GotoIndex.Get(), Screen->GetIndex(selected)) << contestId;
        Screen->OnLeave();
        return std::pair(state, selected);
    };
    EXPECT_EQ(openFor(999), std::pair(State::MainMenu, 107)) << "a contest no longer open";
    EXPECT_EQ(openFor(101), std::pair(State::MainMenu, 101)) << "an outfit contest";
    EXPECT_EQ(openFor(107), std::pair(State::SnapshotBoutique, 107));
}

TEST_F(ContestScreenTest, CollectingAResultPaysOnceAndTakesOnlyThatContestOffTheQueueOfResults)
{
    using Select = ContestViewModel::ResultSelectContestState;
    using Tag = ContestViewModel::ResultTag;
    ASSERT_EQ(Update(), std::pair(true, 0));
    ASSERT_EQ(Submit(101), std::pair(true, 0));
    Clock::Advance(TimeSpan::FromHours(20 + 49));
    // The record of another contest stands first in the queue of result popups.
    for (const int id : {102, 101}) {
        const auto record = New<ContestService::ResultPopupData>();
        record->Contest = Contests->GetContest(id);
        Contests->ContestResultPopupDataQueue.push_back(record);
    }
    Open();
    EXPECT_EQ(Screen->ResultCountStr.Get(), "1");
    Screen->ResultCommand.Execute();
    // The All tab: the top ten of the first finished contest, one entry at a time.
    EXPECT_EQ(Screen->ResultNowTag.Get(), static_cast<int>(Tag::All));
    const auto loaded = [&] { return Screen->ResultSelectState.Get() == static_cast<int>(Select::LoadImageFinish); };
    ASSERT_TRUE(AwaitInRealTime(loaded));
    EXPECT_EQ(Screen->ResultRank(), "Rank 1");
    // The winners' names come with a request of their own: the one shown follows them, with no step.
    EXPECT_TRUE(AwaitInRealTime([&] { return Screen->WinnerName.Get() != "Loading"; }));
    EXPECT_TRUE(Screen->IsJoinedContestInTopTen.Get());
    EXPECT_FALSE(Screen->ShowLeftBtn());
    ASSERT_TRUE(Screen->ShowRightBtn());
    Screen->TopRightCommand.Execute();
    ASSERT_TRUE(AwaitInRealTime(loaded));
    EXPECT_EQ(Screen->ResultRank(), "Rank 2");
    EXPECT_TRUE(Screen->ShowLeftBtn());
    EXPECT_FALSE(Screen->ResultImageRawData.Get().empty());
    Screen->TopLeftCommand.Execute();
    Screen->TopLeftCommand.Execute();
    ASSERT_TRUE(AwaitInRealTime(loaded));
    EXPECT_EQ(Screen->ResultRank(), "Rank 1");
    // Every fifth tap shows or hides the outfit's meta text.
    for (int tap = 1; tap <= 10; ++tap) {
        Screen->ShowMetaCommand.Execute();
        EXPECT_EQ(Screen->ShowMetaInResult.Get(), tap >= 5 && tap < 10) << tap;
    }

    // From the winners to the player's own entry, which still waits to be collected.
    Screen->YourEntryCommand.Execute();
    EXPECT_EQ(Screen->ResultNowTag.Get(), static_cast<int>(Tag::Joined));
    ASSERT_TRUE(AwaitInRealTime(loaded));
    ASSERT_TRUE(Screen->SelectedRow());
    EXPECT_EQ(Screen->SelectedRow()->Contest()->ContestId, 101);
    EXPECT_TRUE(Screen->ShowCollectBtn());
    EXPECT_THAT(Screen->ResultRank(), testing::MatchesRegex("Rank [0-9]+"));
    EXPECT_THAT(Screen->ResultScore(), testing::MatchesRegex("Score [0-9]+%"));

    const int coins = Player()->UserCoin;
    Screen->CollectCommand.Execute();
    Screen->CollectCommand.Execute();
    ASSERT_TRUE(AwaitInRealTime([&] { return AlertShown("Reward!"); }));
    EXPECT_EQ(Screen->ResultSelectState.Get(), static_cast<int>(Select::FinishGetReward));
    EXPECT_GT(Player()->UserCoin, coins);
    EXPECT_FALSE(Screen->ShowCollectBtn());
    EXPECT_EQ(Screen->ResultCountStr.Get(), "");
    EXPECT_EQ(Data->UserStatLogger()->TotalShowsCollected, 1);
    // Only the collected contest's record left the queue.
    ASSERT_EQ(Contests->ContestResultPopupDataQueue.size(), 1u);
    EXPECT_EQ(Contests->ContestResultPopupDataQueue.front()->Contest->ContestId, 102);
    const int paid = Player()->UserCoin;
    ConfirmAlert();
    Screen->CollectCommand.Execute();
    EXPECT_EQ(Player()->UserCoin, paid);
}

TEST_F(ContestScreenTest, ATabWithNothingToEnterOrVoteOnSaysThatContestsComeLater)
{
    Open();
    EXPECT_THAT(Screen->Alerts, testing::IsEmpty());
    Screen->EnterCommand.Execute();
    EXPECT_THAT(Screen->Alerts, testing::IsEmpty());

    // The open contest has not started yet, and the one in voting is past the player's level.
    Contests->GetContest(101)->StartTimestamp = Contests->ServerTime() + 3600;
    Contests->GetContest(102)->MaxVoteLevel = 1;
    Screen->EnterCommand.Execute();
    EXPECT_TRUE(AlertShown("Available Soon"));
    Screen->Alerts.clear();
    Screen->VoteCommand.Execute();
    EXPECT_TRUE(AlertShown("Available Soon"));
    EXPECT_EQ(Screen->Alerts.size(), 1u);
    EXPECT_TRUE(Screen->IsListEmpty.Get());
}

TEST_F(ContestScreenTest, WithoutAFinishedEntryTheJoinedTabSaysSoAndTheAllTabStays)
{
    Open();
    Screen->ResultCommand.Execute();
    Screen->JoinedResultCommand.Execute();
    EXPECT_TRUE(AlertShown("No results yet"));
    EXPECT_EQ(Screen->ResultNowTag.Get(), static_cast<int>(ContestViewModel::ResultTag::All));
    EXPECT_EQ(Screen->ResultCountStr.Get(), "");
}

namespace {

/// A great result collected: its award is unlocked with the payout, and the "Reward!" alert waits to be confirmed.
class GreatResultTest : public ContestScreenTest {
protected:
    Ptr<DB::Contest> Collect(const std::string& awardType)
    {
        EXPECT_EQ(Update(), std::pair(true, 0));
        EXPECT_EQ(Submit(101), std::pair(true, 0));
        Clock::Advance(TimeSpan::FromHours(20 + 49));
        // Any ranked entry reaches the award of this contest.
        const auto contest = Contests->GetContest(101);
        contest->GreatResultPercent = 0;
        contest->RewardGreatType = awardType;
        Open();
        Screen->ResultCommand.Execute();
        Screen->YourEntryCommand.Execute();
        Screen->JoinedResultCommand.Execute();
        EXPECT_TRUE(Screen->SelectedRow());
        Screen->CollectCommand.Execute();
        EXPECT_TRUE(AwaitInRealTime([&] { return AlertShown("Reward!"); }));
        EXPECT_THAT(Screen->Alerts.back().Alert->Content,
                    testing::StartsWith("Congratulations on an excellent result!"));
        EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, contest->RewardGreatValue))
            << "unlocked with the payout";
        EXPECT_TRUE(Screen->UnlockedItems.empty());
        return contest;
    }
};

}

TEST_F(GreatResultTest, AnAwardOfTheTypeGemOpensTheUnlockPopupOnConfirm)
{
    const auto contest = Collect("gem");
    ConfirmAlert();
    EXPECT_THAT(Screen->UnlockedItems, ElementsAre(contest->RewardGreatValue));
    EXPECT_TRUE(Screen->ShowingUnlockDressupItemPopup);
    Screen->CloseUnlockPopup();
    EXPECT_FALSE(Screen->ShowingUnlockDressupItemPopup);
}

TEST_F(GreatResultTest, AnAwardOfTheTypeItemIsToldByTheAlertAlone)
{
    Collect("item");
    ConfirmAlert();
    EXPECT_TRUE(Screen->UnlockedItems.empty());
    EXPECT_FALSE(Screen->ShowingUnlockDressupItemPopup);
}

TEST_F(ContestScreenTest, AnEntryTheServerNeverRankedScoresItsBaseAndWinsNoAward)
{
    using Select = ContestViewModel::ResultSelectContestState;
    ASSERT_EQ(Update(), std::pair(true, 0));
    ASSERT_EQ(Submit(101), std::pair(true, 0));
    Clock::Advance(TimeSpan::FromHours(20 + 49));
    const auto contest = Contests->GetContest(101);
    contest->GreatResultPercent = 90;
    contest->RewardGreatType = "item";
    const auto loaded = [&] { return Screen->ResultSelectState.Get() == static_cast<int>(Select::LoadImageFinish); };
    Open();
    Screen->ResultCommand.Execute();
    Screen->YourEntryCommand.Execute();
    Screen->JoinedResultCommand.Execute();
    ASSERT_TRUE(AwaitInRealTime(loaded));
    // The server counted the entrants but gave the entry no place; the result is shown again from the stored top ten.
    const auto entry = Contests->GetUserContest(101);
    ASSERT_GT(entry->TotalUser, 0);
    entry->Ranking = 0;
    ASSERT_TRUE(Prefs()->HasKey(contest->ContestTopTenKey()));
    Contests->IsTopTenExpired(101);
    Contests->AddTopTenCache(101, true);
    Screen->YourEntryCommand.Execute();
    ASSERT_TRUE(AwaitInRealTime(loaded));
    ASSERT_TRUE(Screen->SelectedRow());
    EXPECT_EQ(Screen->ResultRank(), "Rank 0");
    EXPECT_EQ(Screen->ResultScore(), fmt::format("Score {}%", contest->BasePercent));
    Screen->CollectCommand.Execute();
    ASSERT_TRUE(AwaitInRealTime([&] { return AlertShown("Reward!"); }));
    EXPECT_THAT(Screen->Alerts.back().Alert->Content, testing::Not(testing::HasSubstr("award item")));
    ConfirmAlert();
    EXPECT_TRUE(Screen->UnlockedItems.empty());
    EXPECT_FALSE(Screen->ShowingUnlockDressupItemPopup);
}

TEST_F(ContestScreenTest, TheResultPopupCollectsOnceAndTakesOnlyItsOwnRecordOffTheQueue)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRunningContestAndSeeItsResult());
    std::optional<std::pair<bool, int>> ranked;
    Contests->UpdateContestAndTopTen(Contests->GetContest(101), [&](bool ok, int code) { ranked = {ok, code}; });
    ASSERT_EQ(Await(ranked), std::pair(true, 0));
    const auto entry = Contests->GetUserContest(101);
    const auto winner = Contests->GetTopTenList(Contests->GetContest(101)).front();
    const auto record = New<ContestService::ResultPopupData>();
    record->Contest = Contests->GetContest(101);
    record->UserContest = entry;
    record->WinnerData = winner;
    record->Score = 64;
    record->IsCoinRewarded = true;
    record->UserSubmittedImageRaw = Texture2D(8, 10, TextureFormat::RGB24).EncodeToJpeg();
    record->WinnerImageRaw = Bytes{1, 2, 3};
    Contests->ContestResultPopupDataQueue.push_back(record);

    const auto popup = New<ContestResultPanelViewModel>(Data, Contests);
    popup->Init();
    EXPECT_EQ(popup->TitleText.Get(), "The result of Contest 101 is released");
    EXPECT_EQ(popup->RankText.Get(), std::to_string(entry->Ranking.Get()));
    EXPECT_EQ(popup->ScoreText.Get(), "64%");
    EXPECT_TRUE(popup->ShowCoins.Get());
    EXPECT_FALSE(popup->ShowGems.Get());
    EXPECT_FALSE(popup->ShowItem.Get());
    // The player's picture is decoded; bytes that are no picture leave the winner's empty.
    EXPECT_TRUE(popup->UserTexture.Get());
    EXPECT_FALSE(popup->WinnerTexture.Get());
    popup->SelectWinnerTabCommand.Execute();
    EXPECT_EQ(popup->RankText.Get(), "1");
    EXPECT_EQ(popup->ScoreText.Get(), fmt::format("{}%", winner.Score));
    EXPECT_EQ(popup->RankTier.Get(), ContestResultPanelViewModel::Tier::High);

    // Another contest's record came first in the meantime: it stays.
    const auto other = New<ContestService::ResultPopupData>();
    other->Contest = Contests->GetContest(102);
    Contests->ContestResultPopupDataQueue.insert(Contests->ContestResultPopupDataQueue.begin(), other);
    const int coins = Player()->UserCoin;
    popup->CollectRewardCommand.Execute();
    popup->CollectRewardCommand.Execute();
    ASSERT_TRUE(AwaitInRealTime([&] { return entry->Rewarded != 0; }));
    EXPECT_GT(Player()->UserCoin, coins);
    EXPECT_THAT(Contests->ContestResultPopupDataQueue, ElementsAre(other));
    const int paid = Player()->UserCoin;
    popup->Dispose();

    // A popup for an entry already rewarded only closes.
    Contests->ContestResultPopupDataQueue = {record, other};
    const auto again = New<ContestResultPanelViewModel>(Data, Contests);
    again->Init();
    again->CollectRewardCommand.Execute();
    EXPECT_THAT(Contests->ContestResultPopupDataQueue, ElementsAre(other));
    EXPECT_EQ(Player()->UserCoin, paid);
    again->Dispose();
}

TEST_F(ContestScreenTest, ARankEarnsTheGemsOfItsTierOrTheGoodRewardBelowThem)
{
    DB::Contest contest;
    contest.TopHighValue = 1;
    contest.TopMidValue = 3;
    contest.TopLowValue = 10;
    contest.TopHighGems = 30;
    contest.TopMidGems = 20;
    contest.TopLowGems = 10;
    contest.RewardGoodValue = 4;
    using Tier = ContestResultPanelViewModel::Tier;
    for (const auto& [rank, tier, gems] :
         {std::tuple{1, Tier::High, 30}, std::tuple{2, Tier::Mid, 20}, std::tuple{3, Tier::Mid, 20},
          std::tuple{10, Tier::Low, 10}, std::tuple{11, Tier::None, 4}, std::tuple{0, Tier::None, 4}}) {
        EXPECT_EQ(ContestResultPanelViewModel::TierOf(contest, rank), tier) << rank;
        EXPECT_EQ(ContestResultPanelViewModel::GemsFor(contest, rank), gems) << rank;
    }
}

TEST_F(ContestScreenTest, TheWinnerPopupPaysItsBonusOnlyWhenItShowedAWinner)
{
    ASSERT_EQ(Update(), std::pair(true, 0));
    const int coins = Player()->UserCoin;
    const auto empty = New<ContestWinnerPanelViewModel>(Contests);
    empty->Init();
    empty->CloseCommand.Execute();
    empty->Dispose();
    EXPECT_EQ(Player()->UserCoin, coins);

    const auto contest = Contests->GetContest(103);
    const auto record = New<ContestService::ResultPopupData>();
    record->Contest = contest;
    record->WinnerImageRaw = Texture2D(12, 8, TextureFormat::RGB24).EncodeToJpeg();
    Contests->ContestWinneropupDataQueue.push_back(record);
    ContestService::SetBoutiqueContestShownToday(false);
    const auto popup = New<ContestWinnerPanelViewModel>(Contests);
    popup->Init();
    EXPECT_EQ(popup->SubtitleText.Get(), "Contest 103");
    EXPECT_TRUE(popup->IsBoutique.Get());
    EXPECT_TRUE(popup->WinnerTexture.Get());
    popup->CloseCommand.Execute();
    popup->CloseCommand.Execute();
    popup->Dispose();
    EXPECT_TRUE(
        AwaitInRealTime([&] { return Player()->UserCoin == coins + ContestWinnerPanelViewModel::SeeWinnerBonus; }));
    RunFrames(3);
    EXPECT_EQ(Player()->UserCoin, coins + ContestWinnerPanelViewModel::SeeWinnerBonus);
    EXPECT_TRUE(Contests->ContestWinneropupDataQueue.empty());
    EXPECT_TRUE(ContestService::BoutiqueContestShownToday());
    EXPECT_TRUE(contest->IsViewed() || Player()->GameTime.Get() < 1);
}

// The bonus for seeing a winner goes once to a player: a second data folder signed in to the same name, also when
// signed out again, or the same device on an older save, is refused by the server and pays nothing, while a device of
// no account is a player of its own.
TEST_F(ContestScreenTest, TheWinnersBonusIsPaidOnceAcrossTheDevicesOfAnAccount)
{
    ASSERT_EQ(Update(), std::pair(true, 0));
    const std::string account = SignIn("Ines", "device-a");
    ASSERT_FALSE(account.empty());
    ASSERT_EQ(SignIn("ines", "device-b"), account);
    Player()->GameTime = 360;

    const auto contest = Contests->GetContest(103);
    const auto closeWinnerPopup = [&](const std::string& device) {
        StoredSettings::SetString(StoredSettings::DeviceIdKey, device);
        std::optional<bool> collected;
        Contests->IsWinnerBonusCollected(contest, [&](bool answer) { collected = answer; });
        const bool wasCollected = Await(collected);
        const auto record = New<ContestService::ResultPopupData>();
        record->Contest = contest;
        Contests->ContestWinneropupDataQueue.push_back(record);
        contest->SetFirstViewGameTime(0);
        const int before = Player()->UserCoin;
        const auto popup = New<ContestWinnerPanelViewModel>(Contests);
        popup->Init();
        popup->CloseCommand.Execute();
        popup->Dispose();
        // Paid or refused, the server's answer marks the winner as seen.
        EXPECT_TRUE(AwaitInRealTime([&] { return contest->IsViewed(); }));
        RunFrames(3);
        const int paid = Player()->UserCoin - before;
        EXPECT_EQ(wasCollected, paid == 0) << "the check before the popup tells what its close pays";
        return paid;
    };
    const int bonus = ContestWinnerPanelViewModel::SeeWinnerBonus;
    for (const auto& [device, paid] : {std::pair{"device-a", bonus}, std::pair{"device-b", 0}, std::pair{"device-a", 0},
                                       std::pair{"device-c", bonus}, std::pair{"device-c", 0}}) {
        SCOPED_TRACE(device);
        EXPECT_EQ(closeWinnerPopup(device), paid);
    }
}

// The answer to a winner's bonus is lost after the server gave it: the claim that the save kept is sent again at the
// next start, answered as this save's own and paid once, while a second device of the account is still refused, and a
// claim that names no id, as an older game sends, is answered as before.
TEST_F(ContestScreenTest, AWinnersBonusWhoseAnswerWasLostIsPaidOnceAtTheNextStart)
{
    ASSERT_EQ(Update(), std::pair(true, 0));
    ASSERT_EQ(SignIn("Ines", "device-a"), SignIn("ines", "device-b"));
    StoredSettings::SetString(StoredSettings::DeviceIdKey, "device-a");
    Player()->GameTime = 360;
    const int coins = Player()->UserCoin;
    const auto closeWinnerPopup = [&] {
        const auto record = New<ContestService::ResultPopupData>();
        record->Contest = Contests->GetContest(103);
        Contests->ContestWinneropupDataQueue.push_back(record);
        const auto popup = New<ContestWinnerPanelViewModel>(Contests);
        popup->Init();
        popup->CloseCommand.Execute();
        popup->Dispose();
        ASSERT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }));
        RunFrames(3);
    };
    const auto given = [&] {
        return LocalBackend::Store(BackendFolder() / "backend.db", true)
            .Run("SELECT device FROM contest_winner_bonus WHERE contest_id = 103");
    };
    {
        AnswerDroppingProxy proxy(BackendUrl(), "actionGetWinnerBonus");
        SetBackend(proxy.Url());
        closeWinnerPopup();
        EXPECT_GE(proxy.Dropped, 1);
    }
    ASSERT_EQ(given().size(), 1u) << "the server gave the bonus";
    EXPECT_EQ(Player()->UserCoin, coins);
    EXPECT_FALSE(Contests->GetContest(103)->IsViewed()) << "the winner was left for later";
    EXPECT_TRUE(Contests->IsWinnerBonusClaimed(103));

    SetBackend(BackendUrl());
    const auto start = [&] {
        ReopenWithANewService();
        EXPECT_EQ(Update(), std::pair(true, 0));
        std::vector<int> paid;
        Contests->ClaimUnansweredWinnerBonuses(
            [&](const Ptr<DB::Contest>& contest) { paid.push_back(contest->ContestId); });
        EXPECT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }));
        RunFrames(3);
        return paid;
    };
    EXPECT_THAT(start(), ElementsAre(103));
    EXPECT_EQ(Player()->UserCoin, coins + ContestService::WinnerBonus);
    EXPECT_TRUE(Contests->GetContest(103)->IsViewed());
    EXPECT_FALSE(Contests->IsWinnerBonusClaimed(103));
    EXPECT_THAT(start(), testing::IsEmpty());
    EXPECT_EQ(Player()->UserCoin, coins + ContestService::WinnerBonus);

    // The second device, on a save of its own that never claimed it.
    StoredSettings::SetString(StoredSettings::DeviceIdKey, "device-b");
    Contests->GetContest(103)->SetFirstViewGameTime(0);
    closeWinnerPopup();
    EXPECT_EQ(Player()->UserCoin, coins + ContestService::WinnerBonus);
    EXPECT_TRUE(Contests->GetContest(103)->IsViewed()) << "refused as collected before";
    EXPECT_FALSE(Contests->IsWinnerBonusClaimed(103));
    EXPECT_EQ(given().size(), 1u);

    const auto olderClaim = [&] {
        return CallServer("Qoxa_ContestSystem", "actionGetWinnerBonus",
                          {103, "device-c", "Desktop", ContestService::GetBrand(), 0});
    };
    EXPECT_EQ(olderClaim()["success"].ToString(), "1");
    EXPECT_EQ(olderClaim()["error_code"].ToString(), std::to_string(ContestService::WinnerBonusCollectedBefore));
}

TEST_F(ContestScreenTest, TheStartedPopupAnnouncesTheNewestContestOnceAndReportsWhetherThePlayerWentToIt)
{
    ASSERT_EQ(Update(), std::pair(true, 0));
    Player()->GameTime = 360;
    const int shows = Data->UserStatLogger()->TotalShowsViewed;
    const auto popup = New<ContestStartedPanelViewModel>(Data, Contests);
    popup->Init();
    ASSERT_EQ(popup->Contest->ContestId, 101);
    EXPECT_NEAR(popup->RemainTime.Get(), 20 * 3600, 5);
    EXPECT_EQ(popup->ContestImageTextureName.Get(), popup->Contest->MoodboardPath());
    EXPECT_EQ(popup->TypeSprite(), "category_dresses");
    EXPECT_EQ(popup->RewardParticipantValue(), Contests->GetParticipantRewardBasedOnLevel(100));
    // Beside the prize for taking part stands the contest's base score, which every entry reaches.
    ASSERT_NE(popup->Contest->BasePercent, popup->Contest->ParticipantResultPercent);
    EXPECT_EQ(popup->BasePercentage(), popup->Contest->BasePercent);
    EXPECT_FALSE(popup->ShowRewardGreatTextureHidden.Get());
    EXPECT_TRUE(popup->Contest->IsViewed());
    EXPECT_EQ(Data->UserStatLogger()->TotalShowsViewed, shows + 1);
    popup->CloseCommand.Execute();
    popup->Dispose();
    EXPECT_FALSE(popup->IsGoContest);

    // Seen once, the contest is announced no more: the popup has an empty contest and counts nothing.
    const auto again = New<ContestStartedPanelViewModel>(Data, Contests);
    again->Init();
    EXPECT_EQ(again->Contest->ContestId, 0);
    EXPECT_EQ(again->TypeSprite(), "icon_makeup_contest");
    EXPECT_EQ(Data->UserStatLogger()->TotalShowsViewed, shows + 1);
    again->Dispose();
}

TEST_F(ContestScreenTest, ATimedTipCountsDownFromOneMoreSecondAndCannotBeClosedUntilItEnds)
{
    const auto untimed = New<ContestTipViewModel>();
    untimed->Init({.Title = "Garden", .TipImagePath = "Images/2x/Contest/tip/1.png"});
    EXPECT_EQ(untimed->Title.Get(), "Garden");
    EXPECT_TRUE(untimed->CanClose.Get());
    EXPECT_EQ(untimed->Counter.Get(), 0);
    untimed->Dispose();

    const auto timed = New<ContestTipViewModel>();
    timed->Init({.Title = "Garden", .TipImagePath = "Images/2x/Contest/tip/1.png", .Duration = 3});
    EXPECT_EQ(timed->Counter.Get(), 4);
    EXPECT_FALSE(timed->CanClose.Get());
    for (const auto& [counter, shown] :
         {std::pair{4.0f, 4}, std::pair{3.99f, 3}, std::pair{1.0f, 1}, std::pair{0.99f, 0}, std::pair{0.0f, 0}})
        EXPECT_EQ(ContestTipViewModel::CounterValue(counter), shown) << counter;
    // It counts real seconds, however often the dispatcher resumes it.
    RunSeconds(2);
    EXPECT_NEAR(timed->Counter.Get(), 2.0f, 0.15f);
    EXPECT_FALSE(timed->CanClose.Get());
    RunSeconds(2.2);
    EXPECT_TRUE(timed->CanClose.Get());
    EXPECT_EQ(timed->Counter.Get(), 0);
    timed->Dispose();

    // Without a picture there is nothing to show.
    const auto empty = New<ContestTipViewModel>();
    empty->Init({.Title = "Garden", .Duration = 3});
    EXPECT_TRUE(empty->CanClose.Get());
    EXPECT_EQ(empty->Title.Get(), "");
    empty->Dispose();
}

TEST_F(ContestScreenTest, APlayerShortOfKeysIsToldHowManyAndCanBuyThemWithGemsOrVoteForThem)
{
    Open();
    Screen->EnterCommand.Execute();
    ASSERT_TRUE(Screen->SelectedRow());
    ASSERT_EQ(Screen->SelectedRow()->Contest()->ContestId, 101);
    EXPECT_EQ(Screen->ContestState(), ContestViewModel::ContestStateIndex::CanFirstTimeEnter);
    Screen->SelectedRow()->Contest()->ReqKey = 5;
    Player()->UserKey = 2;
    Player()->UserGem = 20;

    // Nothing is spent by asking: the keys go when the server takes the entry.
    Screen->EnterContestCommand.Execute();
    EXPECT_TRUE(Screen->ShowNotEnoughKeysAlert.Get());
    EXPECT_EQ(Screen->NotEnoughKeysMessage.Get(), "You need 3 more keys to enter");
    EXPECT_EQ(Screen->GemNeedForKeysMessage.Get(), "15");
    EXPECT_EQ(Player()->UserKey, 2);
    EXPECT_TRUE(Screen->CanVoteForKeys.Get()) << "a contest takes votes";

    // Five gems a key, paid and earned together.
    const auto network = SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
    const auto game = SceneObject::Create("GameController")->AddComponent<GameController>();
    game->UserDataService = Data;
    RunFrames(1);
    game->EnableGameTick(false);
    Screen->BuyKeysAndCloseNotEnoughKeysCommand.Execute();
    EXPECT_EQ(Player()->UserGem, 5);
    EXPECT_EQ(Player()->UserKey, 5);
    EXPECT_FALSE(Screen->ShowNotEnoughKeysAlert.Get());
    EXPECT_EQ(Screen->KeyRemain.Get(), "5/5");

    // Or the player votes instead, which earns keys.
    Screen->ShowNotEnoughKeysAlert = true;
    Screen->VoteInNotEnoughKeysCommand.Execute();
    EXPECT_FALSE(Screen->ShowNotEnoughKeysAlert.Get());
    EXPECT_EQ(Screen->MainTagIndex.Get(), static_cast<int>(ContestViewModel::MainMenuTag::Vote));

    // Below the contest's level the contest is locked, and entering it asks for nothing.
    Player()->UserLevel = 4;
    Screen->EnterCommand.Execute();
    EXPECT_EQ(Screen->ContestState(), ContestViewModel::ContestStateIndex::Locked);
    EXPECT_FALSE(Screen->CanEnterContest());
    EXPECT_EQ(Screen->SelectedContestUnlockLevel(), 5);
    Screen->EnterContestCommand.Execute();
    EXPECT_FALSE(Screen->ShowNotEnoughKeysAlert.Get());
    Destroy(game->GetObject());
    Destroy(network->GetObject());
}

TEST_F(ContestScreenTest, ABoutiqueEntrySentJustBeforeTheScreenClosesIsStillCountedAndOpensNothing)
{
    Open();
    Screen->EnterCommand.Execute();
    ASSERT_EQ(Screen->SelectedRow()->Contest()->ContestId, 101);
    const int keys = Player()->UserKey;
    const int entered = Korrin::Services::UserStatLogger().TotalShowsEntered;
    Screen->ChangeState(ContestViewModel::ContestViewState::SnapshotBoutique);
    Screen->TakenSnapshot(NewThing<Texture2D>(1020, 680, TextureFormat::RGB24));
    Screen->SubmitCommand.Execute();
    ASSERT_EQ(Screen->State(), ContestViewModel::ContestViewState::Loading);
    Screen->OnLeave();

    ASSERT_TRUE(AwaitInRealTime([&] { return Contests->HasJoinContest(101); }));
    EXPECT_TRUE(AwaitInRealTime([&] { return Korrin::Services::UserStatLogger().TotalShowsEntered == entered + 1; }));
    EXPECT_EQ(Player()->UserKey, keys - Contests->GetContest(101)->ReqKey);
    EXPECT_EQ(Player()->UserContestCount, Contests->GetCanEnterCount());
    // The closed screen stays closed.
    EXPECT_EQ(Screen->State(), ContestViewModel::ContestViewState::None);
    EXPECT_FALSE(Screen->SnapshotTex.Get());

    // Back on the screen, the contest waits for voting, with the player's entry to look at and another go.
    Open();
    Screen->EnterCommand.Execute();
    EXPECT_EQ(Screen->ContestState(), ContestViewModel::ContestStateIndex::AlreadySubmit);
    EXPECT_TRUE(Screen->CanEnterContest());
    EXPECT_THAT(Screen->GetCurrentContestRemainingTime(), testing::MatchesRegex("[0-9]+h[0-9]+m[0-9]+s"));
}

/// The attribution service hears which kind of contest the player enters, under the name it knows the kind by.
TEST_F(ContestScreenTest, EnteringAContestTellsTheAttributionServiceItsKind)
{
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->Init();
    RunFrames(3);
    std::vector<std::string> heard;
    const Subscription listening = Analytics::Reported().Subscribe([&](const Analytics::Event& event) {
        if (event.Name.starts_with("Enter_"))
            heard.push_back(event.Name);
    });
    ServiceContainer::Register<Korrin::Services::StateService>(New<Korrin::Services::StateService>());
    Open();
    Screen->EnterCommand.Execute();
    ASSERT_TRUE(Screen->SelectedRow());
    const auto contest = Screen->SelectedRow()->Contest();
    contest->ReqKey = 0;
    for (const char* type : {"sn_fashion", "sn_makeup", "sn_daily", "sn_client", "sn_multiplex", "sn_boutique"}) {
        contest->ContestType = type;
        Screen->EnterContestCommand.Execute();
    }
    RunFrames(1);
    EXPECT_THAT(heard, ElementsAre("Enter_Fashion_Challenge", "Enter_Makeup_Challenge", "Enter_Daily_Challenge",
                                   "Enter_Client_Challenge", "Enter_Multiplex_Challenge", "Enter_Boutique_Challenge"));
}

TEST(ContestRows, TheTimeStateFollowsTheServerClockAndAFinishedRowStaysFinished)
{
    using State = ContestElementViewModel::ContestState;
    const auto contest = New<DB::Contest>();
    contest->ContestType = "sn_fashion";
    contest->StartTimestamp = 1000;
    contest->EndTimestamp = 2000;
    const auto row = New<ContestElementViewModel>(contest, nullptr);
    // At the very second of the start or end the row keeps the state it had.
    for (const auto& [server, state, remain] : {std::tuple{1500, State::InProcess, 500.0f},
                                                {2500, State::Voting, 500.0f},
                                                {2000, State::Voting, 500.0f},
                                                {500, State::NotStart, 500.0f},
                                                {1000, State::NotStart, 500.0f}}) {
        row->UpdateInEnter(server);
        EXPECT_EQ(row->ContestNowState(), state) << server;
        EXPECT_EQ(row->RemainTime.Get(), remain) << server;
    }

    // Few votes stretch voting: 51 / 51 of the 36,000 s since the end, raised to the 12-hour least.
    const auto other = New<DB::Contest>();
    other->ContestId = 7;
    other->ContestType = "sn_fashion";
    other->StartTimestamp = 1000;
    other->EndTimestamp = 2000;
    other->AverageVotedCount = 50;
    const auto voting = New<ContestElementViewModel>(other, nullptr);
    voting->UpdateInEnter(2000 + 36'000);
    voting->UpdateInVote(2000 + 36'000);
    EXPECT_EQ(voting->VotedTime, 36'000);
    EXPECT_EQ(voting->RemainTime.Get(), 7'200);
    EXPECT_FALSE(voting->InVotingEarlylRound.Get());
    // The first vote update fixes the voted time.
    voting->UpdateInVote(2000 + 40'000);
    EXPECT_EQ(voting->VotedTime, 36'000);
    EXPECT_EQ(voting->RemainTime.Get(), 3'200);

    // A finished row that takes over a voting one stays finished.
    row->UpdateInResult(true);
    row->ChangeElement(*voting);
    EXPECT_EQ(row->Contest()->ContestId, 7);
    EXPECT_EQ(row->ContestNowState(), State::Finished);
    EXPECT_EQ(row->RemainTime.Get(), voting->RemainTime.Get());
    row->UpdateInEnter(1500);
    EXPECT_EQ(row->ContestNowState(), State::Finished);
}

TEST(ContestRows, TheSelectedContestsTimeReadsInHoursUnderADayAndInDaysAbove)
{
    for (const auto& [seconds, text] :
         {std::pair{3'725, "1h2m5s"}, {90'000, "1d1h0m"}, {0, "0h0m0s"}, {86'400, "1d0h0m"}})
        EXPECT_EQ(ContestViewModel::RemainingTimeText(seconds), text) << seconds;
    const auto screen = New<ContestViewModel>();
    EXPECT_EQ(screen->GetCurrentContestRemainingTime(), "N/A");
    screen->Dispose();
}

TEST(ContestKinds, EveryOutfitKindIsAPortraitAndOnlyTheBoutiqueKindIsNot)
{
    // The client and group contests are entered with a dressed figure, so their pictures stand upright too.
    for (const auto& [type, portrait] : {std::pair{"sn_fashion", true},
                                         {"sn_makeup", true},
                                         {"sn_daily", true},
                                         {"sn_client", true},
                                         {"sn_multiplex", true},
                                         {"sn_boutique", false}}) {
        DB::Contest contest;
        contest.ContestType = type;
        EXPECT_EQ(ContestElementViewModel::IsPortraitKind(contest), portrait) << type;
    }
}

// Only the values travel, in the declared order: a value under another name than its declared one would be lost.
TEST(ContestWireModel, TheArgumentListFormsPutEachValueUnderItsDeclaredName)
{
    Korrin::WebService::ContestSystemWebService model;
    EXPECT_EQ(model.ActionSetName("device-1", "Ava", {})->GetArguments().Serialize(), R"(["device-1","Ava"])");
    EXPECT_EQ(model.ActionSetName(Json::Table({{"deivce_unique_id", "device-1"}, {"name", "Ava"}}), {})
                  ->GetArguments()
                  .Serialize(),
              R"(["device-1","Ava"])");

    const auto added = model
                           .ActionAddContestInClient("Monday Denim", "Blue all over", 1, "2030-05-20", "2030-05-22",
                                                     500, 20, "bg/mb.png", "bg/fashion.png", 1, 50, 1, 100, 2, 20, 50,
                                                     80, 30, "denim", "gown", {})
                           ->GetArguments();
    ASSERT_EQ(added.Count(), 20);
    EXPECT_EQ(added.At(0).ToString(), "Monday Denim");
    EXPECT_EQ(added.At(8).ToString(), "bg/fashion.png");
    EXPECT_EQ(added.At(19).ToString(), "gown");

    const auto vote = model.ActionVote(101, "device-1", 7, 12, 13, "Desktop", "vessa", 1, 0, {})->GetArguments();
    EXPECT_EQ(vote.Serialize(), R"([101,"device-1",7,12,13,"Desktop","vessa",1,0])");
    const auto update = model.ActionUpdateContest("device-1", Json(), "1700000000", 0, "Desktop", "vessa", 0, {});
    EXPECT_EQ(update->GetArguments().Serialize(), R"(["device-1",null,"1700000000",0,"Desktop","vessa",0])");
}

namespace {

/// The contest screen's own view, from the shipped template, over the same server.
class ContestViewTest : public ScreenTest, public ContestServiceTest {
protected:
    void TearDown() override
    {
        if (Screen) {
            Screen->OnLeave();
            Screen->Dispose();
            Screen = nullptr;
        }
        ContestServiceTest::TearDown();
    }

    /// The contest screen shown over the dimmed boutique and entered, on the given contest or on none; true once it
    /// has come to its main menu.
    bool Enter(int contestId = 0)
    {
        ShowBackdrop();
        Screen = New<ContestViewModel>(Data, Contests);
        ViewModelBase::ShowViewModel(Screen);
        Settle();
        Screen->OnEnter(contestId, false);
        return AwaitInRealTime([&] { return Screen->State() == ContestViewModel::ContestViewState::MainMenu; });
    }

    /// From the main menu, the results with their winners shown; true once they have come in.
    bool ShowTheResults()
    {
        Screen->ResultCommand.Execute();
        if (!AwaitInRealTime([&] { return IsVisible("TopTenContainer"); }))
            return false;
        Play("run 1");
        return true;
    }

    /// The middle of where the stage drew the object last, in pixels from the lower left.
    static std::optional<Vector2> MiddleOf(std::string_view name)
    {
        for (const Ui::StageItem& item : Ui::Stage::Get().Items())
            if (item.Owner && item.Area && item.Owner->Name() == name && item.Owner->IsActiveInHierarchy())
                return item.Actual.ToScreen(item.Area->LocalRect()).Center();
        return std::nullopt;
    }

    Ptr<ContestViewModel> Screen;
};

}

// The results' tab on show takes no tap: one where it stands leaves the screen and the save as they were. The other tab
// takes its tap, there being no finished entry of the player's to show, and says so.
TEST_F(ContestViewTest, ATapOnTheResultTabOnShowChangesNeitherTheScreenNorTheSave)
{
    using State = ContestViewModel::ContestViewState;
    ASSERT_EQ(Update(), std::pair(true, 0));
    ASSERT_TRUE(Enter());
    ASSERT_TRUE(ShowTheResults());
    ASSERT_EQ(Screen->ResultNowTag.Get(), static_cast<int>(ContestViewModel::ResultTag::All));
    ASSERT_TRUE(IsLit("BtnAll"));
    Shot("contest-results-all-tab");
    const std::optional<Vector2> middle = MiddleOf("BtnAll");
    ASSERT_TRUE(middle);
    const Handle<SceneObject> taker = TargetQuery::WidgetAt(*middle);
    EXPECT_TRUE(!taker || taker->Name() != "BtnAll") << "the tab on show takes no tap";
    // A script names a place from the top left.
    const std::string place = fmt::format("{},{}", middle->X, float(::Screen::Height()) - middle->Y);

    // Past the first of the winners, which a tab shown afresh would go back to.
    Tap("BtnTopTenRight");
    Play("wait TopTenContainer 10\nrun 1");
    ASSERT_EQ(TextOf("LabelTopTenRanking"), "Rank 2");
    const std::string shown = Play("tree");
    {
        const Commits commits(Data);
        Play("tap " + place + "\nrun 1");
        EXPECT_TRUE(commits.Tables().empty()) << "the save is not written";
    }
    EXPECT_EQ(TextOf("LabelTopTenRanking"), "Rank 2");
    EXPECT_TRUE(Play("tree") == shown) << "the screen is as it was";
    EXPECT_EQ(Screen->State(), State::Result);
    EXPECT_EQ(Screen->ResultNowTag.Get(), static_cast<int>(ContestViewModel::ResultTag::All));

    ASSERT_TRUE(CanTap("BtnJoined"));
    Tap("BtnJoined");
    Play("run 1");
    EXPECT_TRUE(IsVisible("\"No results yet\"")) << "the other tab took its tap";
}

// A wait for the server while a contest in its voting is selected, as a vote's, offers no way out of the screen; the
// wait of an opening, with nothing selected, does.
TEST_F(ContestViewTest, OnlyAWaitOutsideTheVotingOfTheSelectedContestCanBeCancelled)
{
    using State = ContestViewModel::ContestViewState;
    ASSERT_EQ(Update(), std::pair(true, 0));
    ASSERT_TRUE(Enter());
    ASSERT_TRUE(Screen->SelectedRow());
    ASSERT_EQ(Screen->ContestState(), ContestViewModel::ContestStateIndex::IsVoting);
    const auto view = Scene::FindFirst<ContestView>();
    ASSERT_TRUE(view);
    const auto dimmed = [&] {
        const auto scrim = view->Backdrop->GetComponent<Ui::Widget>();
        return view->Backdrop->IsActiveInHierarchy() && scrim && scrim->Alpha() > 0;
    };
    EXPECT_TRUE(dimmed()) << "the main menu dims the boutique";
    Screen->ChangeState(State::Loading);
    Play("run 1");
    ASSERT_TRUE(IsVisible("ContestLoadingPanel"));
    EXPECT_FALSE(IsVisible("BtnCancelLoading"));
    EXPECT_FALSE(dimmed()) << "a wait leaves the boutique undimmed";
    Screen->SelectedContest(nullptr);
    Play("run 1");
    EXPECT_TRUE(IsVisible("BtnCancelLoading"));
}

// The player's own entry opens over the contest screen below the status bar (80 units at the top of the canvas), for
// an upright outfit's picture as for a boutique's wide one.
TEST_F(ContestViewTest, TheEntryOfAnOutfitContestOpensBelowTheStatusBar)
{
    ASSERT_EQ(Update(), std::pair(true, 0));
    ASSERT_EQ(Submit(101), std::pair(true, 0));
    ASSERT_TRUE(Enter(101));
    ASSERT_TRUE(Screen->SelectedRow());
    ASSERT_EQ(Screen->SelectedRow()->Contest()->ContestId, 101);
    Screen->ShowViewEntryCommand.Execute();
    ASSERT_TRUE(AwaitInRealTime([&] { return IsVisible("PortraitEntryViewTexture"); }));
    Play("run 1");
    Shot("contest-entry-portrait");
    std::optional<float> top;
    for (const Ui::StageItem& item : Ui::Stage::Get().Items())
        if (item.Owner && item.Area && item.Owner->Name() == "PortraitEntryPanel" && item.Owner->IsActiveInHierarchy())
            top = float(::Screen::Height()) - item.Actual.ToScreen(item.Area->LocalRect()).YMax();
    ASSERT_TRUE(top);
    constexpr float StatusBarHeight = 80;
    EXPECT_GE(*top * 720 / float(::Screen::Height()), StatusBarHeight);
}

// The outfit's meta text comes from the contest server and is shown as it stands: brackets in it style nothing, both
// when the hidden taps bring it up and when it changes while on show.
TEST_F(ContestViewTest, TheMetaTextOfAResultShowsAsItStands)
{
    ASSERT_EQ(Update(), std::pair(true, 0));
    ASSERT_TRUE(Enter());
    ASSERT_TRUE(ShowTheResults());
    const std::string meta = R"({"note":"[b]bold[/b] <color=red>red</color> [i]open"})";
    Screen->MetaStr = meta;
    ASSERT_FALSE(IsVisible("LabelMeta"));
    for (int tap = 0; tap < 5; ++tap)
        Tap("BtnTopTenShowMeta");
    Play("run 1");
    ASSERT_TRUE(IsVisible("LabelMeta"));
    Shot("contest-results-meta");
    EXPECT_EQ(TextOf("LabelMeta"), meta);
    const std::string changed = R"({"note":"[size=40]big[/size] [[]"})";
    Screen->MetaStr = changed;
    Play("run 1");
    EXPECT_EQ(TextOf("LabelMeta"), changed);
}
