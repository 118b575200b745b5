/*
 * Runs the engine's frame as one fixed sequence, in which the components' steps and routines
 * alternate with hooks that other layers have registered for a phase. Hooks put themselves on a
 * shared list, which RunHooks sorts when it has changed and then filters by phase. Things
 * destroyed during a frame keep their memory until FreeTheDead at its end, after the steps that
 * might still refer to them.
 */
#include "engine/scene/Frame.h"

#include "engine/input/Input.h"
#include "engine/scene/ComponentSteps.h"
#include "engine/scene/FrameTimes.h"
#include "engine/scene/RoutineRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"

#include <algorithm>

namespace {

constexpr int MostFixedStepsInAFrame = 50;

/// In the order of running. A hook that has gone leaves a null, so that the list can change while it runs.
std::vector<FrameHook*>& Hooks()
{
    // Never deleted, so it is there for static hooks of other files, whatever the order in which
    // they are made and destroyed.
    static auto* hooks = new std::vector<FrameHook*>;
    return *hooks;
}

bool hooksChanged = false;
double fixedTimeOwed = 0;

}

FrameHook::FrameHook(FramePhase phase, std::function<void()> call, int order)
    : _phase(phase), _call(std::move(call)), _order(order)
{
    Hooks().push_back(this);
    hooksChanged = true;
}

FrameHook::~FrameHook()
{
    std::ranges::replace(Hooks(), this, nullptr);
    hooksChanged = true;
}

void Frame::Run()
{
    Time::BeginFrame();
    Input::BeginFrame();
    RunHooks(FramePhase::Begin);
    MainThread::Drain();
    RunFixedSteps();
    FrameTimes::Mark("1 the work handed over, the fixed steps");
    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::Input);
    ComponentSteps::RunFirstFrames();
    ComponentSteps::Run(ComponentSteps::FrameStep);
    RoutineRunner::RunDue();
    FrameTimes::Mark("2 input, the steps of the world and routines");
    RunHooks(FramePhase::Animation);
    FrameTimes::Mark("3 animation");
    // A second round, for components queued since the first one: they get their first-frame step
    // before this frame's late step.
    ComponentSteps::RunFirstFrames();
    ComponentSteps::Run(ComponentSteps::LateStep);
    FrameTimes::Mark("4 the late steps");
    RunHooks(FramePhase::Layout);
    FrameTimes::Mark("5 the widgets' layout");
    RunHooks(FramePhase::Draw);
    FrameTimes::Mark("6 drawing");
    RoutineRunner::RunEndOfFrame();
    RunHooks(FramePhase::End);
    SceneThing::DestroyDoomed();
    FrameTimes::Mark("7 the frame's end");
    RunHooks(FramePhase::Present);
    FrameTimes::Mark("8 showing");
    Scene::ActivatePendingLoad();
    FreeTheDead();
    FrameTimes::EndFrame();
}

void Frame::SkipGap()
{
    Time::SkipGap();
}

void Frame::Shutdown()
{
    // The scene goes first, while the assets that its destruction steps may use are still there.
    for (const Handle<SceneObject>& root : Scene::Roots())
        DestroyNow(root);
    // Destruction steps may make new things, so this goes on until nothing is alive.
    while (SceneThing::LiveCount() > 0) {
        SceneThing::DestroyDoomed();
        for (const Handle<SceneThing>& thing : SceneThing::All())
            if (!thing.Is<Transform>())
                DestroyNow(thing);
        FreeTheDead();
    }
    RunHooks(FramePhase::Shutdown);
    MainThread::Discard();
    FreeTheDead();
    Scene::Reset();
    Input::Reset();
    Time::Reset();
    fixedTimeOwed = 0;
}

void Frame::RunHooks(FramePhase phase)
{
    auto& hooks = Hooks();
    // The nulls go first, since sorting reads `_order` through each pointer. Being stable, the
    // sort leaves hooks of equal order by age. A hook added during the walk below stands at the
    // end until the next call sorts it in.
    if (std::exchange(hooksChanged, false)) {
        std::erase(hooks, nullptr);
        std::ranges::stable_sort(hooks, {}, &FrameHook::_order);
    }
    for (size_t index = 0; index < hooks.size(); ++index)
        if (FrameHook* hook = hooks[index]; hook && hook->_phase == phase)
            Boundary("a frame hook", hook->_call);
}

void Frame::RunFixedSteps()
{
    // Time beyond the cap is dropped, so a long frame cannot pile up ever more steps. With a fixed
    // step of 0.02 s, 0.05 s owed gives two steps and leaves 0.01 s for the next frame.
    fixedTimeOwed = std::min<double>(fixedTimeOwed + Time::Delta(), MostFixedStepsInAFrame * Time::FixedDelta);
    for (; fixedTimeOwed >= Time::FixedDelta; fixedTimeOwed -= Time::FixedDelta) {
        ComponentSteps::Run(ComponentSteps::FixedStep);
        RunHooks(FramePhase::Physics);
    }
}

void Frame::FreeTheDead()
{
    // The order matters: the locals of ended routines go while the components still have their
    // memory, then the step lists lose their pointers to the destroyed, and only then is that
    // memory freed.
    RoutineRunner::Tidy();
    ComponentSteps::Tidy();
    SceneThing::FreeBuried();
}
