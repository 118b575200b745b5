#pragma once

#include "engine/scene/Component.h"

/// Keeps the action bubbles of the boutique's pieces from covering one another. Once every bubble has followed its
/// piece, each that would lie over a bubble nearer the front of the room moves up until it clears that one, so that
/// pieces side by side show a short column of bubbles, each one whole and tappable.
class ActionPopoverSpacing : public Component {
public:
    /// Between two bubbles, in the units of the buttons' layout.
    float Gap = 4;

private:
    bool RunsLast() const override { return true; }
    void OnLateFrame() override;
};
