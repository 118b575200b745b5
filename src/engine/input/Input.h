#pragma once

#include "engine/math/Vector2.h"

#include <string>
#include <variant>
#include <vector>

/// Letters and digits have the codes of their lower-case characters: `Key{'a'}` is Key::A.
enum class Key {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Back = Escape,
    Space = ' ',
    Digit0 = '0',
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    BackQuote = '`',
    A = 'a',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow,
    DownArrow,
    RightArrow,
    LeftArrow,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    ScrollLock,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    LeftCommand,
    RightCommand,
    Count
};

enum class MouseButton { Left, Right, Middle };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int Id = 0;
    TouchPhase Phase = TouchPhase::Began;
    Vector2 Position;
    /// The movement in this frame.
    Vector2 Delta;

    bool IsOver() const { return Phase == TouchPhase::Ended || Phase == TouchPhase::Canceled; }
};

/// What the host, a script or a test feeds to Input.
namespace InputEvent {
struct MouseMove {
    Vector2 Position;
};
/// Movement of a locked cursor.
struct MouseShift {
    Vector2 Delta;
};
struct MousePress {
    MouseButton Button;
    bool Down;
};
struct Wheel {
    Vector2 Notches;
};
struct KeyPress {
    Key Code;
    bool Down;
};
struct Text {
    std::string Characters;
};
struct Finger {
    int Id;
    TouchPhase Phase;
    Vector2 Position;
};
using Any = std::variant<MouseMove, MouseShift, MousePress, Wheel, KeyPress, Text, Finger>;
}

/// The state of mouse, keys and fingers in this frame. Positions are screen pixels, y up.
/// A press and its release never fall into one frame, however quick they were, so polling misses nothing.
/// The mouse is not among the touches, and a touch does not move the mouse.
class Input {
public:
    Input() = delete;

    static const std::vector<Touch>& Touches();

    static Vector2 MousePosition();
    static Vector2 MouseDelta();
    /// Notches turned in this frame; positive is away from the player.
    static float Wheel();
    static float SidewaysWheel();
    static bool IsHeld(MouseButton button);
    static bool WasPressed(MouseButton button);
    static bool WasReleased(MouseButton button);
    static bool IsCursorLocked();
    static void SetCursorLocked(bool locked);

    static bool IsHeld(Key key);
    static bool WasPressed(Key key);
    static bool WasReleased(Key key);
    /// As WasPressed, but also when a held key repeats: for editing text.
    static bool WasTyped(Key key);
    static bool IsShiftHeld() { return IsHeld(Key::LeftShift) || IsHeld(Key::RightShift); }
    static bool IsControlHeld() { return IsHeld(Key::LeftControl) || IsHeld(Key::RightControl); }
    /// -1, 0 or 1, from the arrows and W, A, S, D.
    static float Horizontal();
    static float Vertical();

    /// The printable characters typed in this frame, as UTF-8.
    static const std::string& TypedText();
    static std::string Clipboard();
    static void SetClipboard(const std::string& text);

    /// Queues an event for the coming frames.
    static void Post(InputEvent::Any event);
    static bool HasQueuedEvents();

private:
    friend class Frame;
    static void BeginFrame();
    static void Reset();
};
