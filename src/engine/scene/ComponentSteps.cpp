/*
 * Decides which component gets which step and calls it through Call, so that a standard exception
 * from one component is reported and the rest still get their turn. A component is enlisted for
 * the three frame steps at once and queued apart for its first-frame step; Run passes it over
 * until RunFirstFrames has marked it as started. Dropping and destruction only leave marks, and
 * Tidy takes the raw pointers off later, when no list is being walked.
 */
#include "engine/scene/ComponentSteps.h"

#include "engine/scene/SceneObject.h"
#include "runtime/Log.h"

#include <array>

namespace {

using List = std::vector<Component*>;

/// For each step, the ordinary components and those that run last.
std::array<std::array<List, 2>, ComponentSteps::StepCount> stepLists;
List awaitingFirstFrame;
bool untidy = false;

}

void ComponentSteps::Enlist(Component& component)
{
    // RunsLast is asked only here, so a later change of its answer does not move the component to
    // the other list.
    for (auto& lists : stepLists)
        lists[component.RunsLast() ? 1 : 0].push_back(&component);
}

void ComponentSteps::AwaitFirstFrame(Component& component)
{
    // The flag keeps a component that is enabled twice before its first frame from being queued
    // twice.
    if (!std::exchange(component._awaitsFirstFrame, true))
        awaitingFirstFrame.push_back(&component);
}

void ComponentSteps::Drop(Component& component, Step step)
{
    // One bit for each step: LateStep is 2, so it sets the bit of value 4. Run does not look at
    // it, so calls may go on until Tidy.
    component._unusedSteps |= 1 << step;
    untidy = true;
}

void ComponentSteps::NoteDestruction()
{
    untidy = true;
}

void ComponentSteps::RunFirstFrames()
{
    // The lists grow while they run, here and below.
    for (size_t index = 0; index < awaitingFirstFrame.size(); ++index) {
        Component& component = *awaitingFirstFrame[index];
        // Cleared even if the component is not live now, so that it can be queued again later.
        component._awaitsFirstFrame = false;
        // Marked as started before the call, so an OnFirstFrame that throws is not repeated.
        if (component._live && !std::exchange(component._started, true))
            Call(component, "OnFirstFrame", &Component::OnFirstFrame);
    }
    awaitingFirstFrame.clear();
}

void ComponentSteps::Run(Step step)
{
    static constexpr std::pair<const char*, void (Component::*)()> steps[] = {{"OnFixedStep", &Component::OnFixedStep},
                                                                              {"OnFrame", &Component::OnFrame},
                                                                              {"OnLateFrame", &Component::OnLateFrame}};
    // A component enlisted during the walk is reached at the list's end but has not started, so it
    // is passed over.
    for (List& list : stepLists[step])
        for (size_t index = 0; index < list.size(); ++index)
            if (Component& component = *list[index]; component._live && component._started)
                Call(component, steps[step].first, steps[step].second);
}

std::vector<Handle<Component>> ComponentSteps::Created(bool includeInactive)
{
    std::vector<Handle<Component>> components;
    for (const Handle<SceneThing>& thing : SceneThing::All())
        if (const auto component = thing.As<Component>(); component && component->_created)
            if (includeInactive || component->Owner().IsActiveInHierarchy())
                components.push_back(component);
    // The partition is stable: ordinary A, last B, ordinary C become A, C, B.
    std::ranges::stable_partition(components,
                                  [](const Handle<Component>& component) { return !component->RunsLast(); });
    return components;
}

void ComponentSteps::Pause(bool paused)
{
    // An earlier call may destroy a component further on, so each handle is tested just before its
    // use.
    for (const auto& component : Created(false))
        if (component)
            Call(*component, "OnPause", &Component::OnPause, paused);
}

void ComponentSteps::Focus(bool focused)
{
    for (const auto& component : Created(false))
        if (component)
            Call(*component, "OnFocus", &Component::OnFocus, focused);
}

void ComponentSteps::LowMemory()
{
    for (const auto& component : Created(false))
        if (component)
            Call(*component, "OnLowMemory", &Component::OnLowMemory);
}

void ComponentSteps::Quit()
{
    for (const auto& component : Created(true))
        if (component)
            Call(*component, "OnQuit", &Component::OnQuit);
}

void ComponentSteps::Tidy()
{
    if (!std::exchange(untidy, false))
        return;
    std::erase_if(awaitingFirstFrame, [](Component* component) { return component->IsDestroyed(); });
    for (int step = 0; step < StepCount; ++step)
        for (List& list : stepLists[step])
            std::erase_if(list, [step](Component* component) {
                // The shift binds tighter than the `&`, so this tests the bit that Drop set for
                // this very list's step.
                return component->IsDestroyed() || (component->_unusedSteps & 1 << step);
            });
}

void ComponentSteps::ReportEscaped(const Component& component, const char* stepName)
{
    const Handle<SceneObject>& object = component.GetObject();
    Faults::ReportEscaped(fmt::format("{} of {} on {}", stepName, TypeName(typeid(component)),
                                      object ? object->Path() : "a destroyed object"));
}
