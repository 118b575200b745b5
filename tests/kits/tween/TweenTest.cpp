/*
 * Drives the tween kit on a virtual clock, so a test decides how much time passes in a frame and
 * can predict positions. The fixture owns one box, whose X coordinate shows the progress, and a
 * list of notes in which callbacks record their order. A test creates tweens, steps clock and
 * frame together through Run, then compares the box and the notes. Creating a tween moves nothing;
 * the frames that follow do.
 */
#include "engine/scene/Frame.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "kits/tween/Tweens.h"
#include "runtime/time/Clock.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

class TweenTest : public testing::Test {
protected:
    TweenTest()
    {
        Clock::UseVirtual(DateTime(2030, 1, 1));
        Frame::Run();
    }
    // This body runs before the members are destroyed, while callbacks that refer to the notes and
    // the box still have them.
    ~TweenTest() override { Frame::Shutdown(); }

    static void Run(int frames, double secondsEach = 0.1)
    {
        for (int i = 0; i < frames; ++i) {
            Clock::Advance(TimeSpan::FromSeconds(secondsEach));
            Frame::Run();
        }
    }
    Tween::Callback Note(std::string text)
    {
        return [this, text] { notes.push_back(text); };
    }
    Tween MoveTo(float x, float duration) { return Tweens::LocalMove(box, Axis::X, x, duration).SetEase(Ease::Linear); }
    float X() const { return box->LocalPosition().X; }

    Handle<Transform> box = SceneObject::Create()->GetTransform();
    std::vector<std::string> notes;
};

}

TEST_F(TweenTest, NothingRunsInsideTheCreatingCallOrItsFrame)
{
    // Even a zero duration waits for a frame. The second move is created inside the first one's
    // callback, so it waits for the frame after that: X reads 0, then 5, then 9.
    MoveTo(5, 0).OnComplete([&] { MoveTo(9, 0).OnComplete(Note("second")); });
    EXPECT_EQ(X(), 0);
    Run(1);
    EXPECT_EQ(X(), 5);
    Run(1);
    EXPECT_EQ(X(), 9);
    EXPECT_THAT(notes, ElementsAre("second"));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, TheStartValueIsReadAfterTheDelayAndTheDefaultEaseIsQuadraticOut)
{
    // Three frames make 0.3 seconds: 0.2 of delay and half of the move. Quadratic out gives 0.75
    // at half, so X is 10 + 0.75 * 10 = 17.5; a start value read at creation would give 15.
    Tweens::LocalMove(box, {20, 0, 0}, 0.2f).SetDelay(0.2f);
    Run(1);
    box->SetLocalPosition({10, 0, 0});
    Run(2);
    EXPECT_NEAR(X(), 17.5f, 1e-3);
}

TEST_F(TweenTest, ALongFrameFiresEverythingItPassedInOrder)
{
    // The steps fall at 0, 0.05, 0.1, 0.15 and 0.25 seconds, inside a single frame of 0.3. The
    // inserted callback must still see X at 5, the middle of the first move, though the frame ends
    // far beyond it.
    Tweens::Sequence()
        .AppendCallback(Note("first"))
        .Append(MoveTo(10, 0.1f).OnComplete(Note("moved")))
        .InsertCallback(0.05f, [&] { notes.push_back(fmt::format("at {:.0f}", X())); })
        .AppendInterval(0.05f)
        .Append(MoveTo(0, 0.1f).OnStart([&] { notes.push_back(fmt::format("from {:.0f}", X())); }))
        .OnComplete(Note("done"));
    Run(1, 0.3);
    EXPECT_THAT(notes, ElementsAre("first", "at 5", "moved", "from 10", "done"));
    EXPECT_EQ(X(), 0);
}

