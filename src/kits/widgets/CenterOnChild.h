#pragma once

#include "engine/scene/SceneObject.h"
#include "runtime/Signal.h"

namespace Ui {

/// While enabled, springs the scroll view on or above its object so that the
/// nearest child lies in the middle.
class CenterOnChild : public Component {
public:
    float SpringStrength = 8;
    /// With the child, when the spring starts; Finished when it ends.
    Signal<Handle<SceneObject>> Centering;
    Signal<> Finished;

    Handle<SceneObject> CenteredObject() const { return _centered; }
    void Recenter();
    void CenterOn(const Handle<Transform>& child);

protected:
    void OnEnable() override;
    void OnFirstFrame() override { Recenter(); }
    void OnDisable() override;

private:
    Handle<SceneObject> _centered;
    Subscription _dragFinished;
    Subscription _wheelStopped;
};

} // namespace Ui
