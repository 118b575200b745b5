#include "engine/scene/Time.h"
#include "kits/paths/PathFinder.h"
#include "kits/paths/PathFollower.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "support/engine/EngineTest.h"

#include <numbers>

namespace {

constexpr int Side = 14;

class PathTest : public EngineTest {
protected:
    void Block(Vector3 place) { Finder->QueueUpdate({Bounds(place, Vector3::One * 0.5f), false, false}); }

    void Scatter(int obstacles)
    {
        Finder->Scan();
        for (; obstacles > 0; --obstacles)
            Block(RandomMiddle());
        Finder->Flush();
    }

    Vector3 RandomMiddle() { return Finder->Graph().PositionOf(Dice.Next(Side * Side)); }

    Vector3 RandomFreeMiddle()
    {
        const Vector3 place = RandomMiddle();
        return IsFree(place) ? place : RandomFreeMiddle();
    }

    static bool IsFree(Vector3 place) { return PathFinder::NearestNode(place).IsWalkable; }

    static bool IsStep(Vector3 from, Vector3 to)
    {
        return Vector3::Distance(from, to) < 1.5f && IsFree(from) && IsFree(to) && IsFree(from.WithX(to.X)) &&
               IsFree(from.WithZ(to.Z));
    }

    /// The slow and plain way: shorten distances until nothing changes.
    std::vector<float> ReferenceDistances(Vector3 start) const
    {
        const GridGraph& graph = Finder->Graph();
        std::vector<std::tuple<int, int, float>> steps;
        for (int from = 0; from < Side * Side; ++from)
            for (int to = std::max(0, from - Side - 1); to < std::min(Side * Side, from + Side + 2); ++to)
                if (IsStep(graph.PositionOf(from), graph.PositionOf(to)))
                    steps.emplace_back(from, to, Vector3::Distance(graph.PositionOf(from), graph.PositionOf(to)));
        std::vector<float> distances(Side * Side, INFINITY), before;
        distances[graph.NearestIndex(start)] = 0;
        while (std::exchange(before, distances) != distances)
            for (const auto& [from, to, length] : steps)
                distances[to] = std::min(distances[to], distances[from] + length);
        return distances;
    }