TEST_F(TweenTest, LoopsRestartGoBackOrAddUp)
{
    // Half a second is one loop of 0.4 and a quarter of the next: a restart stands at 2.5, the way
    // back at 10 - 2.5, and adding up at 10 + 2.5.
    for (const auto& [type, expected] :
         {std::pair{LoopType::Restart, 2.5f}, {LoopType::Yoyo, 7.5f}, {LoopType::Incremental, 12.5f}}) {
        for (const bool inSequence : {false, true}) {
            box->SetLocalPosition({});
            const Tween move = MoveTo(10, 0.4f);
            const Tween tween = (inSequence ? Tweens::Sequence().Append(move) : move)
                                    .SetLoops(Tween::Endless, type)
                                    .OnStepComplete(Note("step"));
            Run(5);
            EXPECT_NEAR(X(), expected, 1e-3);
            EXPECT_EQ(std::exchange(notes, {}).size(), 1u);
            tween.Complete();
            EXPECT_FALSE(tween);
        }
    }
}

TEST_F(TweenTest, TheNewestTweenOfAPropertyWinsAndTheOlderStillCompletes)
{
    MoveTo(100, 1).OnComplete(Note("old"));
    Tweens::LocalMove(box, Axis::Y, 3, 1);
    Run(1);
    MoveTo(-5, 0.1f);
    Run(10);
    EXPECT_EQ(box->LocalPosition(), (Vector3{-5, 3, 0}));
    EXPECT_THAT(notes, ElementsAre("old"));

    for (int frame = 0; frame < 20; ++frame) {
        // Each new move starts where the box is and covers a fifth of what is left, so from -5 the
        // 20 frames leave 55 * 0.8^20, about 0.6, of the way to 50.
        MoveTo(50, 0.5f);
        Run(1);
    }
    EXPECT_GT(X(), 45);
}

TEST_F(TweenTest, ADestroyedTargetEndsALoneTweenButNotASequence)
{
    MoveTo(1, 0.5f).OnComplete(Note("lone"));
    Tweens::Sequence().Append(Tweens::Scale(box, 2, 0.5f).OnComplete(Note("nested"))).OnComplete(Note("sequence"));
    // An endless sequence never finishes by time, so the final count of 0 needs it to end with its
    // target.
    Tweens::Sequence().Append(Tweens::LocalRotate(box, {0, 0, 90}, 0.5f)).SetLoops(Tween::Endless);
    box->GetObject()->SetActive(false);
    Run(1);
    EXPECT_GT(X(), 0);
    Destroy(box->GetObject());
    Run(5);
    EXPECT_THAT(notes, ElementsAre("sequence"));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, IsControlledByIdOrTarget)
{
    MoveTo(10, 1).SetDelay(0.1f).SetId("slide").OnComplete(Note("done"));
    Run(3);
    // Rewinding also pauses and brings the delay back: after Play, two frames are 0.1 of delay and
    // 0.1 of movement, hence X at 1.
    Tweens::Rewind("slide");
    Run(3);
    EXPECT_EQ(X(), 0);
    EXPECT_FALSE(Tweens::IsRunning(box));
    Tweens::Play(box);
    Run(2);
    EXPECT_NEAR(X(), 1, 1e-3);
    Tweens::Complete(box, false);
    EXPECT_EQ(X(), 10);
    EXPECT_TRUE(notes.empty());
}

TEST_F(TweenTest, MayBeEndedFromItsOwnCallbacks)
{
    const Tween completed = MoveTo(10, 1).OnComplete(Note("completed"));
    completed.OnUpdate([completed] { completed.Complete(); });
    const TweenSequence killed = Tweens::Sequence();
    killed.AppendCallback([killed] { killed.Kill(); }).AppendCallback(Note("killed")).OnComplete(Note("killed"));
    Run(2);
    // The tween behind this handle has ended, so the call must not pull the box back to 0.
    completed.Rewind();
    EXPECT_EQ(X(), 10);
    EXPECT_THAT(notes, ElementsAre("completed"));
}

TEST_F(TweenTest, OnlyUnscaledTweensRunWhileTimeStandsStill)
{
    Time::SetScale(0);
    Tweens::Sequence().AppendInterval(0.1f).OnComplete(Note("scaled"));
    Tweens::Sequence().AppendInterval(0.1f).SetUnscaled().OnComplete(Note("unscaled"));
    Run(3);
    EXPECT_THAT(notes, ElementsAre("unscaled"));
}

