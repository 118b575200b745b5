#pragma once

#include "engine/scene/Component.h"

namespace Ui {
class Label;
}

namespace Canvas {

/// While enabled, shows the frames of a second over everything, at the top of
/// the window.
class FrameRateOverlay : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnFrame() override;

    Handle<SceneObject> _overlay;
    Handle<Ui::Label> _label;
    int _frames = 0;
    float _seconds = 0;
};

} // namespace Canvas
