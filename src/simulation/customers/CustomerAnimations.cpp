// What a shopper is seen to do with a product: pick it up, try it on, pay for it. Each node queues its whole script
// at its start and plays it while the tree ticks it. They are reached only through the trees' XML.

#include "characters/animation/AnimationModule.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/ProductBehaviour.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "simulation/ai/MindNode.h"
#include "simulation/customers/CustomerAIModelComponent.h"
#include "world/furniture/FurnitureView.h"

using Ai::ActionResult;
using Ai::Mind;
using Model = CustomerAIModelComponent;
namespace DB = Korrin::Models::DB;

namespace {

/// How one kind of product is tried on.
struct TryRoutine {
    // Compared with the product behaviour's TryBehaviour. The names differ from row to row, so at
    // most one routine runs for a product, and a behaviour that matches none queues nothing.
    const char* Name;
    const char* StartInteract;
    const char* PreTry;
    const char* Try;
    const char* EndInteract;
    // When false, the hold animation is stopped before PreTry and started again once the trying is
    // over.
    bool ContinueHold;
    // When true, product and pick-up props stay with the shopper, and only then can spawned props
    // play. When false, both are put away before Try and brought back after it.
    bool ContinuePickupPropsAndProduct;
    bool TryEquipProduct;
    // When true, the heel height stays reset from the end of StartInteract until just before
    // EndInteract, and the adjustments around equipping are left out.
    bool ResetHeelHeight;
};

// Values follow the field order of TryRoutine. TryShoes, for example, queues StandToSit, resets
// the heels, stops holding, plays PutDownBox, puts the props and product away, wears the product
// during TryShoes, then brings everything back, adjusts the heels and ends with SitToStand.
constexpr TryRoutine Routines[] = {
    {"TryClothes", "OpenDoor", "", "InFitting", "CloseDoor", false, true, false, false},
    {"TryShoes", "StandToSit", "PutDownBox", "TryShoes", "SitToStand", false, false, true, true},
    {"TryBag", "", "", "TryBag", "", false, true, false, false},
    {"TryCosmetic", "PullChair", "", "TryCosmetic", "PushChair", false, false, false, true},
    {"TryNails", "PullChair", "", "TryNails", "PushChair", false, false, false, true},
    {"ReadMagazine", "", "", "ReadMagazine", "", false, true, false, true},
    {"WatchModel", "", "", "WatchModel", "", false, true, false, true},
    {"TryBraceletsGlovesAndRings", "", "", "TryBraceletsGlovesRings", "", false, false, true, false},
    {"TryNecklaces", "", "", "TryNecklaces", "", false, false, true, false},
    {"TryEarringsGlasses", "", "", "TryEarringsGlasses", "", false, false, true, false},
};

}

/// The common part: the animation module of the body, stepped once a tick, and dropped when the node ends.
class AnimatedNode : public MindNode<Model> {
protected:
    // Builds the module on first use and again when the mind has another body, because the module
    // is tied to the Animator found under that body. Bind has to come first, as the comparison
    // reads _body.
    AnimationModule& Animation(Mind& mind)
    {
        Bind(mind);
        if (!_animation || _animatedBody != _body) {
            _animatedBody = _body;
            _animation = New<AnimationModule>(_character, _character->AnimationController(),
                                              _body->GetComponentInChildren<Animator>(true));
        }
        return *_animation;
    }

    // Reports only Running or Success, so a script that could not be built in Start never shows up
    // in the tree as a failure.
    ActionResult Execute(Mind&) override
    {
        return _animation && _animation->PlayAnimation() == VessaAiTaskStatus::Running ? ActionResult::Running
                                                                                       : ActionResult::Success;
    }

    // Disposes of what is playing but keeps the module, which the next start on the same body uses
    // again.
    void Stop(Mind&) override
    {
        if (_animation)
            _animation->DisposeAnimation();
    }

    Ptr<AnimationModule> _animation;
    Handle<SceneObject> _animatedBody;
};

class AnimatePickUpAction : public AnimatedNode {
    void Start(Mind& mind) override
    {
        AnimationModule& animation = Animation(mind);
        try {
            const Model::Product product = _model->GetTargetProduct();
            const Ptr<DB::ProductBehaviour> behaviour = _model->GetProductBehaviour(product);
            // Thrown to the catch below, before anything is queued: every later step needs the
            // behaviour.
            if (!behaviour)
                throw StateError("No product behaviour");
            // Automatic posing is off for the length of the script and comes back just before the
            // closing PlayPose. The other two scripts are bracketed in the same way.
            animation.SetAutoActionToPose(false);
            animation.AnimateAndEquipAndWait(product, behaviour);
            animation.StartHolding(behaviour->HoldAnimation);
            animation.SetAutoActionToPose(true);
            animation.PlayPose();
        } catch (const StateError& error) {
            Log::Exception(error);
        }
    }
};

class AnimatePayAction : public AnimatedNode {
    void Start(Mind& mind) override
    {
        AnimationModule& animation = Animation(mind);
        animation.SetAutoActionToPose(false);
        animation.UnequipAll();
        // Captures the character by value, since the callback runs when playback reaches it and
        // Start has returned by then.
        animation.AddCallback([character = _character] { character->ClearHoldingAnimations(); });
        animation.AnimateAndEquipPropsAndWait("GiveMoney", "Money1_L01");
        animation.UnequipProps("Money1_L01");
        animation.AnimateAndEquipPropsAndWait("TakeBagFromRegister", "ShoppingBag_L01");
        // The bag is not unequipped as the money was, because the shopper goes on holding it after
        // the script.
        animation.StartHolding("HoldShoppingBag");
        animation.SetAutoActionToPose(true);
        animation.PlayPose();
    }
};