    Random Dice{7};
    Handle<PathFinder> Finder =
        Spawn(R"(<Object><PathFinder center="7,0,4" width="14" depth="14"/></Object>)")->GetComponent<PathFinder>();
};

TEST_F(PathTest, PathsOnRandomGridsAreWalkableAndShortest)
{
    for (int round = 0; round < 40; ++round) {
        Scatter(round * 3);
        const Vector3 start = RandomFreeMiddle();
        const std::vector<float> reference = ReferenceDistances(start);
        std::vector<Vector3> targets(12);
        std::ranges::generate(targets, [&] { return RandomMiddle(); });
        const std::vector<WalkPath> paths = PathSearch::Run(Finder->Graph(), start, targets);

        for (size_t index = 0; index < targets.size(); ++index) {
            const std::vector<Vector3>& points = paths.at(index).Points;
            ASSERT_EQ(points.front(), start);
            float length = 0;
            for (size_t point = 1; point < points.size(); ++point) {
                ASSERT_TRUE(IsStep(points[point - 1], points[point]));
                length += Vector3::Distance(points[point - 1], points[point]);
            }
            ASSERT_NEAR(length, reference[Finder->Graph().NearestIndex(points.back())], 1e-3);
            ASSERT_EQ(paths[index].ReachesTarget,
                      std::isfinite(reference[Finder->Graph().NearestIndex(targets[index])]));
            ASSERT_EQ(paths[index].ReachesTarget, paths[index].EndNode.Position == NodePosition::From(targets[index]));
        }
    }
}

TEST_F(PathTest, EveryTargetIsAnsweredOnceWhateverHappens)
{
    const std::function<void()> upsets[] = {[&] { Block({0.5f, 0, 0.5f}); }, [&] { Finder->Width = 0, Finder->Scan(); },
                                            [&] { DestroyNow(Finder); }};
    for (const auto& upset : upsets) {
        std::vector<int> answers(5);
        std::vector<PathTarget> targets;
        for (int& count : answers)
            targets.push_back({{float(targets.size()), 0, 2}, [&](const WalkPath& path) {
                                   ++count;
                                   EXPECT_EQ(path.HasError(), &upset != upsets);
                                   upset();
                                   if (&count == &answers[1])
                                       throw Error("a careless caller");
                               }});
        PathFinder::Request({0.5f, 0, 0.5f}, targets);
        upset();
        EXPECT_EQ(answers, std::vector(5, 0));
        RunFrames(3);
        EXPECT_EQ(answers, std::vector(5, 1));
        EXPECT_EQ(Faults::Take().size(), 1);
    }
}

TEST_F(PathTest, TriggersBlockExactlyTheirSquaresAndTheFloorNone)
{
    Spawn(R"(<Object position="7,-0.05,4"><BoxCollider size="14,0.1,14"/></Object>)");
    const auto shelf = Spawn(R"(<Object position="3,0.5,-1.5"><BoxCollider size="2,1,1" isTrigger="true"/></Object>)");
    Finder->Scan();
    EXPECT_FALSE(IsFree({2.5f, 0, -1.5f}) || IsFree({3.5f, 0, -1.5f}));
    EXPECT_TRUE(IsFree({1.5f, 0, -1.5f}) && IsFree({4.5f, 0, -1.5f}) && IsFree({2.5f, 0, -2.5f}));
    EXPECT_EQ(PathFinder::NearestNode({2.4f, 0, -1.4f}).Position, (NodePosition{2500, 0, -1500}));

    shelf->SetActive(false);
    Finder->QueueUpdate({Bounds({3, 0, -1.5f}, {4, 3, 3})});
    EXPECT_FALSE(IsFree({2.5f, 0, -1.5f}));
    Finder->Flush();
    EXPECT_TRUE(IsFree({2.5f, 0, -1.5f}));
}

TEST_F(PathTest, FollowersTurnSmoothlyAndCutNoCorners)
{
    const Handle<Transform> body = SceneObject::Create()->GetTransform();
    const auto follower = SceneObject::Create("Ai", body)->AddComponent<PathFollower>();
    follower->Root = body;
    follower->Speed = 2;
    for (int round = 0; round < 30; ++round) {
        Scatter(45);
        body->SetPosition(RandomFreeMiddle());
        const Vector3 goal = RandomMiddle();
        const bool isReachable =
            std::isfinite(ReferenceDistances(body->Position())[Finder->Graph().NearestIndex(goal)]);
        follower->Stop();
        follower->WalkTo(goal);
        for (int frame = 0; follower->GetStatus() == PathFollower::Status::Walking; ++frame) {
            const Quaternion before = body->Rotation();
            RunFrames();
            ASSERT_LT(frame, 1500);
            ASSERT_LT(Quaternion::Angle(before, body->Rotation()), follower->TurningSpeed / 30 + 0.1f);
            for (const Vector3 shoulder : {Vector3{1, 0, 1}, {1, 0, -1}, {-1, 0, 1}, {-1, 0, -1}})
                ASSERT_TRUE(IsFree(body->Position() + shoulder * 0.2f)) << round << body->Position().ToString();
        }
        RunFrames();
        EXPECT_EQ(follower->GetStatus() == PathFollower::Status::Arrived, isReachable);
        EXPECT_EQ(body->Position() == goal, isReachable);
        EXPECT_EQ(follower->Velocity().Magnitude(), 0);
    }
}

// The floor reaches three units in front of the boutique, where shoppers come in.
TEST_F(PathTest, AFollowerPausesWhileInactiveAndWalksInFromTheFront)
{
    const auto follower =
        Spawn(R"(<Object position="6.5,0,-2.5"><PathFollower speed="2"/></Object>)")->GetComponent<PathFollower>();
    follower->WalkTo({6.5f, 0, 8.5f});
    RunSeconds(1);
    const Vector3 halfway = follower->GetTransform()->Position();
    EXPECT_GT(halfway.Z, -1);
    follower->GetObject()->SetActive(false);
    RunSeconds(1);
    EXPECT_EQ(follower->Velocity(), Vector3::Zero);
    EXPECT_EQ(follower->GetTransform()->Position(), halfway);
    follower->GetObject()->SetActive(true);
    EXPECT_TRUE(RunUntil([&] { return follower->GetStatus() == PathFollower::Status::Arrived; }));
    EXPECT_EQ(follower->GetTransform()->Position(), (Vector3{6.5f, 0, 8.5f}));
}

TEST_F(PathTest, AFollowerWalksRoundWhatIsDroppedInItsWayOrOnIt)
{
    const auto follower =
        Spawn(R"(<Object position="0.5,0,0.5"><PathFollower/></Object>)")->GetComponent<PathFollower>();
    follower->WalkTo({8.3f, 0, 0.6f});
    RunSeconds(2);
    Block(Finder->Graph().PositionOf(Finder->Graph().NearestIndex(follower->GetTransform()->Position())));
    Block({5.5f, 0, 0.5f});
    EXPECT_TRUE(RunUntil([&] {
        const Vector3 position = follower->GetTransform()->Position();
        EXPECT_TRUE(position.X < 4 || IsFree(position));
        return follower->GetStatus() == PathFollower::Status::Arrived;
    }));
    EXPECT_EQ(follower->GetTransform()->Position(), (Vector3{8.3f, 0, 0.6f}));
}

// Someone standing on the straight way, from the start or stepping into it meanwhile, is walked round, and nobody
// comes nearer to her than two bodies.
TEST_F(PathTest, AWalkerGoesRoundSomeoneWhoStandsInItsWay)
{
    for (const bool stepsInLater : {false, true}) {
        SCOPED_TRACE(stepsInLater);
        Finder->Scan();
        const auto stander =
            Spawn(R"(<Object position="5.5,0,5.5"><PathFollower/></Object>)")->GetComponent<PathFollower>();
        if (stepsInLater) {
            stander->Speed = 3;
            stander->GetTransform()->SetPosition({5.5f, 0, 9.5f});
        }
        const auto walker =
            Spawn(R"(<Object position="0.5,0,5.5"><PathFollower/></Object>)")->GetComponent<PathFollower>();
        walker->WalkTo({11.5f, 0, 5.5f});
        if (stepsInLater) {
            stander->WalkTo({5.5f, 0, 5.5f});
            ASSERT_TRUE(RunUntil([&] { return stander->GetStatus() == PathFollower::Status::Arrived; }));
            ASSERT_LT(walker->GetTransform()->Position().X, 4);
        }
        float nearest = INFINITY;
        EXPECT_TRUE(RunUntil([&] {
            nearest = std::min(
                nearest, Vector3::Distance(walker->GetTransform()->Position(), stander->GetTransform()->Position()));
            return walker->GetStatus() == PathFollower::Status::Arrived;
        }));
        EXPECT_GE(nearest, 2 * walker->Radius);
        EXPECT_EQ(walker->GetTransform()->Position(), (Vector3{11.5f, 0, 5.5f}));
        Destroy(stander->GetObject());
        Destroy(walker->GetObject());
    }
}

// A quicker walker behind another on the same way keeps its distance instead of walking through her; two who meet
// head on do not stop for each other.
TEST_F(PathTest, AWalkerFollowsSomeoneWalkingAheadTheSameWayAndPassesOneComingTowardsIt)
{
    Finder->Scan();
    struct Case {
        Vector3 AheadFrom, AheadTo, BehindFrom, BehindTo;
        float Nearest;
    };
    for (const Case& c : {Case{{2.5f, 0, 5.5f}, {12.5f, 0, 5.5f}, {1.5f, 0, 5.5f}, {11.5f, 0, 5.5f}, 0.4f},
                          Case{{12.5f, 0, 5.5f}, {1.5f, 0, 5.5f}, {1.5f, 0, 5.5f}, {12.5f, 0, 5.5f}, 0}}) {
        SCOPED_TRACE(c.AheadFrom.X);
        const auto spawn = [&](Vector3 at, float speed) {
            const auto follower = Spawn("<Object><PathFollower/></Object>")->GetComponent<PathFollower>();
            follower->GetTransform()->SetPosition(at);
            follower->GetTransform()->SetRotation(Quaternion::LookRotation(Vector3::Right));
            follower->Speed = speed;
            return follower;
        };
        const auto ahead = spawn(c.AheadFrom, 1), behind = spawn(c.BehindFrom, 2);
        ahead->WalkTo(c.AheadTo);
        behind->WalkTo(c.BehindTo);
        float nearest = INFINITY;
        EXPECT_TRUE(RunUntil([&] {
            if (ahead->GetStatus() == PathFollower::Status::Walking)
                nearest = std::min(
                    nearest, Vector3::Distance(ahead->GetTransform()->Position(), behind->GetTransform()->Position()));
            return ahead->GetStatus() == PathFollower::Status::Arrived &&
                   behind->GetStatus() == PathFollower::Status::Arrived;
        }));
        EXPECT_GE(nearest, c.Nearest);
        Destroy(ahead->GetObject());
        Destroy(behind->GetObject());
    }
}

// In a gap one square wide there is no way round: it waits there for a moment, then squeezes past and gets there.
TEST_F(PathTest, AWalkerWaitsBeforeSomeoneWhoStandsInANarrowGapAndThenSqueezesPast)
{
    Finder->Scan();
    for (int z = 0; z < Side; ++z)
        if (z != 5)
            Block({6.5f, 0, float(z) - 2.5f});
    Finder->Flush();
    const auto stander =
        Spawn(R"(<Object position="6.5,0,2.5"><PathFollower/></Object>)")->GetComponent<PathFollower>();
    const auto walker = Spawn(R"(<Object position="0.5,0,2.5"><PathFollower/></Object>)")->GetComponent<PathFollower>();
    walker->WalkTo({12.5f, 0, 2.5f});
    double waited = 0;
    EXPECT_TRUE(RunUntil([&] {
        if (walker->Velocity() == Vector3::Zero && walker->GetStatus() == PathFollower::Status::Walking)
            waited += Time::Delta();
        return walker->GetStatus() == PathFollower::Status::Arrived;
    }));
    EXPECT_GE(waited, PathFollower::MaxWait * 0.9);
    EXPECT_LT(waited, PathFollower::MaxWait + 0.5);
    EXPECT_EQ(walker->GetTransform()->Position(), (Vector3{12.5f, 0, 2.5f}));
    EXPECT_EQ(stander->GetTransform()->Position(), (Vector3{6.5f, 0, 2.5f}));
}

// Just past the gap there is floor beside her: she steps off the way, the walker comes through without waiting as in
// front of a narrow gap and without walking into her, and she goes back to her place.
TEST_F(PathTest, WhoeverStandsInTheWayWhereThereIsRoomBesideStepsAsideAndBack)
{
    Finder->Scan();
    for (int z = 0; z < Side; ++z)
        if (z != 5)
            Block({6.5f, 0, float(z) - 2.5f});
    Finder->Flush();
    const Vector3 place{7.5f, 0, 2.5f};
    const auto stander =
        Spawn(R"(<Object position="7.5,0,2.5"><PathFollower/></Object>)")->GetComponent<PathFollower>();
    const auto walker = Spawn(R"(<Object position="0.5,0,2.5"><PathFollower/></Object>)")->GetComponent<PathFollower>();
    walker->WalkTo({12.5f, 0, 2.5f});
    double waited = 0;
    float nearest = INFINITY, farthest = 0;
    EXPECT_TRUE(RunUntil([&] {
        if (walker->Velocity() == Vector3::Zero && walker->GetStatus() == PathFollower::Status::Walking)
            waited += Time::Delta();
        const Vector3 at = stander->GetTransform()->Position();
        nearest = std::min(nearest, (walker->GetTransform()->Position() - at).WithY(0).Magnitude());
        farthest = std::max(farthest, (at - place).WithY(0).Magnitude());
        return walker->GetStatus() == PathFollower::Status::Arrived && at == place;
    }));
    EXPECT_LT(waited, PathFollower::MaxWait);
    EXPECT_GE(nearest, 0.35f) << "the walker went through her";
    EXPECT_GT(farthest, 0.35f) << "she never stepped aside";
    EXPECT_LE(farthest, 1.0f);
}

}

