#pragma once

#include "engine/scene/SceneMember.h"
#include "runtime/Routine.h"

#include <functional>

class CopyMap;

/// Names a routine or a delayed call on a component, to stop it or wait for it. The default one names nothing.
struct RoutineId {
    long Number = 0;

    bool IsRunning() const;
    /// For another routine to yield.
    Ptr<Operation> Completion() const;
    explicit operator bool() const { return Number != 0; }
    bool operator==(const RoutineId&) const = default;
};

/// A piece of behaviour on a scene object. Override the steps you need; each call of one is a boundary.
/// The constructor cannot reach the object yet: use OnCreate. To be made from XML or copied, a class needs a DESCRIBE.
class Component : public SceneMember {
public:
    /// A component goes by its object's name.
    const std::string& Name() const override;
    void SetName(std::string name) override;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// True from the enable step to the disable step.
    bool IsActiveAndEnabled() const { return _live; }

    /// Runs the routine's first step inside the call. It goes on while the component is disabled, and ends for good
    /// when the object is deactivated or either is destroyed. On an inactive object this only warns.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId routine);
    void StopAllRoutines();

    /// In scaled seconds, and never inside this call. These end only when cancelled or when the component is
    /// destroyed, so the function may capture `this`.
    RoutineId CallLater(float delay, std::function<void()> call);
    RoutineId CallRepeating(float delay, float interval, std::function<void()> call);
    void CancelCall(RoutineId call) { StopRoutine(call); }
    void CancelAllCalls();

protected:
    /// Once, when the object is first active, even if the component is disabled. Template fields are in place.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, before the first frame step, and never inside the call that made or enabled the component.
    virtual void OnFirstFrame() {}
    virtual void OnDisable() {}
    /// Only if OnCreate ran, unless AlwaysNeedsDestroyStep. The object and its children still exist.
    virtual void OnDestroy() {}

    /// These reach every created component of an active object, enabled or not; OnQuit the inactive ones too.
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnLowMemory() {}
    /// Before anything is destroyed.
    virtual void OnQuit() {}

    /// On the original, before anything is copied.
    virtual void OnBeforeCopy() {}
    /// On the copy, when the whole tree has its described fields and before any creation step. Copy here what is not
    /// described; `source` is of the same class.
    virtual void OnCopied(const Component& /*source*/, const CopyMap& /*map*/) {}
    /// When a template's XML has been read whole and its references are filled. It runs on the template, not on copies.
    virtual void OnLoaded() {}

    /// Whether the frame steps come after those of all ordinary components.
    virtual bool RunsLast() const { return false; }
    virtual bool AlwaysNeedsDestroyStep() const { return false; }

private:
    friend class ComponentSteps;
    friend class RoutineRunner;
    friend class SceneMember;
    friend class SceneObject;
    friend class TemplateBuilder;
    friend class TreeCopier;

    // Override these three freely. They are private because the versions here take the component off that step's
    // list, so that it costs nothing: an override must not call them.
    virtual void OnFixedStep();
    virtual void OnFrame();
    virtual void OnLateFrame();

    void TearDown() override;
    void Refresh();
    void RunDestroyStep();

    bool _enabled = true;
    bool _live = false;
    bool _created = false;
    bool _creating = false;
    bool _awaitsFirstFrame = false;
    bool _started = false;
    bool _destroyStepRan = false;
    unsigned char _unusedSteps = 0;
    int _routineCount = 0;
};
