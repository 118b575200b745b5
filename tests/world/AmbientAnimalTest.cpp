/*
 * Runs an ambient gull in a small scene of a camera and a shelf, and follows it through flying in,
 * perching, reacting to a tap and flying out. Frames are advanced by hand, and the checks read the
 * gull's position, its animator state and whether it accepts a press. Taps are aimed by projecting
 * the gull's position through the scene's camera.
 */
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "kits/gestures/ScreenRaycaster.h"
#include "runtime/Random.h"
#include "runtime/formats/Json.h"
#include "runtime/formats/TypedJson.h"
#include "support/engine/EngineTest.h"
#include "world/ambience/AnimalPlayer.h"

namespace {

class AmbientAnimalTest : public EngineTest {
protected:
    void SetUp() override
    {
        View = Spawn(R"(<Object tag="MainCamera" position="0, 1, -6"><Camera fieldOfView="40"/>
                          <ScreenRaycaster/></Object>)")
                   ->GetComponent<Camera>();
        // What the game has under the bird's perch.
        Shelf = Spawn(R"(<Object name="Shelf" position="0, 1, 0"><BoxCollider size="2, 2, 0.5"/></Object>)");
    }

    // The fields are JSON laid over the component after spawning, so call this before running the
    // frames that should see them.
    Handle<AnimalPlayer> SpawnGull(const std::string& fields)
    {
        const Handle<SceneObject> gull = Spawn(R"(<Object name="Gull"><AnimalPlayer/>
                                                    <Include template="ambience/Seagull"/></Object>)");
        const auto player = gull->GetComponent<AnimalPlayer>();
        TypedJson::Populate(Instance::Of(*player), Json::Parse(fields));
        return player;
    }

    Vector2 OnScreen(const Handle<AnimalPlayer>& gull) const
    {
        // Aims 0.2 above the gull's origin, so that the tap lands on the body rather than at its
        // feet.
        const Vector3 point = View->WorldToScreenPoint(gull->GetTransform()->Position() + Vector3{0, 0.2f, 0});
        return {point.X, point.Y};
    }

    Handle<Camera> View;
    Handle<SceneObject> Shelf;
};

TEST_F(AmbientAnimalTest, FliesInStaysTappableAndFliesOut)
{
    // A fixed seed makes the random timing the same on each run.
    Random::Shared().Seed(3);
    const auto gull = SpawnGull(R"({"InPath": ["0, 1.5, -1"], "OutPath": ["4, 3, 2"], "MaxSpawnTime": 1,
                                    "MaxStayTime": 1, "Duration": 2})");
    gull->GetTransform()->SetPosition({-4, 3, 2});
    RunFrames();
    const Handle<Animator> animator = gull->GetComponentInChildren<Animator>();
    EXPECT_FALSE(gull->IsClickable()) << "not while it flies in";
    EXPECT_FALSE(gull->Press(OnScreen(gull)));
    EXPECT_EQ(animator->CurrentState(), "Flying");
    const auto near = [&](Vector3 point) { return Vector3::Distance(gull->GetTransform()->Position(), point) < 0.25f; };
    // The limit of 3 seconds is MaxSpawnTime plus Duration, 1 + 2, so even the longest wait leaves
    // room for the flight.
    ASSERT_TRUE(RunUntil([&] { return near({0, 1.5f, -1}); }, 3));
    // With no time to stay it leaves at once, its wings beating again; every round repeats the same timing.
    RunSeconds(1);
    EXPECT_EQ(animator->CurrentState(), "Flying") << "on the way out";
    ASSERT_TRUE(RunUntil([&] { return near({4, 3, 2}); }, 3));
    EXPECT_FALSE(gull->IsClickable());
}

TEST_F(AmbientAnimalTest, ATapMakesItReactAndStillReachesWhatIsUnder)
{
    Random::Shared().Seed(3);
    const auto gull = SpawnGull(R"({"InPath": [], "OutPath": [], "MaxSpawnTime": 0, "MaxStayTime": 60})");
    // Between the camera at z = -6 and the shelf's front face at z = -0.25, so the gull covers
    // part of the shelf on screen.
    gull->GetTransform()->SetPosition({0, 1.5f, -1});
    for (const Handle<Transform>& child : gull->GetTransform()->Children())
        EXPECT_TRUE(child->Name() == "SeaGull_01" && gull->Contains("seagull"));
    RunFrames(2);
    ASSERT_TRUE(gull->IsClickable()) << "without a path in it stays where it stands";
    const Handle<Animator> animator = gull->GetComponentInChildren<Animator>();
    RunSeconds(0.5);
    EXPECT_EQ(animator->CurrentState(), "Perched") << "a gull that stays sits with its wings folded";
    EXPECT_TRUE(gull->Press(OnScreen(gull)));
    // Kept short so that the hop is still playing when the state is read.
    RunSeconds(0.1);
    EXPECT_EQ(animator->CurrentState(), "Hopping") << "the trigger reached the animator";

    EXPECT_FALSE(gull->Press({5, 5})) << "a tap elsewhere";
    // The ray through the gull goes on to the shelf: from height 1 at the camera it passes 1.7 at
    // the gull and meets the front face at about 1.8, below the shelf's top at 2.
    const auto hit = View->GetComponent<ScreenRaycaster>()->Raycast(OnScreen(gull));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->GetObject(), Shelf) << "the gull blocks no tap";
}

}
