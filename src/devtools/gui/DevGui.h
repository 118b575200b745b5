#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The immediate-mode interface that the developer windows draw with: one pass a frame, laid over the screen in
/// logical units (the screen's pixels divided by the scale), fed from the engine's input. Main thread only.
namespace DevGui {

/// Whether this run offers the developer windows: a debug build, or a release started with --dev.
bool IsAllowed();

/// A drawing step of every pass for as long as it lives. Steps run by `order`, then by age; each is a boundary,
/// and a step that fails leaves the interface's windows paired as it found them.
class Pass {
public:
    Pass(std::function<void()> draw, int order = 0);
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    ~Pass();

private:
    friend struct Passes;
    std::function<void()> _draw;
    int _order;
};

/// Runs a drawing step as a boundary; when it fails, closes what it left open, so that the windows around it go on.
bool DrawGuarded(std::string_view place, const std::function<void()>& draw);

/// The logical units per screen pixel on each axis; 1 by default.
void SetScale(Vector2 scale);
Vector2 Scale();
/// The screen's size in logical units.
Vector2 LogicalSize();

/// How wide a text of one line prints in the interface's font, in logical units.
float TextWidth(std::string_view text);

/// Whether the last pass had the pointer over a developer window, or gave one the keyboard.
bool WantsPointer();
bool WantsKeyboard();

/// A text in a framed box, as a heading or a name stands in a developer window.
void Box(std::string_view text);

/// Puts the window being drawn in front of the others, and so under the pointer first, however they were used.
void BringToFront();

/// A button, toggle or field of the last pass, as scripts see it.
struct ShownItem {
    /// What it shows; an interface label's part from "##" on is none of it.
    std::string Text;
    /// In screen pixels, y up: the part that its window does not clip away.
    Rect Area;
};

/// Shows the item drawn last in this pass to scripts, by the text it shows, when any of it is in sight: a field by
/// what it holds, and nothing while it holds nothing.
void NoteItem(std::string_view text);
/// The items noted in the last pass whose middle no other developer window lies over, in the order drawn.
const std::vector<ShownItem>& ShownItems();
/// Whether a developer window of the last pass lies at the point, in screen pixels, y up.
bool IsOverWindow(Vector2 point);

}
