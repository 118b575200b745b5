/*
 * Checks path searches on a small grid that is built afresh for each test, from judging a single
 * spot up to the animation of a walking figure. A search is answered some frames after it is asked
 * for, so the tests run frames between the request and what they expect of it. Blocking the nodes
 * round a target leaves it on the grid but out of reach. Spot modules and the executor search from
 * a fixed start, while the tracker and the follower go by where their object stands.
 */
#include "simulation/ai/Pathfinding.h"
#include "engine/animation/Animator.h"
#include "engine/resources/Resources.h"
#include "kits/paths/PathFinder.h"
#include "runtime/Log.h"
#include "simulation/ai/PathFollowing.h"
#include "support/engine/EngineTest.h"

#include <gmock/gmock.h>

namespace {

class Someone : public Object {};

class PathfindingTest : public EngineTest {
protected:
    PathfindingTest()
    {
        // Ten units each way round (5, 0, 5) cover 0 to 10 in X and Z. Node middles lie on the
        // halves, such as 1.5 or 7.5, and so do most places used below.
        Finder =
            Spawn(R"(<Object><PathFinder center="5,0,5" width="10" depth="10"/></Object>)")->GetComponent<PathFinder>();
        Finder->Scan();
    }

    /// Walls a node in with blocked nodes all round it.
    void WallIn(Vector3 middle)
    {
        // The corners are blocked too, so no diagonal step leads in. The middle is skipped: it
        // must stay walkable, or a search would fail for a blocked target rather than for one out
        // of reach.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz)
                if (dx != 0 || dz != 0)
                    Finder->QueueUpdate({Bounds(middle + Vector3(dx, 0, dz), Vector3::One * 0.5f), false, false});
        // The updates are only queued until here; a search started right after must already see
        // the walls.
        Finder->Flush();
    }

    Handle<Transform> SpotAt(Vector3 place)
    {
        const Handle<SceneObject> spot = Spawn("<Object/>");
        spot->GetTransform()->SetPosition(place);
        return spot->GetTransform();
    }