namespace {

TEST_F(PathTest, WalkersGoRoundWhoeverStandsUnlessThatIsWhereTheyGoOrThereIsNoWayRound)
{
    const Vector3 start{0.5f, 0, 0.5f}, standing{4.5f, 0, 0.5f}, goal{8.5f, 0, 0.5f};
    PathFinder::AddStanding(standing);
    const auto follower =
        Spawn(R"(<Object position="0.5,0,0.5"><PathFollower speed="2"/></Object>)")->GetComponent<PathFollower>();
    follower->WalkTo(goal);
    float nearest = INFINITY;
    EXPECT_TRUE(RunUntil([&] {
        nearest = std::min(nearest, Vector3::Distance(follower->GetTransform()->Position().WithY(0), standing));
        return follower->GetStatus() == PathFollower::Status::Arrived;
    }));
    EXPECT_GT(nearest, 0.5f);

    const auto passes = [&](const WalkPath& path) { return std::ranges::count(path.Points, standing) == 1; };
    const std::vector<WalkPath> toHer = PathSearch::Run(Finder->Graph(), start, {{standing}});
    EXPECT_TRUE(toHer[0].ReachesTarget);
    EXPECT_EQ(toHer[0].Points.size(), 5);
    for (float x = 1.5f; x < 8; ++x)
        Block({x, 0, -0.5f}), Block({x, 0, 1.5f});
    Finder->Flush();
    const std::vector<WalkPath> corridor = PathSearch::Run(Finder->Graph(), start, {{goal}});
    EXPECT_TRUE(corridor[0].ReachesTarget && passes(corridor[0]));

    PathFinder::RemoveStanding(standing);
    EXPECT_FALSE(Finder->Graph().IsStanding(Finder->Graph().NearestIndex(standing)));
}

}

