#include "bundles/BundleFixture.h"
#include "bundles/NewBundleUpdateService.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "controller/GameController.h"
#include "data/contests/Contest.h"
#include "data/economy/MysterySet.h"
#include "data/economy/SpecialDeal.h"
#include "engine/scene/SceneObject.h"
#include "features/contests/ContestService.h"
#include "net/HttpRequest.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"

#include <algorithm>
#include <array>
#include <gmock/gmock.h>

using Korrin::Services::ContestService;
using Vessa::Net::HttpRequest;
using Vessa::Net::LoadLocation;

namespace {

/// The contest server's lists, as a test sets them.
class HeldContests : public ContestService {
public:
    std::vector<Ptr<DB::Contest>> Enterable, Votable, Finished;

    std::vector<Ptr<DB::Contest>> GetEnterList(int /*levelOffset*/) override { return Enterable; }
    std::vector<Ptr<DB::Contest>> GetVoteList() override { return Votable; }
    std::vector<Ptr<DB::Contest>> AllFinishContestList() override { return Finished; }
};

/// Twelve contests, each with a background, a reward item and its thumbnails on the back end only.
class ContestDownloads : public BundleTest {
protected:
    static constexpr int Count = 12;
    static constexpr int DealId = 41;

    void SetUp() override
    {
        Shipped.Bundle("pictures.bun", {{"Images/2x/a.png", "picture a"}});
        Shipped.Finish("H1");
        Server.Bundle("pictures.bun", {{"Images/2x/a.png", "picture a"}});
        // The production root, and the test root that every other load location takes.
        const std::vector<std::string> folders = {Path::Join(ServerFolder.Path(), "qoxa/bundles/1.0/H2"),
                                                  Path::Join(ServerFolder.Path(), "Download/qoxa/bundles/1.0/H2")};
        for (const auto& folder : folders)
            Directory::Create(folder);
        for (int id = 1; id <= Count; ++id)
            for (const auto& [kind, tag] : {std::pair{"bg", "contest-bg-{}"},
                                            {"item", "contest-item-{}"},
                                            {"thumb", "contest-item-thumbnails-{}"}}) {
                const std::string bundle = fmt::format("contest-{}-{}.bun", kind, id);
                Server.Bundle(bundle, {{fmt::format("Contest/{}/{}.png", kind, id), bundle}},
                              fmt::format(fmt::runtime(tag), id));
            }
        Server.Bundle("special-deal.bun", {{"SpecialDeal/x.png", "x"}}, fmt::format("special_deal_{}", DealId));
        Server.Finish("H2");
        for (int id = 1; id <= Count; ++id)
            for (const auto* kind : {"bg", "item", "thumb"})
                for (const auto& folder : folders) {
                    const std::string bundle = fmt::format("contest-{}-{}.bun", kind, id);
                    File::Copy(Path::Join(ServerFolder.Path(), bundle), Path::Join(folder, bundle));
                }
        GoOnline(ServerFolder.Path());
        ASSERT_TRUE(Launch()->Has("EnterGame"));

        // Only its services are wanted, not its game tick.
        Game = SceneObject::Create("Game")->AddComponent<GameController>();
        Game->SetEnabled(false);
        Game->ContestService = Contests;
        for (int id = 1; id <= Count; ++id) {
            auto contest = New<DB::Contest>();
            contest->ContestId = id;
            contest->AverageVotedCount = static_cast<float>(100 - id);
            Contests->Votable.push_back(contest);
            Contests->Finished.push_back(contest);
        }
    }

    void TearDown() override { HttpRequest::CurrentLoadLocation = LoadLocation::Vessa; }

    bool Has(const std::string& kind, int id) const
    {
        return File::Exists(Content(fmt::format("Contest/{}/{}.png", kind, id)));
    }
    /// The ids whose file of that kind has arrived, once the downloads have settled.
    std::vector<int> Arrived(const std::string& kind, size_t expected)
    {
        std::vector<int> ids;
        const auto collect = [&] {
            ids.clear();
            for (int id = 1; id <= Count; ++id)
                if (Has(kind, id))
                    ids.push_back(id);
            return ids.size() >= expected;
        };
        EXPECT_TRUE(AwaitInRealTime(collect));
        RunSeconds(2);
        collect();
        return ids;
    }

