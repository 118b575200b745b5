/*
 * Projects the target through the world camera into viewport fractions in each late frame, and
 * puts the object at the same fractions under the camera of the interface. When the target is off
 * the screen, the object is hidden and its position is left alone.
 */
#include "ui/framework/widgets/UIFollow.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/widgets/InputCamera.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/Widget.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>

namespace {

/// Where a follower stands in the screens' world, just in front of them.
constexpr float Depth = -0.00625f;

}

void UIFollow::Init()
{
    _mainCamera = UseMainCamera ? Camera::Main() : CameraToUse;
    const auto input = Ui::InputCamera::Of(*GetObject());
    _uiCamera = input ? input->GetCamera() : nullptr;
}

void UIFollow::OnLateFrame()
{
    // The lookup is repeated in each late frame until both cameras are found.
    if (!_mainCamera || !_uiCamera)
        Init();
    if (!Target || !_mainCamera || !_uiCamera)
        return;
    Vector3 point = _mainCamera->WorldToViewportPoint(Target->Position() + Offset);
    // The margin of a tenth keeps the object shown while the target is just past an edge: -0.05
    // passes, -0.2 does not.
    const auto isInside = [](float fraction) { return fraction > -0.1f && fraction < 1.1f; };
    const bool isOnScreen = isInside(point.X) && isInside(point.Y);
    Show(isOnScreen);
    if (!isOnScreen)
        return;
    const Rect pixels = _mainCamera->PixelRect();
    // Pixels become fractions here: a shift of 50 in a view 800 wide adds 0.0625. The floor of 1
    // prevents a division by zero.
    point.X += Shift.X / std::max(pixels.Width, 1.f);
    point.Y += Shift.Y / std::max(pixels.Height, 1.f);
    GetTransform()->SetPosition(_uiCamera->ViewportToWorldPoint(point).WithZ(Depth));
}

void UIFollow::Show(bool isOnScreen)
{
    // A panel takes precedence over a widget. The widget's alpha is written only when its
    // visibility has to change, so 0.5 survives while on screen, but comes back as 1 after hiding.
    if (const auto panel = GetComponent<Ui::Panel>())
        panel->SetEnabled(isOnScreen);
    else if (const auto widget = GetComponent<Ui::Widget>(); widget && (widget->Alpha() > 0) != isOnScreen)
        widget->SetAlpha(isOnScreen ? 1 : 0);
}

DESCRIBE(UIFollow)
{
    Base<Component>();
    FIELDS(Target, Offset, Shift, UseMainCamera, CameraToUse);
    Mark(OptionalReferences{{"Target", "CameraToUse"}});
}