    Handle<PathFinder> Finder;
};

TEST_F(PathfindingTest, ASpotMustLieNearTheMiddleOfAWalkableNode)
{
    // The limit holds for each axis by itself: (2.9, 2.1) is 0.4 off the middle on both and
    // passes, though about 0.57 away in a straight line, while 0.402 on one axis fails. The last
    // two places lie off the grid, -0.1 being 0.6 from the nearest middle at 0.5.
    const std::pair<Vector3, bool> cases[] = {
        {{2.5f, 0, 2.5f}, true},    {{2.9f, 0, 2.1f}, true},   {{2.902f, 0, 2.5f}, false},
        {{2.5f, 0, 2.902f}, false}, {{-0.4f, 0, 2.5f}, false}, {{2.5f, 0, -0.1f}, false},
    };
    for (const auto& [place, candidate] : cases)
        EXPECT_EQ(SpotFinder::IsCandidate(place), candidate) << place.X << ", " << place.Z;
}

TEST_F(PathfindingTest, AModuleChoosesAReachableSpotOnceAndThenAnswersTheSame)
{
    WallIn({7.5f, 0, 7.5f});
    int successes = 0, failures = 0;
    Handle<Transform> chosen;
    SpotModule module({1.5f, 0, 1.5f}, {SpotAt({7.5f, 0, 7.5f}), SpotAt({3.5f, 0, 2.5f})}, &PositionOfSpot);
    module.OnSuccess = [&](const Handle<Transform>& spot) { ++successes, chosen = spot; };
    module.OnFailure = [&] { ++failures; };
    EXPECT_EQ(module.Execute(), VessaAiTaskStatus::Running);
    RunFrames(2);
    EXPECT_EQ(module.Execute(), VessaAiTaskStatus::Success);
    // Asking again repeats the answer without a second call of OnSuccess, which the count of one
    // below proves.
    EXPECT_EQ(module.Execute(), VessaAiTaskStatus::Success);
    EXPECT_EQ(chosen->Position(), Vector3(3.5f, 0, 2.5f));
    EXPECT_EQ(std::pair(successes, failures), std::pair(1, 0));

    // With no spots there is nothing to wait for, so the first call fails without a frame passing.
    SpotModule none({1.5f, 0, 1.5f}, {}, &PositionOfSpot);
    none.OnFailure = [&] { ++failures; };
    EXPECT_EQ(none.Execute(), VessaAiTaskStatus::Failure);
    EXPECT_EQ(none.Execute(), VessaAiTaskStatus::Failure);
    EXPECT_EQ(failures, 1);
}

TEST_F(PathfindingTest, AModuleThatMayWaitTestsTheReachedSpotsAgainUntilOnePasses)
{
    bool free = false;
    SpotModule module({1.5f, 0, 1.5f}, {SpotAt({4.5f, 0, 4.5f})}, &PositionOfSpot);
    module.IsFinalValidSpot = [&](const Handle<Transform>&) { return free; };
    // This is what Execute returns while spots were reached but none passes the final test;
    // Running keeps the module asking.
    module.NoFinalValidSpotsActionResult = VessaAiTaskStatus::Running;
    RunFrames(2);
    EXPECT_EQ(module.Execute(), VessaAiTaskStatus::Running);
    EXPECT_EQ(module.Execute(), VessaAiTaskStatus::Running);
    free = true;
    // No frame has passed since the last call, so the success comes from testing the spot already
    // reached, not from a new search.
    EXPECT_EQ(module.Execute(), VessaAiTaskStatus::Success);
}

TEST_F(PathfindingTest, GroupsReportInTurnEvenWhenAReportFails)
{
    WallIn({7.5f, 0, 7.5f});
    const auto executor = New<PathfindingTaskExecutor>();
    std::vector<std::string> reports;
    const auto task = [&](Vector3 destination) {
        return PathfindingTaskExecutor::Task{New<Someone>(), {1.5f, 0, 1.5f}, {SpotAt(destination)}};
    };
    const auto report = [&](std::string name, bool fails) {
        return
            [&reports, name, fails](const Ptr<Object>&, const std::vector<PathfindingTaskExecutor::Result>& results) {
                // The entry is made before the throw, so "a+" is noted although its report fails.
                reports.push_back(name + (results.at(0).Success ? "+" : "-"));
                if (fails)
                    throw Error("the shopper has left");
            };
    };
    executor->EnqueueTask(nullptr, {task({3.5f, 0, 3.5f})}, report("a", true));
    executor->EnqueueTask(nullptr, {task({7.5f, 0, 7.5f})}, report("b", false));
    executor->EnqueueTask(nullptr, {task({5.5f, 0, 5.5f})}, report("c", false));
    RunFrames(6);
    EXPECT_THAT(reports, testing::ElementsAre("a+", "b-", "c+"));
    EXPECT_FALSE(executor->IsRunning());

    executor->EnqueueTask(nullptr, {task({3.5f, 0, 3.5f})}, report("d", false));
    executor->EnqueueTask(nullptr, {task({3.5f, 0, 3.5f})}, report("e", false));
    // "d" was already being searched and still reports; "e" was waiting behind it and is dropped
    // without a report.
    executor->ClearAllTasks();
    RunFrames(4);
    EXPECT_THAT(reports, testing::ElementsAre("a+", "b-", "c+", "d+"));
}

// The tracker: who walks is its parent, and it only says where to head.
class AstarAITest : public PathfindingTest {
protected:
    AstarAITest()
    {
        Walker = Spawn("<Object/>");
        Walker->GetTransform()->SetPosition({1.5f, 0, 1.5f});
        Tracker = Spawn("<Object/>", Walker->GetTransform())->AddComponent<AstarAI>();
    }

    // Without a path this gives zero, which matches none of the ends expected below.
    Vector3 PathEnd() const { return Tracker->CurrentPath() ? Tracker->CurrentPath()->Points.back() : Vector3::Zero; }

