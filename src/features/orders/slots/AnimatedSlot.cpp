/*
 * Turns a slot's state into what the player sees and hears. SetSlotState stores the state,
 * switches the parts on or off, then fires the matching animator trigger and, for a ready order,
 * the chime. Parts, animator and sound service may each be absent, and the rest still works.
 */
#include "features/orders/slots/AnimatedSlot.h"

#include "controller/GameController.h"
#include "data/user/UserSlot.h"
#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/templates/TemplateBuilder.h"
#include "foundation/sound/SoundService.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "runtime/reflection/Describe.h"

#include <array>

using State = DB::SlotState;

// The new state isn't compared with the old one, so calling this again with the same state replays
// its animation.
void AnimatedSlot::SetSlotState(State state, bool rings)
{
    _slotState = state;
    const auto show = [](const Handle<SceneObject>& part, bool shown) {
        if (part)
            part->SetActive(shown);
    };
    show(LockedObject, state == State::RequiresPurchasing);
    show(EmptyObject, state == State::Empty);
    // The picture stays through filled, ready and stocking, since the slot holds an order in all
    // three; the time shows only while it is filled.
    show(ItemTexture ? ItemTexture->GetObject() : nullptr,
         state == State::IsFilled || state == State::IsReady || state == State::IsStocking);
    show(TimeLabel ? TimeLabel->GetObject() : nullptr, state == State::IsFilled);
    show(ReadyObject, state == State::IsReady);
    show(StockingObject, state == State::IsStocking);
    switch (state) {
    case State::RequiresPurchasing: FireTrigger(REQUIRES_PURCHASING); break;
    case State::Empty: FireTrigger(IS_EMPTY); break;
    case State::IsFilled: FireTrigger(IS_FILLED); break;
    case State::IsReady:
        FireTrigger(IS_READY);
        // The animation has been triggered by now, so a missing game or sound service costs only
        // the chime.
        if (const auto game = GameController::Instance(); rings && game && game->SoundService)
            game->SoundService->PlaySoundEffect(Korrin::Services::SoundService::QoxaSoundFx::SlotOrderReady);
        break;
    case State::IsStocking: FireTrigger(IS_STOCKING); break;
    }
}

void AnimatedSlot::FireTrigger(const char* trigger)
{
    const auto& animator = AnimatorOf();
    if (!animator)
        return;
    // Compared as text, not by pointer, so the trigger being set is recognised whatever address
    // its name has.
    for (const char* other : std::array{IS_EMPTY, REQUIRES_PURCHASING, IS_FILLED, IS_READY, IS_STOCKING})
        if (std::string_view(other) != trigger)
            animator->ResetTrigger(other);
    animator->SetTrigger(trigger);
}

const Handle<Animator>& AnimatedSlot::AnimatorOf()
{
    // A failed search isn't remembered: while no animator is found, each call looks again.
    if (!_animator)
        _animator = GetComponent<::Animator>();
    return _animator;
}

// Copies the position once; the object is not parented and won't follow if the slot moves later.
void AnimatedSlot::Attach(const Handle<SceneObject>& object) const
{
    if (object)
        object->GetTransform()->SetPosition(GetTransform()->Position());
}

DESCRIBE(AnimatedSlot)
{
    Base<Component>();
    FIELDS(ItemTexture, TimeLabel, ReadyObject, LockedObject, StockingObject, EmptyObject);
}
