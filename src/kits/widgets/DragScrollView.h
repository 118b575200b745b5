#pragma once

#include "engine/scene/Component.h"

namespace Ui {

class ScrollView;

/// Hands the drags and the wheel on and below its object to a scroll view that
/// is not above it.
class DragScrollView : public Component {
public:
    Handle<ScrollView> Target;
};

} // namespace Ui