class AnimateTryingAction : public AnimatedNode {
    void Start(Mind& mind) override
    {
        AnimationModule& animation = Animation(mind);
        try {
            const Handle<FurnitureView> target = _model->GetTargetFurniture();
            const Model::Product product = _model->GetCarriedProduct();
            const Ptr<DB::ProductBehaviour> behaviour = _model->GetProductBehaviour(product);
            if (!behaviour)
                throw StateError("No product behaviour");
            for (const TryRoutine& routine : Routines)
                if (behaviour->TryBehaviour == routine.Name)
                    TryAction(mind, animation, product, behaviour, target, routine);
        } catch (const StateError& error) {
            Log::Exception(error);
        }
    }

    // Finds which spot of the furniture the shopper walked to, by comparing transforms with the
    // remembered move target. If that is the second of three spots, the result is 1. Without a
    // spot, target, controller or match it is 0, so 0 does not prove that the first spot was
    // meant.
    static int SpotIndex(Mind& mind, const Handle<FurnitureView>& target)
    {
        const Handle<SceneObject> spot = mind.Memory.Get<Handle<SceneObject>>("move_target");
        if (!spot || !target || !target->FurnitureController)
            return 0;
        const auto& spots = target->Spots();
        for (size_t index = 0; index < spots.size(); ++index)
            if (spots[index] == spot->GetTransform())
                return static_cast<int>(index);
        return 0;
    }

    // Queues one routine from start to end. The callbacks copy what they use, because they run on
    // later ticks when these parameters and locals no longer exist.
    void TryAction(Mind& mind, AnimationModule& animation, const Model::Product& product,
                   const Ptr<DB::ProductBehaviour>& behaviour, const Handle<FurnitureView>& target,
                   const TryRoutine& routine) const
    {
        const int index = SpotIndex(mind, target);
        const Ptr<CharacterModule> character = _character;
        const bool playsProps = behaviour->IsSpawnProps && product && product->PropsId > 0;
        // Searches under the spawn locator each time it is called, so the props are looked up
        // during playback and not while the script is being queued. The result is null without a
        // locator, hence the checks in both callers.
        const auto propsAnimation = [character, behaviour] {
            const Handle<Transform> locator = character->GetLocator(behaviour->SpawnLocator);
            return locator ? locator->GetComponentInChildren<::Animation>(true) : nullptr;
        };
        animation.AddCallback([target, index] {
            // The furniture is checked again here, as it may have gone between queueing and
            // playback.
            if (target)
                target->PlayAnimation(index);
        });
        animation.SetAutoActionToPose(false);
        animation.AnimateAndWait(routine.StartInteract);
        if (routine.ResetHeelHeight)
            animation.AddCallback([character] { character->ResetHeelHeight(); });
        if (!routine.ContinueHold)
            animation.StopHolding(behaviour->HoldAnimation);
        animation.AnimateAndWait(routine.PreTry);
        if (!routine.ContinuePickupPropsAndProduct) {
            animation.UnequipProps(behaviour->PickUpEquipProps);
            animation.DespawnProduct(product, behaviour);
        } else if (playsProps) {
            animation.AddCallback([propsAnimation] {
                if (const auto props = propsAnimation())
                    props->Play();
            });
        }
        // The product is worn only around the Try clip. TryNecklaces, which does not reset the
        // heels, adjusts them after equipping and again after unequipping.
        if (routine.TryEquipProduct) {
            animation.EquipItem(product, behaviour);
            if (!routine.ResetHeelHeight)
                animation.AddCallback([character] { character->AdjustHeelHeight(); });
            animation.AnimateAndWait(routine.Try);
            animation.UnequipItem(product, behaviour);
            if (!routine.ResetHeelHeight)
                animation.AddCallback([character] { character->AdjustHeelHeight(); });
        } else {
            animation.AnimateAndWait(routine.Try);
        }
        // From here the script undoes its first half: whichever branch ran before Try has its
        // counterpart here, chosen by the same flags.
        if (!routine.ContinuePickupPropsAndProduct) {
            animation.SpawnProduct(product, behaviour);
            animation.EquipProps(behaviour->PickUpEquipProps);
        } else if (playsProps) {
            animation.AddCallback([propsAnimation] {
                if (const auto props = propsAnimation()) {
                    props->Stop();
                    props->Rewind();
                }
            });
        }
        if (!routine.ContinueHold)
            animation.StartHolding(behaviour->HoldAnimation);
        if (routine.ResetHeelHeight)
            animation.AddCallback([character] { character->AdjustHeelHeight(); });
        animation.AddCallback([target, index] {
            if (target)
                target->PlayAnimationBackwards(index);
        });
        animation.AnimateAndWait(routine.EndInteract);
        animation.SetAutoActionToPose(true);
        animation.PlayPose();
    }
};

DESCRIBE(AnimatePickUpAction)
{
    Base<Ai::Node>();
}

DESCRIBE(AnimatePayAction)
{
    Base<Ai::Node>();
}

DESCRIBE(AnimateTryingAction)
{
    Base<Ai::Node>();
}