TEST_F(TweenTest, RotatesTheShortWayAndAPunchEndsWhereItBegan)
{
    // The short way to 340 degrees is 20 backwards, so halfway stands at -10, which reads as 350.
    Tweens::LocalRotate(box, {0, 0, 340}, 0.2f).SetEase(Ease::Linear);
    Run(1);
    EXPECT_NEAR(box->LocalEulerAngles().Z, 350, 0.01);
    Run(1);
    Tweens::PunchRotation(box, {0, 0, 10}, 1, 5, 1);
    Run(2);
    EXPECT_NEAR(box->LocalEulerAngles().Z, 350, 0.01);
    Run(8);
    EXPECT_NEAR(box->LocalEulerAngles().Z, 340, 0.01);
}

TEST_F(TweenTest, APathReportsItsWaypointsAndFacesAlongItself)
{
    std::vector<int> reached;
    const Tween tween =
        Tweens::FollowPath(box, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, 1, {.FaceAlongPath = true})
            .SetEase(Ease::Linear);
    tween.OnWaypointChange([&](int waypoint) {
        reached.push_back(waypoint);
        // Waypoint 2 lies at two thirds of the path, which the frame at 0.7 passes; the pause
        // keeps that frame's position, 21, rather than the waypoint's 20.
        if (waypoint == 2)
            tween.Pause();
    });
    Run(12);
    EXPECT_THAT(reached, ElementsAre(0, 1, 2));
    EXPECT_NEAR(tween.ElapsedFraction(), 0.7, 1e-3);
    EXPECT_NEAR(X(), 21, 0.1);
    EXPECT_NEAR(box->Forward().X, 1, 1e-3);
    tween.Play();
    Run(4);
    EXPECT_EQ(reached.back(), 3);
    EXPECT_EQ(X(), 30);
}

TEST_F(TweenTest, EasesKeepTheirEndsAndTheirShapes)
{
    const std::pair<Ease, float> halfway[] = {
        {Ease::Linear, 0.5f},      {Ease::InQuad, 0.25f},      {Ease::OutQuad, 0.75f}, {Ease::InOutQuad, 0.5f},
        {Ease::OutSine, 0.7071f},  {Ease::OutBack, 1.0877f},   {Ease::InCirc, 0.134f}, {Ease::InExpo, 0.03125f},
        {Ease::InBounce, 0.2344f}, {Ease::OutBounce, 0.7656f},
    };
    for (const auto& [ease, expected] : halfway) {
        EXPECT_EQ(Evaluate(ease, 0), 0) << static_cast<int>(ease);
        EXPECT_EQ(Evaluate(ease, 1), 1) << static_cast<int>(ease);
        EXPECT_NEAR(Evaluate(ease, 0.5f), expected, 1e-3) << static_cast<int>(ease);
    }
    MoveTo(8, 1).SetEase([](float t) { return t * t * t; });
    Run(5);
    EXPECT_NEAR(X(), 1, 1e-3);
}

TEST_F(TweenTest, OneStartedInACallbackRunsBesideItsParent)
{
    std::vector<int> counted;
    Tweens::Sequence()
        .AppendCallback([&] {
            // The inner count first advances on the frame after the callback, and its starting 0
            // is not reported.
            Tweens::Integer(0, 3, 0.3f, [&](int value) { counted.push_back(value); })
                .SetEase(Ease::Linear)
                .OnComplete(Note("counted"));
        })
        .AppendInterval(0.5f)
        .OnComplete(Note("sequence"));
    Run(1);
    EXPECT_TRUE(counted.empty());
    Run(2);
    EXPECT_THAT(counted, ElementsAre(1, 2));
    EXPECT_TRUE(notes.empty());
    Run(3);
    EXPECT_THAT(counted, ElementsAre(1, 2, 3));
    EXPECT_THAT(notes, ElementsAre("counted", "sequence"));
}
