#pragma once

#include "engine/scene/Component.h"

namespace Ui {

/// Marks a widget that hides all that lies behind it. While the widget is plainly filled at full strength and covers
/// the whole screen, nothing that the cameras beneath its own draw can show, and they are not drawn.
class ScreenCover : public Component {};

} // namespace Ui
