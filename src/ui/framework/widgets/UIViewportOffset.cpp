/*
 * Projects two corner markers to the screen in each frame, works out their midpoint and size, and
 * sets the orthographic size of the camera on this object, which must have one. The results are
 * stored before the message that announces them.
 */
#include "ui/framework/widgets/UIViewportOffset.h"

#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "runtime/reflection/Describe.h"

void UIViewportOffset::OnFrame()
{
    const auto source = SourceCamera ? SourceCamera : Camera::Main();
    if (!TopLeft || !BottomRight || !source)
        return;
    const Vector2 topLeft = source->WorldToScreenPoint(TopLeft->Position()).XY();
    const Vector2 bottomRight = source->WorldToScreenPoint(BottomRight->Position()).XY();
    const Vector2 middle = (topLeft + bottomRight) / 2;
    const Vector3 diagonal = BottomRight->LocalPosition() - TopLeft->LocalPosition();
    // Corners at (100, 700) and (500, 300) on a screen of 1000 by 1000 give (0.3, 0.5).
    Midpoint = {middle.X / Screen::Size().X, middle.Y / Screen::Size().Y};
    // Y falls from the top marker to the bottom one, so it is negated to give a positive height.
    Size = {diagonal.X, -diagonal.Y};

    const auto camera = GetComponent<Camera>();
    if (RetainSize)
        camera->Viewport = {0, 0, camera->Viewport.Width, camera->Viewport.Height};
    // Without `RetainSize`, a frame 400 high on a screen of 1000 gives 0.4 of `FullSize`.
    camera->OrthographicSize =
        FullSize * (RetainSize ? camera->Viewport.Height : (topLeft.Y - bottomRight.Y) / Screen::Size().Y);
    Init = true;
    SendMessage("SetScreenOffset", Value::From(Midpoint));
}

DESCRIBE(UIViewportOffset)
{
    Base<Component>();
    FIELDS(SourceCamera, TopLeft, BottomRight, FullSize, RetainSize);
    Mark(OptionalReferences{{"SourceCamera", "TopLeft", "BottomRight"}});
}
