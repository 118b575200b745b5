#pragma once

#include "engine/scene/Component.h"

namespace Ui {
class Button;
class Label;
}

/// Hands a count to the animator on its object, if there is one, as "ready_count".
class AnimatedMapButton : public Component {
public:
    int ReadyCount() const { return _readyCount; }
    /// Lost while the object is hidden.
    void SetReadyCount(int count);

private:
    int _readyCount = 0;
};

/// The parts of the map button.
class MapButtonContainer : public Component {
public:
    Handle<Ui::Button> Button;
    Handle<Ui::Label> MapIndicatorLabel;
    Handle<::AnimatedMapButton> AnimatedMapButton;
};