namespace {

class MeetingTest : public PathTest {
protected:
    Handle<PathFollower> Walker(Vector3 from, Vector3 to, float speed = 1, float radius = 0.22f)
    {
        const auto follower = Spawn("<Object><PathFollower/></Object>")->GetComponent<PathFollower>();
        follower->GetTransform()->SetPosition(from);
        follower->GetTransform()->SetRotation(Quaternion::LookRotation((to - from).Normalized()));
        follower->Speed = speed;
        follower->Radius = radius;
        follower->WalkTo(to);
        Walkers.push_back({follower, to});
        return follower;
    }

    /// Runs until all are there, and answers the least distance between any two of them while they walked.
    float WalkAll(double seconds = 30, const std::function<void()>& everyFrame = {})
    {
        float nearest = INFINITY;
        const bool allThere = RunUntil(
            [&] {
                if (everyFrame)
                    everyFrame();
                for (size_t i = 0; i < Walkers.size(); ++i) {
                    const Vector3 position = Walkers[i].first->GetTransform()->Position();
                    for (const Vector3 shoulder : {Vector3{1, 0, 1}, {1, 0, -1}, {-1, 0, 1}, {-1, 0, -1}})
                        EXPECT_TRUE(IsFree(position + shoulder * 0.15f)) << position.ToString();
                    for (size_t j = i + 1; j < Walkers.size(); ++j)
                        nearest = std::min(nearest,
                                           Vector3::Distance(position, Walkers[j].first->GetTransform()->Position()));
                }
                return std::ranges::all_of(Walkers, [](const auto& walker) {
                    return walker.first->GetStatus() == PathFollower::Status::Arrived;
                });
            },
            seconds);
        EXPECT_TRUE(allThere);
        for (const auto& [walker, goal] : Walkers)
            EXPECT_EQ(walker->GetTransform()->Position(), goal);
        return nearest;
    }

