/*
 * Plays clips on a small figure in two ways, by name through Animation and by a state machine
 * through Animator, and reads the outcome from positions and from a witness component. Clip events
 * and state changes land in the witness's one list, in order of arrival; TakeHeard empties it, so
 * a check sees what came since the last one. Many clips hold a constant x, so that a blended
 * position tells the weights. Advance moves time by an exact step, while RunSeconds and RunFrames
 * go through the engine's frames.
 */
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/animation/ClipTracks.h"
#include "engine/animation/StateMachine.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"
#include "support/engine/EngineTest.h"

struct AnimationWitness : Component {
    std::vector<std::string> Heard;
    float Glow = 0;

    // Clip events call this by its name as text, so it has to stay among the described methods.
    void OnClipEvent(const AnimationEvent& event) { Heard.push_back(event.StringParameter); }
};

struct WitnessBehaviour : StateMachineBehaviour {
    void OnStateEnter(Animator& animator, std::string_view state, int) override { Tell(animator, '+', state); }
    void OnStateExit(Animator& animator, std::string_view state, int) override { Tell(animator, '-', state); }
    // Needs an AnimationWitness on the animator's own object, which the fixture's SetUp adds.
    // Entering Action is written as "+Action".
    static void Tell(Animator& animator, char sign, std::string_view state)
    {
        animator.GetComponent<AnimationWitness>()->Heard.push_back(sign + std::string(state));
    }
};

DESCRIBE(AnimationWitness)
{
    Base<Component>();
    // Described so that a curve can drive it as "AnimationWitness.Glow".
    FIELDS(Glow);
    METHODS(OnClipEvent);
}

DESCRIBE(WitnessBehaviour)
{
    Base<StateMachineBehaviour>();
}

namespace {

using Words = std::vector<std::string>;

// Pose is left when Go is set and Speed is below 1, both at once. Action has no condition and
// moves on when its clip of half a second ends. The layer Hands touches nothing but the arm.
constexpr std::string_view Rules = R"(<AnimatorController>
  <Float name="Speed"/><Bool name="Hold"/><Trigger name="Go"/>
  <Clip name="Idle"/><Clip name="Act" seconds="0.5"/><Clip name="Hold"/>
  <Layer name="Body">
    <State name="Pose" clip="Idle" loop="true">
      <Transition to="Action" when="Go; Speed below 1"/>
    </State>
    <State name="Action" clip="Act" behaviour="WitnessBehaviour"><Transition to="After" seconds="0.2"/></State>
    <State name="After" clip="Act" start="1" behaviour="WitnessBehaviour"/>
  </Layer>
  <Layer name="Hands" only="Arm">
    <State name="Free"><Transition to="Holding" when="Hold" seconds="1"/></State>
    <State name="Holding" clip="Hold"/>
  </Layer>
</AnimatorController>)";

class AnimationTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Root = SceneObject::Create("Figure");
        // Clip paths start below Root, so the arm is "Body/Arm".
        Body = SceneObject::Create("Body", Root->GetTransform())->GetTransform();
        Arm = SceneObject::Create("Arm", Body)->GetTransform();
        Leg = SceneObject::Create("Leg", Body)->GetTransform();
        Witness = Root->AddComponent<AnimationWitness>();
        Player = Root->AddComponent<Animation>();
    }

    /// Moves the objects along x in one second.
    static Handle<AnimationClip> Slide(const Words& paths, float from, float to)
    {
        const auto clip = NewThing<AnimationClip>();
        for (const std::string& path : paths)
            clip->SetCurve(path, "localPosition.x", Curve::Linear(0, from, 1, to));
        return clip;
    }

    Handle<Animator> AddAnimator()
    {
        auto machine = std::make_shared<const StateMachine>(StateMachine::Parse(Rules, "rules"));
        // In the order of the Clip elements: Idle holds x at 1, Act is empty and Hold holds x at
        // 5.
        std::vector clips{Slide({"Body/Arm", "Body/Leg"}, 1, 1), NewThing<AnimationClip>(),
                          Slide({"Body/Arm", "Body/Leg"}, 5, 5)};
        const auto animator = Root->AddComponent<Animator>();
        animator->SetController(NewThing<AnimatorController>(machine, clips));
        return animator;
    }

    Words TakeHeard() { return std::exchange(Witness->Heard, {}); }

    Handle<SceneObject> Root;
    Handle<Transform> Body, Arm, Leg;
    Handle<AnimationWitness> Witness;
    Handle<Animation> Player;
};

