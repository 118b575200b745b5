#pragma once

#include "data/Rows.h"
#include "engine/scene/Component.h"

class Animator;
class SceneObject;

namespace Ui {
class Label;
class Picture;
}

/// The slot inside a cell of the slot bar. Its parts show as its state says, and the animator on its object plays the
/// state's animation: each new state sets its own trigger and resets the other four.
class AnimatedSlot : public Component {
public:
    static constexpr auto IS_EMPTY = "is_empty";
    static constexpr auto REQUIRES_PURCHASING = "requires_purchasing";
    static constexpr auto IS_FILLED = "is_filled";
    static constexpr auto IS_READY = "is_ready";
    static constexpr auto IS_STOCKING = "is_stocking";

    Handle<Ui::Picture> ItemTexture;
    Handle<Ui::Label> TimeLabel;
    Handle<SceneObject> ReadyObject, LockedObject, StockingObject, EmptyObject;

    DB::SlotState SlotState() const { return _slotState; }
    /// Also a state it already has plays again; a ready one rings unless `rings` is false.
    void SetSlotState(DB::SlotState state, bool rings = true);
    /// Puts `object` where this slot stands.
    void Attach(const Handle<SceneObject>& object) const;

private:
    void FireTrigger(const char* trigger);
    /// The animator on this object, found at first use.
    const Handle<::Animator>& AnimatorOf();

    Handle<::Animator> _animator;
    DB::SlotState _slotState{};
};