    /// Runs until all are there, for `seconds` at most, and answers how long each took; -1 for one that did not arrive.
    std::vector<double> ArrivalTimes(double seconds)
    {
        const double start = Time::SinceStart();
        std::vector<double> arrived(Walkers.size(), -1);
        EXPECT_TRUE(RunUntil(
            [&] {
                for (size_t i = 0; i < Walkers.size(); ++i)
                    if (arrived[i] < 0 && Walkers[i].first->GetStatus() == PathFollower::Status::Arrived)
                        arrived[i] = Time::SinceStart() - start;
                return std::ranges::none_of(arrived, [](double at) { return at < 0; });
            },
            seconds));
        return arrived;
    }

    void Wall(float z, float fromX, float toX)
    {
        for (float x = fromX; x <= toX; ++x)
            Block({x, 0, z});
        Finder->Flush();
    }

    void Clear()
    {
        for (const auto& walker : Walkers)
            Destroy(walker.first->GetObject());
        Walkers.clear();
        Finder->Scan();
    }

    std::vector<std::pair<Handle<PathFollower>, Vector3>> Walkers;
};

// Two who would walk into each other, head on or across, pass at a distance instead, beside a wall too, and both get
// exactly where they were going. The quick and small one is the cat crossing a shopper's way.
TEST_F(MeetingTest, TwoWhoMeetStepAsideOrLetTheOtherPassAndNeitherWalksIntoTheOther)
{
    struct Case {
        const char* Name;
        Vector3 FirstFrom, FirstTo, SecondFrom, SecondTo;
        float SecondSpeed = 1, SecondRadius = 0.22f;
        bool WallOnTheRight = false;
    };
    const float diagonal = 5.5f / std::numbers::sqrt2_v<float>;
    for (const Case& c : {
             Case{"head on", {1.5f, 0, 4.5f}, {12.5f, 0, 4.5f}, {12.5f, 0, 4.5f}, {1.5f, 0, 4.5f}},
             Case{"head on, a little aside", {1.5f, 0, 4.5f}, {12.5f, 0, 4.5f}, {12.5f, 0, 4.3f}, {1.5f, 0, 4.3f}},
             Case{"head on beside a wall",
                  {1.5f, 0, 4.5f},
                  {12.5f, 0, 4.5f},
                  {12.5f, 0, 4.5f},
                  {1.5f, 0, 4.5f},
                  1,
                  0.22f,
                  true},
             Case{"across", {1, 0, 4.5f}, {12.5f, 0, 4.5f}, {6.5f, 0, -1}, {6.5f, 0, 10.5f}},
             Case{"across from the other side", {0.5f, 0, 4.5f}, {12.5f, 0, 4.5f}, {6.5f, 0, 10.5f}, {6.5f, 0, -2}},
             Case{"at a wide angle",
                  {1, 0, 4.5f},
                  {12.5f, 0, 4.5f},
                  {6.5f + diagonal, 0, 4.5f + diagonal},
                  {3.5f, 0, 1.5f}},
             Case{"the cat at a wide angle",
                  {2.75f, 0, 4.5f},
                  {12.5f, 0, 4.5f},
                  {6.5f + 6 / std::numbers::sqrt2_v<float>, 0, 4.5f + 6 / std::numbers::sqrt2_v<float>},
                  {4, 0, 2},
                  1.6f,
                  0.15f},
         }) {
        SCOPED_TRACE(c.Name);
        if (c.WallOnTheRight)
            Wall(3.5f, 0.5f, 13.5f);
        const auto first = Walker(c.FirstFrom, c.FirstTo);
        const auto second = Walker(c.SecondFrom, c.SecondTo, c.SecondSpeed, c.SecondRadius);
        const float nearest = WalkAll();
        RecordProperty(c.Name, std::to_string(nearest));
        EXPECT_GE(nearest, first->Radius + second->Radius);
        Clear();
    }
}

// In a passage one square wide two pass each other, each keeping to her right. Where they are too broad for that, or
// many meet at once, one waits a moment and the other goes on: all get there.
TEST_F(MeetingTest, WalkersWhoCannotStepAsideDoNotHoldEachOtherForEver)
{
    Wall(3.5f, 2.5f, 11.5f);
    Wall(5.5f, 2.5f, 11.5f);
    Walker({0.5f, 0, 4.5f}, {13.5f, 0, 4.5f});
    Walker({13.5f, 0, 4.5f}, {0.5f, 0, 4.5f});
    EXPECT_GE(WalkAll(25), 0.4f);
    for (const auto& walker : Walkers)
        Destroy(walker.first->GetObject());
    Walkers.clear();

    const auto first = Walker({0.5f, 0, 4.5f}, {13.5f, 0, 4.5f}, 1, 0.35f);
    const auto later = Walker({13.5f, 0, 4.5f}, {0.5f, 0, 4.5f}, 1, 0.35f);
    double bothStill = 0, laterHeldStill = 0;
    const float corridorNearest = WalkAll(25, [&] {
        const auto isStill = [](const Handle<PathFollower>& walker) {
            return walker->GetStatus() == PathFollower::Status::Walking && walker->Velocity() == Vector3::Zero;
        };
        if (isStill(first) && isStill(later))
            bothStill += Time::Delta();
        if (isStill(later) && later->IsStanding())
            laterHeldStill += Time::Delta();
        EXPECT_FALSE(first->GetStatus() == PathFollower::Status::Walking && first->IsStanding());
    });
    RecordProperty("too narrow", std::to_string(corridorNearest) + ", both still " + std::to_string(bothStill) +
                                     " s, the later one held still " + std::to_string(laterHeldStill) + " s");
    EXPECT_LT(bothStill, PathFollower::MostHeldUp / 2 + PathFollower::MostKeptOut + 0.2);
    EXPECT_GT(laterHeldStill, 0.5);
    Clear();

    for (const Vector3 from : {Vector3{1.5f, 0, 4.5f}, {12.5f, 0, 4.5f}, {7, 0, -1.5f}, {7, 0, 10.5f}})
        Walker(from, Vector3{14, 0, 9} - from);
    RecordProperty("four at once", std::to_string(WalkAll(25)));
}

}

