#pragma once

#include "engine/scene/Component.h"

class Camera;

namespace Ui {

/// Makes the camera on its object (which is added if need be) draw the widgets
/// of its layers, and lets touches reach them. Widgets on the layers "Default"
/// and "UI" belong to the nearest one above them, others to that of their
/// layer.
class InputCamera : public Component {
public:
    /// Plain switches, which canvases ignore.
    bool UseTouch = true;
    bool UseMouse = true;
    /// In pixels: the move that starts a drag, and the one beyond which a release
    /// is no click.
    float MouseDragThreshold = 6;
    float MouseClickThreshold = 12;
    float TouchDragThreshold = 24;
    float TouchClickThreshold = 24;

    /// Also one whose camera is switched off; none when there is none.
    static Handle<InputCamera> ForLayer(int layer);
    static Handle<InputCamera> Main();
    /// The one that draws this object.
    static Handle<InputCamera> Of(const SceneObject& object);
    /// Those that are enabled on active objects, from the back to the front.
    static std::vector<Handle<InputCamera>> Active();

    Handle<::Camera> GetCamera() const;
    /// Gives the object a camera that looks at the widgets of its layer, over the
    /// cameras of a lower depth.
    void SetUpCamera(float depth);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Ui
