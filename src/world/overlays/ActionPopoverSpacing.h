#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

#include <vector>

/// Keeps the action bubbles of the boutique's pieces from covering or touching one another, or the bubble of a shopper
/// or the pet that asks to be tapped, which stays over her; and the bubbles of shoppers from one another, that nearest
/// the front staying over her. Once every bubble has followed its piece, each that would lie over or against a
/// shopper's bubble or a piece's bubble nearer the front of the room moves clear of it: sideways, away from it, where
/// it lies off to one side, so that neighbouring pieces show their bubbles in a row; up, where it lies right above it.
/// One that would then lie off the screen, or under a screen's column, bar or button in front of the bubbles, moves the
/// least way that brings it clear: inwards at its height beside a column, down from under a bar. Each one stays whole
/// and tappable.
class ActionPopoverSpacing : public Component {
public:
    /// Between two bubbles, in the units of the buttons' layout.
    float Gap = 4;

private:
    /// The share of its width by which a bubble's centre lies to one side of another's for it to move sideways.
    static constexpr float OffCentre = 0.25f;
    /// Rounds of moves in which bubbles may still move sideways.
    static constexpr int SidewaysRounds = 4;

    bool RunsLast() const override { return true; }
    void OnLateFrame() override;

    /// Where the bubbles are, found once while no piece shows one.
    Handle<Transform> _overlay;

    /// All that the moves were worked out from, in the order read: each bubble's place and the area of its button,
    /// the screen's bars and columns, the way to the screen and the gap. At rest every frame reads the same, and the
    /// moves found then are made again without working them out anew.
    std::vector<float> _read;
    std::vector<const Transform*> _bubbles;
    struct Move {
        Handle<Transform> Popover;
        float X = 0, Y = 0;
    };
    std::vector<Move> _moves;
};