namespace {

// Two who start out touching, one just behind the other on the same way: the one ahead walks off at once rather than
// holding still for the one behind, who follows her.
TEST_F(MeetingTest, OfTwoWhoStartTouchingTheOneAheadWalksOffAtOnce)
{
    const auto behind = Walker({1, 0, 4.5f}, {12.5f, 0, 4.5f});
    const auto ahead = Walker({1.25f, 0, 4.5f}, {13.5f, 0, 4.5f});
    double aheadStill = 0;
    WalkAll(30, [&] {
        if (ahead->GetStatus() == PathFollower::Status::Walking && ahead->Velocity() == Vector3::Zero)
            aheadStill += Time::Delta();
    });
    RecordProperty("ahead stood still", std::to_string(aheadStill));
    EXPECT_LT(aheadStill, 0.3);
}

}

namespace {

// One told to wait for a goal where somebody still stands, and who then walks off past her, is waited for short of it
// rather than met on the way; one who stays there holds her up only for a moment. One not told so, as one sent to that
// very person, walks on at once.
TEST_F(MeetingTest, AWalkerWaitsShortOfItsGoalWhileSomebodyIsStillThere)
{
    Finder->Scan();
    const Vector3 goal{6.5f, 0, 4.5f}, start{5.5f, 0, 4.5f};
    struct Case {
        bool Waits, Leaves;
    };
    for (const auto [waits, leaves] : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "waits " << waits << ", leaves " << leaves);
        const auto there = Spawn("<Object><PathFollower/></Object>")->GetComponent<PathFollower>();
        there->GetTransform()->SetPosition(goal);
        there->GetTransform()->SetRotation(Quaternion::LookRotation(Vector3::Left));
        const auto walker = Walker(start, goal);
        walker->WaitWhileGoalTaken = waits;
        RunSeconds(0.3);
        float movedBeforeItLeft = Vector3::Distance(walker->GetTransform()->Position(), start);
        if (leaves)
            there->WalkTo({2.5f, 0, 4.5f});
        float nearest = INFINITY;
        EXPECT_TRUE(RunUntil(
            [&] {
                const Vector3 at = walker->GetTransform()->Position(), other = there->GetTransform()->Position();
                if (Vector3::Distance(other, goal) < 2 * walker->Radius)
                    movedBeforeItLeft = std::max(movedBeforeItLeft, Vector3::Distance(at, start));
                if (leaves)
                    nearest = std::min(nearest, Vector3::Distance(at, other));
                return walker->GetStatus() == PathFollower::Status::Arrived &&
                       (!leaves || there->GetStatus() == PathFollower::Status::Arrived);
            },
            8));
        if (!waits) {
            EXPECT_GT(movedBeforeItLeft, 0.1f);
        } else if (leaves) {
            RecordProperty("nearest while she left", std::to_string(nearest));
            EXPECT_LT(movedBeforeItLeft, 0.05f);
            EXPECT_GE(nearest, 2 * walker->Radius);
            EXPECT_EQ(walker->GetTransform()->Position(), goal);
        }
        Destroy(there->GetObject());
        Clear();
    }
}

