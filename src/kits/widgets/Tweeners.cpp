/*
 * Moves, scales, turns, fades or colours an object by blending between two stored ends. A Begin
 * reads the present value and passes it with the target to BeginBetween, which gets the tween from
 * Tweener::Begin and stores both ends. After that, OnUpdate receives the eased factor and writes
 * the blend to the transform, panel or widget.
 */
#include "kits/widgets/Tweeners.h"

#include "kits/widgets/Panel.h"
#include "kits/widgets/Widget.h"
#include "runtime/reflection/Describe.h"

namespace Ui {
namespace {

template <class T, class V> Handle<T> BeginBetween(const Handle<SceneObject>& object, float duration, V from, V to)
{
    const Handle<T> tween = Tweener::Begin<T>(object, duration);
    // Both ends have to be stored before Sample, which calls OnUpdate at once and so reads them.
    tween->From = from;
    tween->To = to;
    if (duration <= 0)
        tween->Sample(1, true);
    return tween;
}

} // namespace

Handle<TweenPosition> TweenPosition::Begin(const Handle<SceneObject>& object, float duration, Vector3 to)
{
    return BeginBetween<TweenPosition>(object, duration, object->GetTransform()->LocalPosition(), to);
}

void TweenPosition::OnUpdate(float factor, bool)
{
    // A factor beyond 1 goes past the end: from 0 to 10, a factor of 1.1 gives 11.
    GetTransform()->SetLocalPosition(Vector3::LerpUnclamped(From, To, factor));
}

Handle<TweenScale> TweenScale::Begin(const Handle<SceneObject>& object, float duration, Vector3 to)
{
    return BeginBetween<TweenScale>(object, duration, object->GetTransform()->LocalScale(), to);
}

void TweenScale::OnUpdate(float factor, bool)
{
    GetTransform()->SetLocalScale(Vector3::LerpUnclamped(From, To, factor));
}

void TweenRotation::OnUpdate(float factor, bool)
{
    // Each angle is blended as a plain number: 350 to 10 passes through 180 at factor 0.5, not the
    // short way over 360.
    GetTransform()->SetLocalEulerAngles(Vector3::LerpUnclamped(From, To, factor));
}

Handle<TweenAlpha> TweenAlpha::Begin(const Handle<SceneObject>& object, float duration, float to)
{
    const Handle<Panel> panel = object->GetComponent<Panel>();
    const Handle<Widget> widget = object->GetComponent<Widget>();
    // The panel goes before the widget, as in OnUpdate, so the start is read from what will be
    // faded.
    return BeginBetween<TweenAlpha>(object, duration, panel ? panel->Alpha() : widget ? widget->Alpha() : 1, to);
}

void TweenAlpha::OnUpdate(float factor, bool)
{
    if (const Handle<Panel> panel = GetComponent<Panel>())
        panel->SetAlpha(Math::Lerp(From, To, factor));
    else if (const Handle<Widget> widget = GetComponent<Widget>())
        widget->SetAlpha(Math::Lerp(From, To, factor));
}

Handle<TweenColor> TweenColor::Begin(const Handle<SceneObject>& object, float duration, Color to)
{
    const Handle<Widget> widget = object->GetComponent<Widget>();
    // Without a widget both ends are the target, and OnUpdate changes nothing.
    return BeginBetween<TweenColor>(object, duration, widget ? widget->GetColor() : to, to);
}

void TweenColor::OnUpdate(float factor, bool)
{
    if (const Handle<Widget> widget = GetComponent<Widget>())
        widget->SetColor(Color::Lerp(From, To, factor));
}

} // namespace Ui

DESCRIBE(Ui::TweenPosition)
{
    Base<Ui::Tweener>();
    FIELDS(From, To);
}

DESCRIBE(Ui::TweenScale)
{
    Base<Ui::Tweener>();
    FIELDS(From, To);
}

DESCRIBE(Ui::TweenRotation)
{
    Base<Ui::Tweener>();
    FIELDS(From, To);
}

DESCRIBE(Ui::TweenAlpha)
{
    Base<Ui::Tweener>();
    FIELDS(From, To);
}

DESCRIBE(Ui::TweenColor)
{
    Base<Ui::Tweener>();
    FIELDS(From, To);
}
