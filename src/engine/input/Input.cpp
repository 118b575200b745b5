/*
 * Turns a queue of input events into a state that stands still for a frame. Events may be posted
 * at any point; beginning a frame first clears what belonged to the last one alone, then applies
 * events from the front until one would hide an earlier one. That event and those behind it stay
 * queued, in order, for the next frame. The getters read the one shared state, and tell presses
 * from releases by whether a switch changed and how it stands now.
 */
#include "engine/input/Input.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <deque>

namespace {

// Held lasts from frame to frame, the other two for a single frame. Changed with Held is a press,
// Changed without it a release; a repeating key sets Typed but not Changed.
struct Switch {
    bool Held = false;
    bool Changed = false;
    bool Typed = false;
};

class InputState {
public:
    std::deque<InputEvent::Any> Queue;
    std::vector<Touch> Touches;
    std::array<Switch, 3> Buttons;
    std::array<Switch, static_cast<size_t>(Key::Count)> Keys;
    Vector2 MousePosition;
    Vector2 MouseDelta;
    Vector2 Wheel;
    std::string Text;
    std::string Clipboard;
    bool CursorLocked = false;

    // at() throws on a value outside the array, such as Key::Count for the keys below.
    Switch& operator[](MouseButton button) { return Buttons.at(static_cast<size_t>(button)); }
    Switch& operator[](Key key) { return Keys.at(static_cast<size_t>(key)); }

    void NextFrame()
    {
        // Has to come first: a Changed or Typed left from the last frame would make Apply refuse,
        // and the queue would stand still.
        ForgetLastFrame();
        // An event leaves the queue once it is applied. The first refusal ends the loop, since a
        // later event must not overtake the one that waits.
        while (!Queue.empty() && std::visit([this](const auto& event) { return Apply(event); }, Queue.front()))
            Queue.pop_front();
    }

private:
    void ForgetLastFrame()
    {
        // A finished touch was visible for one frame as Ended or Canceled, and goes now.
        std::erase_if(Touches, [](const Touch& touch) { return touch.IsOver(); });
        // A resting finger need not send events, so a touch counts as stationary until one
        // arrives.
        for (Touch& touch : Touches)
            touch = {touch.Id, TouchPhase::Stationary, touch.Position, Vector2::Zero};
        for (Switch& button : Buttons)
            button = {button.Held};
        for (Switch& key : Keys)
            key = {key.Held};
        MouseDelta = Wheel = Vector2::Zero;
        Text.clear();
    }

    // Each of these answers false when the event would hide an earlier one, and so must wait for the next frame.

    bool Apply(const InputEvent::MouseMove& move)
    {
        // A click must be seen where it happened: after a press at (10, 10), a move to (50, 10)
        // waits, so that the press's frame still reports (10, 10).
        if (std::ranges::any_of(Buttons, &Switch::Changed))
            return false;
        // Several moves in a frame add up: from 0 to 3 and on to 5 gives a delta of 5.
        MouseDelta += move.Position - MousePosition;
        MousePosition = move.Position;
        return true;
    }

    bool Apply(const InputEvent::MouseShift& shift)
    {
        MouseDelta += shift.Delta;
        return true;
    }

    bool Apply(const InputEvent::MousePress& press)
    {
        Switch& button = (*this)[press.Button];
        // A drag must be seen at its last point before it is seen to end.
        if (button.Changed || (!press.Down && MouseDelta != Vector2::Zero))
            return false;
        // A press of a button that is already down leaves Changed false, so it is not a second
        // press.
        button = {press.Down, button.Held != press.Down};
        return true;
    }

    bool Apply(const InputEvent::Wheel& wheel)
    {
        Wheel += wheel.Notches;
        return true;
    }

    bool Apply(const InputEvent::KeyPress& press)
    {
        Switch& key = (*this)[press.Code];
        // Text and typed keys keep their order this way: when "a" and then Backspace are queued
        // together, the Backspace waits a frame, and an editor does not have to guess which came
        // first. Text that follows its own key press still joins that key's frame.
        const bool afterTyping = !Text.empty() || std::ranges::any_of(Keys, &Switch::Typed);
        if (key.Changed || afterTyping)
            return false;
        key = {press.Down, key.Held != press.Down, press.Down};
        return true;
    }