// A way one square wide between two racks, with a spot claimed at its far end: a member of staff walks in to stock the
// rack there, and a shopper to the spot beside it, while another, who has just left that spot, walks out between them.
// The two who walk in stop for each other by turns, and the one walking out holds still for them and finds no room to
// step aside: still, all three soon get where they are going.
TEST_F(MeetingTest, ThreeWhoMeetInANarrowWayBetweenRacksAllGetThrough)
{
    Finder->Center = {4, 0, 3.5f};
    Finder->Width = 8;
    Finder->Depth = 13;
    Finder->Scan();
    // From z = 1.5 on, a row a square, x from 0.5: # is a rack.
    const std::string_view racks[] = {".#.#....", ".#.#.##.", ".#.#.#..", ".#...#..", "....###."};
    for (size_t row = 0; row < std::size(racks); ++row)
        for (size_t column = 0; column < racks[row].size(); ++column)
            if (racks[row][column] == '#')
                Block({column + 0.5f, 0, row + 1.5f});
    Finder->Flush();
    const Vector3 claimed{4.5f, 0, 3.5f};
    PathFinder::AddStanding(claimed);
    struct Start {
        Vector3 At, Facing, To;
        bool WaitsForGoal;
    };
    const Start starts[] = {
        {{4.23543f, 0, 2.62373f}, {0.18458f, 0, 0.98282f}, {4.4f, 0, 3.5f}, false},
        {{4.31651f, 0, 3.10842f}, {0.07017f, 0, -0.99753f}, {3.5f, 0, 0.5f}, true},
        {{4.54798f, 0, 2.81418f}, {0.03669f, 0, 0.99933f}, {4.6f, 0, 3.5f}, true},
    };
    for (const auto& [at, facing, to, waits] : starts) {
        const auto walker = Walker(at, to);
        walker->GetTransform()->SetRotation(Quaternion::LookRotation(facing));
        walker->TurningSpeed = 540;
        walker->WaitWhileGoalTaken = waits;
    }
    const std::vector<double> arrived = ArrivalTimes(2 * PathFollower::MostKeptOut);
    PathFinder::RemoveStanding(claimed);
    RecordProperty("staff there after", std::to_string(arrived[0]));
    for (const auto& [walker, goal] : Walkers)
        EXPECT_LT(Vector3::Distance(walker->GetTransform()->Position(), goal), 0.5f);
}

}
namespace {

// The only way out of a corner runs aslant past one who stands, off the middle of her square and close beside the way,
// on a square claimed for her. Plans made while she stands there do not send the walker back to the middle of its
// square, which would only bring it to the same way again: it never turns back, and it is soon out.
TEST_F(PathTest, AWalkerInACornerIsNotSentToAndFroByPlansWhileSomeoneStandsBesideItsWayOut)
{
    Finder->Scan();
    for (const Vector3 wall :
         {Vector3{1.5f, 0, 1.5f}, {1.5f, 0, 2.5f}, {1.5f, 0, 3.5f}, {2.5f, 0, 3.5f}, {3.5f, 0, 3.5f}})
        Block(wall);
    Finder->Flush();
    const Vector3 corner{2.5f, 0, 2.5f}, beside{3.3f, 0, 2.3f};
    PathFinder::AddStanding(beside);
    const auto stander = Spawn("<Object><PathFollower/></Object>")->GetComponent<PathFollower>();
    stander->GetTransform()->SetPosition(beside);
    const auto walker = Spawn("<Object><PathFollower/></Object>")->GetComponent<PathFollower>();
    walker->GetTransform()->SetPosition(corner);
    walker->GetTransform()->SetRotation(Quaternion::LookRotation(Vector3::Left));
    walker->WalkTo({10.5f, 0, 0.5f});
    float farthest = 0, turnedBack = 0;
    double out = -1;
    EXPECT_TRUE(RunUntil(
        [&] {
            const float away = Vector3::Distance(walker->GetTransform()->Position(), corner);
            farthest = std::max(farthest, away);
            turnedBack = std::max(turnedBack, farthest - away);
            if (out < 0 && away > 2)
                out = Time::SinceStart();
            return walker->GetStatus() == PathFollower::Status::Arrived;
        },
        20));
    PathFinder::RemoveStanding(beside);
    EXPECT_LT(turnedBack, 0.05f);
    EXPECT_GT(out, 0);
    EXPECT_LT(out, PathFollower::MaxWait + 3);
    EXPECT_EQ(stander->GetTransform()->Position(), beside);
}

}
namespace {

// A way one square wide between two racks, where a shopper has arrived at a spot on one side: two who come head on
// must pass one at a time through what is left beside her. Both are held up, each counts the other as one who holds
// still for her by turns, and still one of them soon goes through and both get where they are going.
TEST_F(MeetingTest, TwoWhoMeetHeadOnBesideOneWhoHasArrivedInANarrowWayBothGetThrough)
{
    Finder->Scan();
    // From z = 0.5 on, a row a square, x from 0.5: # is a rack, and the way between them runs up x = 4.5.
    const std::string_view racks[] = {"........", ".#.#.##.", ".#.#.###", ".#.#.#..", ".#...#..", "..#.###."};
    for (size_t row = 0; row < std::size(racks); ++row)
        for (size_t column = 0; column < racks[row].size(); ++column)
            if (racks[row][column] == '#')
                Block({column + 0.5f, 0, row + 0.5f});
    Finder->Flush();
    const Vector3 spot{4.4f, 0, 2.5f};
    PathFinder::AddStanding(spot);
    const auto there = Spawn("<Object><PathFollower/></Object>")->GetComponent<PathFollower>();
    there->GetTransform()->SetPosition(spot);
    there->GetTransform()->SetRotation(Quaternion::LookRotation(Vector3::Left));
    RunFrames(2);
    const auto down = Walker({4.57869f, 0, 2.85321f}, {4.5f, 0, 0.5f});
    const auto up = Walker({4.66601f, 0, 2.14609f}, {3.5f, 0, 6.5f});
    for (const auto& walker : Walkers)
        walker.first->WaitWhileGoalTaken = true;
    const std::vector<double> arrived = ArrivalTimes(30);
    PathFinder::RemoveStanding(spot);
    RecordProperty("down there after", std::to_string(arrived[0]));
    RecordProperty("up there after", std::to_string(arrived[1]));
    for (const double at : arrived)
        EXPECT_LT(at, 2 * PathFollower::MostKeptOut);
    EXPECT_EQ(there->GetTransform()->Position(), spot);
}

}
namespace {

// Somebody has arrived at a spot a hand's breadth from the walker's, and a third stands still between them, on a square
// claimed for her, or beside the walker's way in, with a rack behind the spots. Kept from the last of her way, the
// walker steps to and fro at the edge of those who stand, never still for long at a time: still, she soon gets there,
// or stops half a metre short of the one who stands at her goal.
TEST_F(MeetingTest, AWalkerWhoseSpotIsBesideAnotherWhoHasArrivedGetsThereThoughAThirdStandsBetween)
{
    struct Case {
        const char* Name;
        Vector3 Arrived, Goal, Standing, From;
        bool Claimed, WaitsForGoal, Rack;
    };
    for (const Case& c : {
             Case{"the one between claimed",
                  {6.590989f, 0, 4.411185f},
                  {6.7008834f, 0, 4.362985f},
                  {6.6919594f, 0, 3.9767752f},
                  {6.701509f, 0, 2.676045f},
                  true,
                  false,
                  false},
             Case{"beside the way in, before a rack",
                  {6.7467804f, 0, 4.735763f},
                  {6.830135f, 0, 4.649438f},
                  {7.3391743f, 0, 5.2440968f},
                  {8.568266f, 0, 7.588356f},
                  false,
                  true,
                  true},
         }) {
        SCOPED_TRACE(c.Name);
        Finder->Scan();
        if (c.Rack)
            Block({7.5f, 0, 4.5f});
        Finder->Flush();
        const auto there = Spawn("<Object><PathFollower/></Object>")->GetComponent<PathFollower>();
        there->GetTransform()->SetPosition(c.Arrived);
        there->WalkTo(c.Arrived);
        const auto between = Spawn("<Object><PathFollower/></Object>")->GetComponent<PathFollower>();
        between->GetTransform()->SetPosition(c.Standing);
        if (c.Claimed)
            PathFinder::AddStanding(c.Standing), PathFinder::AddStanding(c.Arrived);
        RunFrames(2);
        const auto walker = Walker(c.From, c.Goal);
        walker->WaitWhileGoalTaken = c.WaitsForGoal;
        const double start = Time::SinceStart();
        EXPECT_TRUE(RunUntil([&] { return walker->GetStatus() != PathFollower::Status::Walking; },
                             2 * PathFollower::MostKeptOut));
        RecordProperty(c.Name, std::to_string(Time::SinceStart() - start));
        EXPECT_EQ(walker->GetStatus(), PathFollower::Status::Arrived);
        EXPECT_LT(Vector3::Distance(walker->GetTransform()->Position(), c.Goal), 0.5f);
        if (c.Claimed)
            PathFinder::RemoveStanding(c.Standing), PathFinder::RemoveStanding(c.Arrived);
        Destroy(there->GetObject());
        Destroy(between->GetObject());
        Clear();
    }
}

}

