#pragma once

#include "runtime/Handle.h"

#include <vector>

namespace Ui {
class Button;
}

namespace BackKey {

/// The back key's answer on a screen with panels of its own: presses the first of `buttons` that shows, is enabled
/// and takes taps, as a tap would (the button's own answer, then the commands bound to its object's taps), and answers
/// whether it did. None is pressed while that one's collider is off, since no tap could reach it then: a tutorial
/// holds the screen.
bool PressFirstShown(const std::vector<Handle<Ui::Button>>& buttons);

}