    bool Apply(const InputEvent::Text& text)
    {
        Text += text.Characters;
        return true;
    }

    bool Apply(const InputEvent::Finger& finger)
    {
        const auto touch = std::ranges::find(Touches, finger.Id, &Touch::Id);
        if (touch == Touches.end()) {
            // Events of an unknown finger are dropped unless they begin a touch. They still count
            // as applied, or they would block the queue for good.
            if (finger.Phase == TouchPhase::Began)
                Touches.push_back({finger.Id, TouchPhase::Began, finger.Position, Vector2::Zero});
            return true;
        }
        const bool lifts = finger.Phase == TouchPhase::Ended || finger.Phase == TouchPhase::Canceled;
        // Began must be seen for a frame, an ended touch must be cleared before its Id can begin
        // anew, and a lift waits until the last movement has been seen.
        if (touch->Phase == TouchPhase::Began || touch->IsOver() || (lifts && touch->Phase == TouchPhase::Moved))
            return false;
        *touch = {finger.Id, lifts ? finger.Phase : TouchPhase::Moved, finger.Position,
                  touch->Delta + finger.Position - touch->Position};
        return true;
    }
};

InputState state;

float Pull(Key arrow, Key letter)
{
    // Arrow and letter together still pull by 1, and opposite directions held at once cancel out
    // to 0.
    return Input::IsHeld(arrow) || Input::IsHeld(letter) ? 1 : 0;
}

// False also before SDL's video has started, when there is no driver. Cursor lock and clipboard
// then live in the state alone.
bool HasDesktop()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) != "offscreen";
}

}

const std::vector<Touch>& Input::Touches()
{
    return state.Touches;
}
Vector2 Input::MousePosition()
{
    return state.MousePosition;
}
Vector2 Input::MouseDelta()
{
    return state.MouseDelta;
}
float Input::Wheel()
{
    return state.Wheel.Y;
}
float Input::SidewaysWheel()
{
    return state.Wheel.X;
}
bool Input::IsHeld(MouseButton button)
{
    return state[button].Held;
}
bool Input::WasPressed(MouseButton button)
{
    return state[button].Changed && state[button].Held;
}
bool Input::WasReleased(MouseButton button)
{
    return state[button].Changed && !state[button].Held;
}
bool Input::IsCursorLocked()
{
    return state.CursorLocked;
}

void Input::SetCursorLocked(bool locked)
{
    state.CursorLocked = locked;
    if (HasDesktop())
        SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

bool Input::IsHeld(Key key)
{
    return state[key].Held;
}
bool Input::WasPressed(Key key)
{
    return state[key].Changed && state[key].Held;
}
bool Input::WasReleased(Key key)
{
    return state[key].Changed && !state[key].Held;
}
bool Input::WasTyped(Key key)
{
    return state[key].Typed;
}
float Input::Horizontal()
{
    return Pull(Key::RightArrow, Key::D) - Pull(Key::LeftArrow, Key::A);
}
float Input::Vertical()
{
    return Pull(Key::UpArrow, Key::W) - Pull(Key::DownArrow, Key::S);
}
const std::string& Input::TypedText()
{
    return state.Text;
}

std::string Input::Clipboard()
{
    if (HasDesktop()) {
        char* text = SDL_GetClipboardText();
        state.Clipboard = text ? text : "";
        // SDL allocated the text, so SDL must free it; a null pointer does no harm here.
        SDL_free(text);
    }
    return state.Clipboard;
}

void Input::SetClipboard(const std::string& text)
{
    state.Clipboard = text;
    if (HasDesktop())
        SDL_SetClipboardText(text.c_str());
}

void Input::Post(InputEvent::Any event)
{
    state.Queue.push_back(std::move(event));
}
bool Input::HasQueuedEvents()
{
    return !state.Queue.empty();
}
void Input::BeginFrame()
{
    state.NextFrame();
}
void Input::Reset()
{
    state = {};
}