    const Ptr<HeldContests> Contests = New<HeldContests>();
    Handle<GameController> Game;
};

}

TEST_F(ContestDownloads, VotableContestsComeWithTheFewestVotesFirstAndTheBackOfficeStopsAfterTen)
{
    HttpRequest::CurrentLoadLocation = LoadLocation::VessaACP;
    Service().DownloadVotableContests(0);
    EXPECT_THAT(Arrived("bg", 10), testing::ElementsAre(3, 4, 5, 6, 7, 8, 9, 10, 11, 12));
    EXPECT_EQ(Arrived("item", 10).size(), 10U);
    EXPECT_TRUE(Arrived("thumb", 0).empty()) << "voting needs no thumbnails";

    HttpRequest::CurrentLoadLocation = LoadLocation::Vessa;
    Service().DownloadVotableContests(0);
    EXPECT_EQ(Arrived("bg", Count).size(), size_t{Count}) << "a limit of 0 is none";
    EXPECT_TRUE(Service().IsContestBgDownloaded(Contests->Votable[0]));
}

TEST_F(ContestDownloads, FinishedContestsStopOnceTheLimitHaveNeededADownload)
{
    for (const auto& [limit, expected] : {std::pair{0, std::vector{1}}, {3, std::vector{1, 2, 3}}}) {
        Service().DownloadFinishedContestAssets(limit);
        EXPECT_EQ(Arrived("thumb", expected.size()), expected) << "limit " << limit;
        EXPECT_EQ(Arrived("item", expected.size()), expected) << "limit " << limit;
    }
    EXPECT_TRUE(Arrived("bg", 0).empty());
}

// Behind the main menu: the enterable contests, the two least voted ones, and every finished contest's reward item.
TEST_F(ContestDownloads, ThePriorityDownloadTakesTheEnterableTheLeastVotedAndTheFinishedContests)
{
    Contests->Enterable = {Contests->Votable[0]};
    Contests->Finished.resize(4);
    Service().DownloadBundlePriority_new(1);
    EXPECT_THAT(Arrived("bg", 3), testing::ElementsAre(1, 11, 12));
    EXPECT_THAT(Arrived("item", 6), testing::ElementsAre(1, 2, 3, 4, 11, 12));
    EXPECT_TRUE(Arrived("thumb", 0).empty());
    // A row is marked on the main thread once its fetch has ended and been written down, which is a little after its
    // files are in place.
    const auto& rows = Contests->Votable;
    const auto marked = [&] {
        return rows[0]->IsContestBGDownloaded && rows[10]->IsContestBGDownloaded && rows[11]->IsContestBGDownloaded &&
               std::ranges::all_of(std::array{0, 1, 2, 3, 10, 11},
                                   [&](int index) { return rows[index]->_IsContestDownloaded; });
    };
    EXPECT_TRUE(AwaitInRealTime(marked));
    EXPECT_FALSE(rows[5]->IsContestBGDownloaded);
    EXPECT_FALSE(rows[5]->_IsContestDownloaded);
    // Only the first contest's reward can be noted yet: it is asked for as an enterable contest just before the
    // finished ones are looked at, and on the loopback it may have come meanwhile.
    EXPECT_THAT(Contests->DownloadedContestId(), testing::IsSubsetOf({1}));

    // Once there, a finished contest's reward is noted rather than asked for again.
    Service().DownloadBundlePriority_new(1);
    EXPECT_THAT(Contests->DownloadedContestId(), testing::ElementsAre(1, 2, 3, 4));
    Service().DownloadBundlePriority_new(1);
    EXPECT_EQ(Contests->DownloadedContestId().size(), 4U) << "each once";
}

TEST_F(ContestDownloads, ARecoveryFetchesTheRewardItemsOfTheFinishedContests)
{
    Contests->Finished.resize(3);
    bool done = false;
    Service().CheckAndDownloadBundles(1, [&] { done = true; });
    ASSERT_TRUE(AwaitInRealTime([&] { return done; }));
    EXPECT_THAT(Arrived("item", 3), testing::ElementsAre(1, 2, 3));
    EXPECT_TRUE(Arrived("bg", 0).empty());
}

