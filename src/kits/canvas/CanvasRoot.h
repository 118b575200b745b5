#pragma once

#include "kits/widgets/Panel.h"

class Camera;

namespace Canvas {

/// Makes all below it a canvas. With a sort order of 0 or more it lies over the
/// widget kit's panels, with a negative one under them; a canvas inside another
/// follows that one unless it is given an order. Outside a Ui::Root it fills
/// the window by itself.
class CanvasRoot : public Ui::Panel {
public:
    /// The sort order that covers everything.
    static constexpr int Top = 30000;

    Vector2 ReferenceSize{1280, 720};

    Handle<Camera> WorldCamera() const;
    /// Moves the canvas to the layer of that camera.
    void SetWorldCamera(const Handle<Camera>& camera);
    bool IsCanvas() const override { return true; }

protected:
    void OnFirstFrame() override;
};

} // namespace Canvas
