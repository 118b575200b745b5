#pragma once

#include "engine/scene/SceneObject.h"
#include "runtime/Signal.h"

namespace Ui {

/// Eases its object to a local position in unscaled time, then disables itself.
class SpringPosition : public Component {
public:
    Vector3 Target;
    /// From 3, slow, to 15, brisk.
    float Strength = 10;
    Signal<> Finished;

    /// Gets or adds the component and restarts it, without its earlier handlers.
    static Handle<SpringPosition> Begin(const Handle<SceneObject>& object, Vector3 target, float strength);

protected:
    void Restart(Vector3 target, float strength);
    virtual void MoveTo(Vector3 position);

private:
    void OnFrame() override;
};

} // namespace Ui
