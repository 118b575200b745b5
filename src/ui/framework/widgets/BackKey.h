#pragma once

#include "runtime/Handle.h"

#include <vector>

namespace Ui {
class Button;
}

namespace BackKey {

/// The back key's answer on a screen with panels of its own: presses the first of `buttons` that shows, is enabled
/// and takes taps, as a tap would (the button's own answer, then the commands bound to its object's taps), and answers
/// whether the key was spent. While that one's collider is off no tap could reach it (a tutorial holds the screen): the
/// key is spent on nothing, and neither a later button nor the screen's own close answers it.
bool PressFirstShown(const std::vector<Handle<Ui::Button>>& buttons);

}