    Handle<SceneObject> Walker;
    Handle<AstarAI> Tracker;
};

TEST_F(AstarAITest, AsksForANewPathAtMostEveryOneAndAHalfRatesAndKeepsItsPathToATargetOutOfReach)
{
    Tracker->TargetPosition = {6.5f, 0, 1.5f};
    RunFrames(3);
    EXPECT_EQ(PathEnd(), Vector3(6.5f, 0, 1.5f));
    EXPECT_EQ(Tracker->TargetPoint().Z, 1.5f);
    Tracker->TargetPosition = {6.5f, 0, 6.5f};
    RunSeconds(0.6);
    EXPECT_EQ(PathEnd(), Vector3(6.5f, 0, 1.5f)) << "asked again before 0.75 s";
    // Now 0.9 s have passed since the target moved, beyond the 0.75 s between requests.
    RunSeconds(0.3);
    EXPECT_EQ(PathEnd(), Vector3(6.5f, 0, 6.5f));

    WallIn({3.5f, 0, 7.5f});
    Tracker->TargetPosition = {3.5f, 0, 7.5f};
    // Long enough for more than one request, so the old path outlasts failed searches, not just
    // the wait for one.
    RunSeconds(2);
    EXPECT_EQ(PathEnd(), Vector3(6.5f, 0, 6.5f));
    EXPECT_THAT(Tracker->ToString(), testing::StartsWith("[AstarAI: TargetPoint="));
}

TEST_F(AstarAITest, HeadsForTheOnlyPointOfAPathAndPassesAWaypointLevelWithIt)
{
    RunFrames(2);
    // Puts the tracker's own next request far off, so that it cannot replace the paths handed to
    // it here.
    Tracker->repathRate = 1000;
    Tracker->OnPathComplete({.ReachesTarget = true, .Points = {{4.5f, 0, 1.5f}}});
    RunFrames(1);
    // Index 1 is already past the end of a path with one point, and the target must still be that
    // point.
    EXPECT_EQ(Tracker->CurrentWaypointIndex(), 1);
    EXPECT_EQ(Tracker->TargetPoint(), Vector3(4.5f, 0, 1.5f));

    // Half a unit above the walker is too far for the straight test, but not for the level one.
    Tracker->OnPathComplete({.ReachesTarget = true, .Points = {{0.5f, 0, 1.5f}, {1.5f, 0.5f, 1.5f}, {5.5f, 0, 1.5f}}});
    RunFrames(1);
    EXPECT_EQ(Tracker->TargetPoint(), Vector3(1.5f, 0.5f, 1.5f));
    // The frame first takes the second point as its target, then finds it level with the walker
    // and moves the index on. The target therefore follows one frame later.
    EXPECT_EQ(Tracker->CurrentWaypointIndex(), 2);
    RunFrames(1);
    EXPECT_EQ(Tracker->TargetPoint(), Vector3(5.5f, 0, 1.5f));
}

// The walk must not flicker to the idle pose at every short stop, nor lag at a start.
TEST_F(PathfindingTest, TheAnimatorWalksAtOnceAndIdlesOnlyAfterAFifthOfASecondStill)
{
    const auto walker = Spawn("<Object/>");
    walker->GetTransform()->SetPosition({1.5f, 0, 1.5f});
    const auto follower = walker->AddComponent<AstarAIPath>();
    follower->Speed = 1.5f;
    const auto animator = walker->AddComponent<Animator>();
    animator->SetController(Resources::Require<AnimatorController>("Animations/AvatarAnimatorController"));
    const auto link = walker->AddComponent<AIPathSetAnimatorSpeed>();
    link->AIPath = follower;
    link->Animator = animator;

    EXPECT_FALSE(follower->IsTargetSet());
    follower->TargetPosition = Vector3(8.5f, 0, 1.5f);
    EXPECT_TRUE(follower->IsTargetSet());
    ASSERT_TRUE(RunUntil([&] { return follower->Velocity() != Vector3::Zero; }, 1));
    // One more frame lets the link see the velocity, whichever of the two components updates
    // first.
    RunFrames(1);
    EXPECT_EQ(animator->GetFloat("Speed"), 1.5f) << "the configured speed, not the measured one";
    follower->Stop();
    follower->TargetPosition.reset();
    RunSeconds(0.1);
    EXPECT_EQ(animator->GetFloat("Speed"), 1.5f);
    // That makes about 0.3 s of standing still, past the fifth of a second; the 0.1 s before was
    // short of it.
    RunSeconds(0.2);
    EXPECT_EQ(animator->GetFloat("Speed"), 0);
}

}