TEST(TrackTest, MergedCurvesKeepTheirValues)
{
    const Curve a({{0.2f, 1, 0, 4}, {0.7f, -2, 1, 1}, {1.5f, 3, -2, 0}});
    const Curve b({{0, 5, 0, INFINITY}, {0.5f, 6}, {0.9f, 0}});
    // The curves have different key times and empty slots between them, so merging has to fill in
    // keys without bending either curve.
    const Track track({}, {&a, nullptr, &b, nullptr});
    // Starts before the first key and runs past the last, at 1.5, to cover both ends.
    for (float time = -0.13f; time < 2; time += 0.05f) {
        EXPECT_NEAR(track.Evaluate(time).X, a.Evaluate(time), 1e-4);
        EXPECT_NEAR(track.Evaluate(time).Z, b.Evaluate(time), 1e-4);
    }
}

TEST_F(AnimationTest, AClipWritesOnlyWhatItDrivesAndFindsBonesThatComeLater)
{
    const auto clip = Slide({"Body", "Body/Arm", "Body/Hand"}, 0, 2);
    clip->SetCurve("", "AnimationWitness.Glow", Curve::Linear(0, 0, 1, 1));
    // Sent through Encode and Decode, so the stored form is tested along with the playing.
    Player->AddClip(NewThing<AnimationClip>(ClipData::Decode(ClipData{.Curves = clip->Curves()}.Encode())), "Wave");
    Arm->SetLocalPosition({9, 7, 0});
    EXPECT_FALSE(Player->Play("Unknown"));
    Player->Play("Wave");
    Player->Advance(0.25f);
    // A quarter of the way from 0 to 2; y keeps its 7 because the clip has no curve for it.
    EXPECT_EQ(Arm->LocalPosition(), (Vector3{0.5f, 7, 0}));
    EXPECT_EQ(Body->LocalPosition(), Vector3::Zero);
    EXPECT_FLOAT_EQ(Witness->Glow, 0.25f);

    // The clip has named "Body/Hand" all along; from here such an object exists, and the arm that
    // was bound is gone.
    Leg->SetName("Hand");
    DestroyNow(Arm->GetObject());
    Player->Play("Wave");
    Player->Advance(0.25f);
    // Play on a running clip lets it run on: 0.25 + 0.25 seconds is half of the way to 2.
    EXPECT_FLOAT_EQ(Leg->LocalPosition().X, 1);
}

TEST_F(AnimationTest, HigherLayersOverrideTheirBonesAndFadesBlend)
{
    Player->AddClip(Slide({"Body/Arm", "Body/Leg"}, 1, 1), "Stand");
    Player->AddClip(Slide({"Body/Arm", "Body/Leg"}, 3, 3), "Sit");
    Player->AddClip(Slide({"Body/Arm"}, 8, 8), "Wave");
    // The clips last one second and the test advances 1.1, so they must not end by themselves.
    Player->Wrap = WrapMode::Loop;
    Player->State("Wave")->Layer = 32768;
    Player->Play("Wave");
    // Leaves Wave running, as that is on another layer.
    Player->Play("Stand");
    Player->CrossFade("Sit", 1);
    Player->Advance(0.5f);
    EXPECT_FLOAT_EQ(Arm->LocalPosition().X, 8);
    // Halfway through the fade from 1 to 3. The arm shows 8, since the higher layer covers it.
    EXPECT_FLOAT_EQ(Leg->LocalPosition().X, 2);
    Player->Advance(0.6f);
    EXPECT_FALSE(Player->IsPlaying("Stand"));
    // Stops Wave on its higher layer too, which lets the arm fall back to 3.
    Player->Play("Sit", PlayMode::StopAll);
    Player->Sample();
    EXPECT_FLOAT_EQ(Arm->LocalPosition().X, 3);
}

