#pragma once

#include "features/contests/ContestRequirementPreviewElementViewModel.h"

namespace Ui {
class Picture;
class Sprite;
}

/// Shows a requirement's icon as its picture or its sprite. Sprites take the colour of their tag, or the theme's: mute
/// for the generic ones, rose for the others.
void ShowRequirementIcon(const ContestRequirementPreviewElementViewModel& row, const Handle<Ui::Picture>& picture,
                         const Handle<Ui::Sprite>& sprite);
