/*
 * Sets the bar's value on press and on each drag from where the pointer lies between the track's
 * left and right edges, ignoring its height.
 */
#include "kits/widgets/Slider.h"

#include "kits/widgets/EventSystem.h"
#include "runtime/reflection/Describe.h"

namespace Ui {

void Slider::OnPress(bool isDown)
{
    if (isDown)
        FollowPointer();
}

void Slider::OnDrag(Vector2)
{
    FollowPointer();
}

void Slider::FollowPointer()
{
    const Rect track = Area().LocalRect();
    SetValue(Math::InverseLerp(track.X, track.XMax(), Area().ScreenToLocalPoint(EventSystem::PointerPosition()).X));
}

} // namespace Ui

DESCRIBE(Ui::Slider)
{
    Base<Ui::ProgressBar>();
}