namespace {

// A pet walks between feet: one whose place to go is the square where it stands, with somebody standing there first,
// gets there and stays, and neither is sent off the other's place, nor held up in front of her.
TEST_F(MeetingTest, APetWhosePlaceIsTheSquareWhereSomebodyStandsGetsThereAndStays)
{
    Finder->Scan();
    const Vector3 middle{6.5f, 0, 4.5f}, standing{6.6f, 0, 4.6f};
    const auto there = Spawn("<Object><PathFollower/></Object>")->GetComponent<PathFollower>();
    there->GetTransform()->SetPosition(standing);
    there->WalkTo(standing);
    RunFrames(5);
    const auto pet = Walker({6.3f, 0, 4.3f}, middle, 0.8f, 0.15f);
    pet->KeepsApart = false;
    pet->TurningSpeed = 360;
    ASSERT_TRUE(RunUntil([&] { return pet->GetStatus() == PathFollower::Status::Arrived; }, 3));
    double away = 0;
    for (int frame = 0; frame < 300; ++frame) {
        RunFrames(1);
        if (pet->GetStatus() != PathFollower::Status::Arrived)
            away += Time::Delta();
    }
    EXPECT_EQ(away, 0);
    EXPECT_EQ(pet->GetTransform()->Position(), middle);
    EXPECT_EQ(there->GetTransform()->Position(), standing);
}

}
