#pragma once

#include "engine/math/Color.h"
#include "runtime/Handle.h"

#include <functional>
#include <string>

namespace Ui {
class Label;
}

/// The amount that rises over a piece of furniture or a character when it earns or costs something: the label shows
/// it in the currency's colour, floats up from where it rests and hides. A new amount on the same label cuts the last
/// one short. `done` runs once it has risen, or at once without a label, and not at all when the label is destroyed
/// first.
namespace RisingAmount {

void Show(const Handle<Ui::Label>& label, const std::string& text, Color color, std::function<void()> done = {});

}
