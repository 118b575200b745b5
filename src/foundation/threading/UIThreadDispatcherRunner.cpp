/*
 * Ties the dispatcher's life to a scene component, and on each unpaused frame copies the settings
 * and clock values into it before running one pass.
 */
#include "foundation/threading/UIThreadDispatcherRunner.h"

#include "engine/scene/Time.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "runtime/reflection/Describe.h"

namespace Vessa::Threading {

void UIThreadDispatcherRunner::OnCreate()
{
    if (!UIThreadDispatcher::Instantiated())
        UIThreadDispatcher::Instantiate();
}

void UIThreadDispatcherRunner::OnFrame()
{
    // The local pointer keeps the dispatcher alive if a task destroys this component during the
    // pass.
    const auto dispatcher = UIThreadDispatcher::Instance();
    if (PauseUpdate || !dispatcher)
        return;
    dispatcher->UseDispatchThreshold = UseDispatchThreshold;
    dispatcher->DispatchThreshold = DispatchThreshold;
    dispatcher->CurrentFrame = Time::FrameCount();
    dispatcher->ElapsedSecondsSinceLastFrame = Time::Delta();
    // Tasks made before the first pass carry the dispatcher's initial 0, which acts as 1.
    dispatcher->YieldSliceCount = YieldSliceCount;
    dispatcher->Run();
}

void UIThreadDispatcherRunner::OnDestroy()
{
    UIThreadDispatcher::Reset();
}

}

DESCRIBE(Vessa::Threading::UIThreadDispatcherRunner)
{
    Base<Component>();
    FIELDS(UseDispatchThreshold, DispatchThreshold, YieldSliceCount);
}
