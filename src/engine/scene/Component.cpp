/*
 * Leads a component through its life. Refresh compares what the owner, the enabled flag and the
 * teardown flag call for with what has run so far, and makes the calls that are due; SetEnabled
 * and RunDestroyStep change a flag and then rely on it. TearDown runs the destroy step and only
 * then parts from the owner. Routines and timed calls are handed to RoutineRunner.
 */
#include "engine/scene/Component.h"

#include "engine/scene/ComponentSteps.h"
#include "engine/scene/RoutineRunner.h"
#include "engine/scene/SceneObject.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

namespace {

class RoutineCompletion : public Operation {
public:
    explicit RoutineCompletion(RoutineId routine) : _routine(routine) {}
    bool IsDone() override { return !_routine.IsRunning(); }

private:
    RoutineId _routine;
};

}

bool RoutineId::IsRunning() const
{
    return RoutineRunner::IsRunning(*this);
}
Ptr<Operation> RoutineId::Completion() const
{
    return New<RoutineCompletion>(*this);
}

const std::string& Component::Name() const
{
    return _owner ? _owner->Name() : SceneThing::Name();
}
void Component::SetName(std::string name)
{
    // Renames the owning object, and with it the name that its other components report.
    Owner().SetName(std::move(name));
}

void Component::SetEnabled(bool enabled)
{
    // The flag is stored even without an owner, so a later Refresh takes it into account.
    if (std::exchange(_enabled, enabled) == enabled || !_owner)
        return;
    _owner->Touch();
    Refresh();
}

RoutineId Component::StartRoutine(Routine routine)
{
    if (_owner && _owner->IsActiveInHierarchy() && !_tearingDown)
        return RoutineRunner::Start(*this, std::move(routine));
    Log::Warning("{} cannot start a routine: the object \"{}\" is inactive", TypeName(typeid(*this)), Name());
    return {};
}

void Component::StopRoutine(RoutineId routine)
{
    RoutineRunner::Stop(routine);
}
void Component::StopAllRoutines()
{
    RoutineRunner::StopRoutines(*this);
}

RoutineId Component::CallLater(float delay, std::function<void()> call)
{
    // Unlike StartRoutine, this also works while the object is inactive.
    return _tearingDown || !call ? RoutineId() : RoutineRunner::Schedule(*this, delay, -1, std::move(call));
}

RoutineId Component::CallRepeating(float delay, float interval, std::function<void()> call)
{
    // An interval of -5 becomes 0, so it cannot pass for the -1 with which CallLater asks for a
    // single call.
    return _tearingDown || !call ? RoutineId()
                                 : RoutineRunner::Schedule(*this, delay, std::max(interval, 0.0f), std::move(call));
}

void Component::CancelAllCalls()
{
    RoutineRunner::StopCalls(*this);
}

void Component::OnFixedStep()
{
    // Reached when a class does not override the step, or when its override calls this one.
    ComponentSteps::Drop(*this, ComponentSteps::FixedStep);
}
void Component::OnFrame()
{
    ComponentSteps::Drop(*this, ComponentSteps::FrameStep);
}
void Component::OnLateFrame()
{
    ComponentSteps::Drop(*this, ComponentSteps::LateStep);
}

// Any step may change the state again, so each decision reads it afresh.
void Component::Refresh()
{
    const auto isActive = [this] { return _owner && _owner->IsActiveInHierarchy() && !_tearingDown; };
    if (!_created && isActive()) {
        _created = true;
        ComponentSteps::Enlist(*this);
        // Holds back OnEnable until OnCreate has returned. If OnCreate calls SetEnabled(false),
        // the nested Refresh returns early, and the outer one then finds nothing to enable.
        _creating = true;
        ComponentSteps::Call(*this, "OnCreate", &Component::OnCreate);
        _creating = false;
    }
    if (_creating || _live == (_enabled && isActive()))
        return;
    // Flipped before the call, so a Refresh from within OnEnable or OnDisable sees the new state
    // and does not repeat the step.
    _live = !_live;
    if (_live && !_started)
        ComponentSteps::AwaitFirstFrame(*this);
    if (_live)
        ComponentSteps::Call(*this, "OnEnable", &Component::OnEnable);
    else
        ComponentSteps::Call(*this, "OnDisable", &Component::OnDisable);
}

void Component::RunDestroyStep()
{
    // Set before Refresh, which then sees an inactive component: a live one gets its OnDisable,
    // and one not yet created stays so.
    _tearingDown = true;
    if (std::exchange(_destroyStepRan, true))
        return;
    Refresh();
    StopAllRoutines();
    CancelAllCalls();
    if (_created || AlwaysNeedsDestroyStep())
        ComponentSteps::Call(*this, "OnDestroy", &Component::OnDestroy);
}

void Component::TearDown()
{
    RunDestroyStep();
    Bury();
    ComponentSteps::NoteDestruction();
    // Cleared only now, so that OnDisable and OnDestroy could still reach the owner.
    if (SceneObject* owner = std::exchange(_owner, nullptr)) {
        std::erase(owner->_components, this);
        owner->Touch();
    }
}

DESCRIBE(Component)
{
    Accessor("Enabled", &Type::IsEnabled, &Type::SetEnabled);
    METHODS(SetEnabled);
}