// A file found missing while the game starts waits until the game is entered.
TEST_F(ContestDownloads, AFileFoundMissingBeforeTheGameIsEnteredIsFetchedOnceItIs)
{
    const std::string furniture = NewBundleUpdateService::FurnitureDownloadPath();
    NewBundleUpdateService::SetFurnitureDownloadPath("Furniture");
    Game->IsEnteredGame = false;
    Service().DownloadMissingFile("contest-bg-3.bun");
    const auto early = Arrived("bg", 0);
    Game->IsEnteredGame = true;
    Service().CheckForDownloadMissingFile();
    const auto entered = Arrived("bg", 1);
    NewBundleUpdateService::SetFurnitureDownloadPath(furniture);
    EXPECT_TRUE(early.empty());
    EXPECT_THAT(entered, testing::ElementsAre(3));
}

// A run of a contest that comes back has its row's files, so that its download is the row's.
TEST_F(ContestDownloads, ARunOfAContestThatComesBackDownloadsTheFilesOfItsRow)
{
    const auto run = New<DB::Contest>();
    run->ContestId = 5 + RunIdStep;
    Contests->Votable = {run};
    Service().DownloadVotableContests(0);
    EXPECT_THAT(Arrived("bg", 1), testing::ElementsAre(5));
    EXPECT_THAT(Arrived("item", 1), testing::ElementsAre(5));
    EXPECT_TRUE(Service().IsContestBgDownloaded(run));
}

// At the start of the game the contests whose reward item is on the device, and the mystery sets that are, are marked
// so, over the frames that follow.
TEST_F(ContestDownloads, ThePreCheckMarksTheContestsAndMysterySetsWhoseFilesAreThere)
{
    Service().DownloadContest(Contests->Votable[1]);
    EXPECT_THAT(Arrived("item", 1), testing::ElementsAre(2));
    std::vector<Ptr<DB::Contest>> contests;
    for (int id = 1; id <= 3; ++id) {
        auto contest = New<DB::Contest>();
        contest->ContestId = id;
        contest->RewardGreatType = id == 3 ? "gem" : "item";
        contests.push_back(contest);
    }
    // A set whose bundle the catalogue does not know needs nothing.
    auto set = New<DB::MysterySet>();
    set->MysterySetId = 99;

    Service().PreCheckBundleDownloaded(contests, {set});
    RunFrames(10);
    EXPECT_FALSE(contests[0]->_IsContestDownloaded);
    EXPECT_TRUE(contests[1]->_IsContestDownloaded);
    EXPECT_FALSE(contests[2]->_IsContestDownloaded) << "a reward of gems has no files";
    EXPECT_TRUE(set->IsMysterySetDownloaded);

    const auto info = Service().GetDownloadProcessInfoByTag("contest-item-7");
    EXPECT_EQ(info.State, Vessa::WebService::ProgressState::Idle) << "the library was never asked for it";
    EXPECT_EQ(info.Progress, 0);
    EXPECT_EQ(Service().GetDownloadProcess("contest-item-7"), 0);
}

// Pictures that are on the device already count, whichever bundle brought them.
TEST_F(ContestDownloads, AMoodBoardOrADealsTwoPicturesOnTheDeviceNeedNoBundle)
{
    const auto contest = Contests->Votable[4];
    auto deal = New<DB::SpecialDeal>();
    deal->SpecialDealId = DealId;
    EXPECT_FALSE(Service().IsContestBgDownloaded(contest));
    EXPECT_FALSE(Service().IsSpecialDealDownloaded(deal));
    const auto put = [this](const std::string& name) {
        Directory::Create(Path::DirectoryName(Content(name)));
        File::WriteAllText(Content(name), "picture");
    };
    put(contest->MoodboardPath());
    EXPECT_TRUE(Service().IsContestBgDownloaded(contest));
    EXPECT_FALSE(contest->IsContestBGDownloaded) << "its own bundle has not come";

    put(deal->GetThumbnail());
    EXPECT_FALSE(Service().IsSpecialDealDownloaded(deal)) << "one picture is not enough";
    put(deal->GetDealImage());
    EXPECT_TRUE(Service().IsSpecialDealDownloaded(deal));
}