TEST_F(AnimationTest, AnEventAtTheEndFiresOnceForEachRun)
{
    const auto clip = Slide({"Body/Arm"}, 0, 1);
    clip->Events = {{0, "OnClipEvent", "start"}, {1, "OnClipEvent", "end"}};
    Player->AddClip(clip, "Door");
    // ClampForever comes twice, because the second run starts while the first still holds its end,
    // and must be heard afresh.
    for (const WrapMode wrap : {WrapMode::Once, WrapMode::ClampForever, WrapMode::ClampForever}) {
        Player->State("Door")->Wrap = wrap;
        Player->Rewind("Door");
        Player->Play("Door");
        // Well past the clip's one second, so an end that fired repeatedly would be heard.
        RunSeconds(2.5);
        EXPECT_EQ(TakeHeard(), (Words{"start", "end"}));
        EXPECT_EQ(Player->IsPlaying(), wrap != WrapMode::Once);
        EXPECT_FLOAT_EQ(Arm->LocalPosition().X, 1);
    }
    // The clip is still held by ClampForever, so it runs backwards without another Play. Starting
    // at the end does not fire the event there.
    Player->State("Door")->SetNormalizedTime(1);
    Player->State("Door")->Speed = -1;
    RunSeconds(1.5);
    EXPECT_EQ(TakeHeard(), Words{"start"});
    EXPECT_FLOAT_EQ(Arm->LocalPosition().X, 0);
}

TEST_F(AnimationTest, AnActionEndsByItselfAndARestartHearsNothingOfTheLastRun)
{
    const auto animator = AddAnimator();
    animator->SetTrigger("Go");
    // Go is set but Speed is too high, so the trigger has to wait and not be lost.
    animator->SetFloat("Speed", 2);
    animator->SetBool("Unknown", true);
    RunFrames(2);
    EXPECT_EQ(animator->CurrentState(), "Pose");
    animator->SetFloat("Speed", 0);
    // Action's clip ends at 0.5 seconds and the fade to After takes 0.2 more. At 0.6 After has
    // been entered, but Action is not yet left.
    RunSeconds(0.6);
    EXPECT_FALSE(animator->GetBool("Go"));
    EXPECT_EQ(TakeHeard(), (Words{"+Action", "+After"}));

    // Comes in the middle of that fade. The old run of Action must not report its leaving
    // afterwards.
    animator->Play("Action");
    RunSeconds(0.4);
    EXPECT_EQ(TakeHeard(), (Words{"-After", "+Action"}));
    RunSeconds(0.5);
    EXPECT_EQ(TakeHeard(), (Words{"+After", "-Action"}));
}

TEST_F(AnimationTest, OverridesKeepTheStateAndThePlayerComesLast)
{
    const auto animator = AddAnimator();
    animator->SetBool("Hold", true);
    // Lets the transition begin, so that the next step is half of its one second.
    animator->Advance(0);
    animator->Advance(0.5f);
    // Halfway between 1 and 5. The leg is outside the layer Hands and stays at 1.
    EXPECT_FLOAT_EQ(Arm->LocalPosition().X, 3);
    EXPECT_FLOAT_EQ(Leg->LocalPosition().X, 1);

    const auto overrides = NewThing<AnimatorOverrideController>(animator->Controller());
    overrides->Set("Idle", Slide({"Body/Leg"}, 0, 10));
    animator->SetController(overrides);
    // Stops the animator's time, so the frame below adds nothing to it.
    animator->Speed = 0;
    Player->AddClip(Slide({"Body/Arm"}, 7, 7), "Item");
    Player->Play("Item");
    RunFrames(1);
    EXPECT_TRUE(animator->GetBool("Hold"));
    // Pose goes on from its 0.5 seconds with the new clip, halfway from 0 to 10; a restart would
    // give 0.
    EXPECT_FLOAT_EQ(Leg->LocalPosition().X, 5);
    // Both components write the arm in this frame, and Animation has the last word.
    EXPECT_FLOAT_EQ(Arm->LocalPosition().X, 7);
}

TEST(StateMachineTest, AMistakeNamesItsLine)
{
    try {
        StateMachine::Parse(
            "<AnimatorController>\n<Layer><State name='A'>\n<Transition to='B'/></State></Layer></AnimatorController>",
            "a.controller");
        // Reached when Parse accepts the text.
        FAIL();
    } catch (const FormatError& error) {
        EXPECT_EQ(error.Message(), "a.controller:3: \"B\" is not declared");
    }
}

}
