/*
 * Turns a furniture state and a character state into triggers on one shared animator. Each setter
 * stores the new state first and compares it with the old one, so repeating a state triggers
 * nothing and a change made without an animator is still remembered.
 */
#include "ui/framework/widgets/AnimatedActionPopover.h"

#include "engine/animation/Animator.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/widgets/Button.h"
#include "runtime/reflection/Describe.h"

void AnimatedActionPopover::SetState(FurniturePopoverState state)
{
    // Indexed by the enum's value, so the order must match FurniturePopoverState: CleanUp is 2 and
    // gives "cleanup_appear".
    static constexpr std::array Triggers{"none", "coin_appear", "cleanup_appear", "waiting", "soldout_appear"};
    if (std::exchange(_state, state) != state && Animator)
        Animator->SetTrigger(Triggers.at(static_cast<std::size_t>(state)));
}

void AnimatedActionPopover::SetStateCharacter(CharacterPopoverState state)
{
    // Assist, Advice and VideoAd share one trigger, so going from Assist to Advice sets
    // "cleanup_appear" again.
    static constexpr std::array Triggers{"none", "waiting", "cleanup_appear", "cleanup_appear", "cleanup_appear"};
    if (std::exchange(_stateCharacter, state) != state && Animator)
        Animator->SetTrigger(Triggers.at(static_cast<std::size_t>(state)));
}

DESCRIBE(AnimatedActionPopover)
{
    Base<Component>();
    FIELDS(Animator, CoinButton, CleanUpButton, SoldOutButton, VideoAdButton);
    Accessor("State", &Type::State, &Type::SetState);
    Accessor("StateCharacter", &Type::StateCharacter, &Type::SetStateCharacter);
    Mark(OptionalReferences{{"CoinButton", "CleanUpButton", "SoldOutButton", "VideoAdButton"}});
}
