/*
 * Keeps the list of fingers, made from the left mouse button and the touches, and hands it to the
 * enabled recognisers in the input phase. RunFrame brings the newest system's list up to date
 * first and then steps the recognisers, or cancels them when no system is active or a touch was
 * cancelled. A finger joins the list only in the frame that presses it and only if Accepts agrees,
 * so a press refused then stays out however far it is dragged.
 */
#include "kits/gestures/GestureSystem.h"

#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Frame.h"
#include "kits/gestures/GestureRecognizer.h"
#include "kits/widgets/EventSystem.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

namespace {

constexpr int MouseFinger = -1;
constexpr float UsualDensity = 96;
constexpr float CentimetresPerInch = 2.54f;

Handle<GestureSystem> instance;

// Before the widgets, while a button that closes its panel on this very press still covers the world.
const FrameHook recognise(FramePhase::Input, &GestureSystem::RunFrame, -10);
const FrameHook forgetFilter(FramePhase::Shutdown, [] { GestureSystem::TouchFilter = nullptr; });

}

std::function<bool(int, Vector2)> GestureSystem::TouchFilter;
Signal<const Ptr<Gesture>&> GestureSystem::GestureRaised;

Handle<GestureSystem> GestureSystem::Instance()
{
    return instance;
}

bool GestureSystem::Accepts(int fingerIndex, Vector2 position)
{
    // The UI is asked first, so TouchFilter never sees a point on a widget. Without a filter
    // everything else is accepted.
    return !Ui::EventSystem::IsOrWasOverUi(position) && (!TouchFilter || TouchFilter(fingerIndex, position));
}

float GestureSystem::PixelsToCentimetres(float pixels)
{
    // At a density of 96, 48 pixels are 48 * 2.54 / 96 = 1.27 centimetres. A density of zero or
    // less falls back to 96, which keeps the division valid.
    return pixels * CentimetresPerInch / (Screen::Density() > 0 ? Screen::Density() : UsualDensity);
}

void GestureSystem::RunFrame()
{
    const bool goesOn = instance && instance->IsActiveAndEnabled() && instance->TrackFingers();
    // Fingers still held are forgotten too and count again only after a new press, since Track
    // adds none without one.
    if (instance && !goesOn)
        instance->_fingers.clear();
    // Handlers may switch recognisers on and off, or destroy the system.
    static std::vector<Handle<GestureRecognizer>> recognizers;
    recognizers = GestureRecognizer::AllEnabled();
    for (const Handle<GestureRecognizer>& recognizer : recognizers)
        if (recognizer && recognizer->IsActiveAndEnabled())
            Boundary("recognising a gesture",
                     [&] { goesOn&& instance ? recognizer->Step(instance->_fingers) : recognizer->Cancel(); });
}

void GestureSystem::OnCreate()
{
    instance = this;
}

bool GestureSystem::TrackFingers()
{
    Track(MouseFinger, Input::MousePosition(), Input::WasPressed(MouseButton::Left), Input::IsHeld(MouseButton::Left));
    for (const Touch& touch : Input::Touches())
        Track(touch.Id, touch.Position, touch.Phase == TouchPhase::Began, !touch.IsOver());
    // Judged after all touches are tracked; one cancelled touch makes RunFrame drop the whole list
    // and cancel every gesture.
    return std::ranges::count(Input::Touches(), TouchPhase::Canceled, &Touch::Phase) == 0;
}

void GestureSystem::Track(int index, Vector2 position, bool pressed, bool held)
{
    const auto finger = std::ranges::find(_fingers, index, [](const Ptr<Finger>& known) { return known->Index; });
    if (finger == _fingers.end()) {
        if (pressed && Accepts(index, position))
            _fingers.push_back(New<Finger>(Finger{index, position, position}));
        return;
    }
    (*finger)->Position = position;
    (*finger)->IsDown = held;
    // Also in the frame that lifts it, while the widget that came is still drawn.
    (*finger)->IsCovered = (*finger)->IsCovered || Ui::EventSystem::IsOrWasOverUi(position);
    // Erased only after its last position and state are written, because a tap still reads them
    // through the gesture's own finger list.
    if (!held)
        _fingers.erase(finger);
}

DESCRIBE(GestureSystem)
{
    Base<Component>();
}
