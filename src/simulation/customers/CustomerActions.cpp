// The nodes of a shopper's mind. They are reached only through the trees' XML.

#include "characters/animation/AnimationModule.h"
#include "controller/GameController.h"
#include "data/user/UserFurniture.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Time.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "simulation/CharacterService.h"
#include "simulation/ai/MindNode.h"
#include "simulation/ai/SpotQueueNode.h"
#include "simulation/customers/CustomerAIModelComponent.h"
#include "world/furniture/FurnitureView.h"

using Ai::ActionResult;
using Ai::Mind;
using Vessa::VessaDebugTrace;
using Model = CustomerAIModelComponent;
using CustomerNode = MindNode<Model>;

namespace {

/// Metres a leaving shopper walks on along the promenade at most: to its end, past the boutique's corner.
constexpr float StreetWalk = 30;

Handle<GameController> Game()
{
    return GameController::Instance();
}

// A missing place gives the origin, so callers get a position even when the scene lacks that
// point.
Vector3 PositionOf(const Handle<Transform>& place)
{
    return place ? place->Position() : Vector3::Zero;
}

/// A shopper who no longer waits for help lets the next one ask.
void GiveUpAssist(CharacterAIModelComponent& model, bool enableVideoAd)
{
    // The shopper's own need is dropped before the controller is looked up, so it goes even when
    // there is no controller. The shared flags below are touched only when there is one.
    model.NeedAssist = false;
    const Handle<GameController> game = Game();
    if (!game)
        return;
    if (game->CharacterService)
        game->CharacterService->HasAssist = false;
    if (game->IsSpawningVideoAdCustomer) {
        // The flag that such a shopper is on its way is cleared on every give-up, but a new one is
        // allowed only when the caller passes true. Wait(false), for example, ends the spawning
        // without opening it again.
        game->IsSpawningVideoAdCustomer = false;
        if (enableVideoAd)
            game->CanSpawnVideoAdCustomer = true;
    }
}

}

// Writes the route's fixed points into the tree's memory and then spawns the model. It succeeds on
// each path, so the absence of interesting furniture does not stop the tree here.
class InitialiseCustomerAction : public CustomerNode {
    ActionResult Execute(Mind& mind) override
    {
        const Handle<GameController> game = Game();
        mind.Memory.Set("spawn_position", PositionOf(game->SpawnPoint));
        mind.Memory.Set("entrance_position", PositionOf(game->Entrance));
        // The exit is the same point as the entrance: a shopper goes out by the door it came in
        // by, and only then on to the street.
        mind.Memory.Set("exit_position", PositionOf(game->Entrance));
        // Beyond the door: where a leaving shopper walks on to before its figure goes back to the pool.
        const Vector3 street = PositionOf(game->Exit ? game->Exit : game->SpawnPoint);
        mind.Memory.Set("street_position", street);
        // And on along the promenade, away from where shoppers come from, while the camera still sees her there.
        const Vector3 along = (street - PositionOf(game->SpawnPoint)).WithY(0);
        // Worked through: a spawn point at (0,0,0) and an exit at (3,0,4) give a direction of
        // (0.6,0,0.8), so the end is (3,0,4) plus 30 times that, (21,0,28). Without an exit the
        // street is the spawn point itself, the difference is zero and has no direction, and
        // Vector3::Right stands in. Height is dropped first, so the walk stays level.
        mind.Memory.Set("street_end",
                        street + (along.SqrMagnitude() > 1e-6f ? along.Normalized() : Vector3::Right) * StreetWalk);
        _model->Spawn();
        if (_model->FindClosestInterestingFurniture(BodyPosition()))
            return ActionResult::Success;
        // With nothing of interest to be found, the need for help is given up at once, and another
        // video ad shopper may be spawned if this was one.
        if (_model->NeedAssist)
            GiveUpAssist(*_model, true);
        return ActionResult::Success;
    }
};

/// Chooses, each time it starts, the child named after the shopper's next behaviour, and runs it.
class SelectNextCustomerBehaviour : public CustomerNode {
    void Start(Mind& mind) override
    {
        Bind(mind);
        // Filled on the first start and kept after that. The names must stand in the order of the
        // Behaviour enum, because the enum's value is the index below: PAY is 2 and picks the
        // third entry. A new behaviour needs a name here at the same place.
        if (_children.empty())
            for (const char* name : {"EXAMINE", "TRY", "PAY", "VISIT", "EXIT"}) {
                // Children are matched by name, so their order in the tree's XML does not matter.
                const auto found = std::ranges::find(Children(), std::string(name), &Ai::Node::Name);
                if (found == Children().end())
                    throw StateError("SelectNextCustomerBehaviour has no child named {}", name);
                _children.push_back(*found);
            }
        // The behaviour is asked for once per start. Execute keeps running the same child even if
        // the model would by now answer otherwise.
        _current = _children.at(static_cast<size_t>(_model->GetBehaviour(BodyPosition())));
    }

    ActionResult Execute(Mind& mind) override { return _current->Run(mind); }

    std::vector<Ptr<Ai::Node>> _children;
    Ptr<Ai::Node> _current;
};

class WhileShouldPickUpAsset : public WhileNode<Model> {
    bool Holds(Mind&) override { return _model->ShouldPickUpInterestingAsset(); }
};

// The need for help alone keeps the loop going. ShouldContinueToVisit is asked only when there is
// no such need.
class WhileShouldVisit : public WhileNode<Model> {
    bool Holds(Mind&) override { return _model->NeedAssist || _model->ShouldContinueToVisit(BodyPosition()); }
};

class WhileTargetFurnitureNotEmpty : public WhileNode<Model> {
    bool Holds(Mind&) override { return !_model->IsTargetFurnitureEmpty(); }
};

/// Runs its children while the search for a free spot at the target goes on, and fails when it fails.
class IfTargetFurnitureQueueable : public CustomerNode {
    // Decides what can be known at once: with no target, or a full queue there, the failure is
    // stored for Execute to report. Otherwise it sets up a search that Execute moves on tick by
    // tick.
    void Start(Mind& mind) override
    {
        Bind(mind);
        // Drops the search of an earlier run, so that an early return below leaves none behind.
        _module = nullptr;
        const Handle<FurnitureView> view = _model->GetTargetFurniture();
        if (!view || _model->IsTargetFurnitureQueueFull()) {
            _spotResult = ActionResult::Failure;
            return;
        }
        _module = New<SpotModule>(BodyPosition(), _model->GetPotentialSpots(view), &PositionOfSpot);
        // The last check before a spot is accepted: its square must be empty at that moment, since
        // it may have been taken while the search ran. The grid is captured by itself, so the
        // check does not reach back into this node.
        _module->IsFinalValidSpot = [grid = _grid](const Handle<Transform>& spot) {
            return spot && grid->IsSquareEmpty(spot->Position());
        };
        _spotResult = ActionResult::Running;
    }

    ActionResult Execute(Mind& mind) override
    {
        // Once the search has succeeded, this step is skipped and the stored result stands.
        if (_spotResult == ActionResult::Running)
            if (const Ptr<SpotModule> module = _module)
                _spotResult = ToActionResult(module->Execute());
        if (_spotResult == ActionResult::Failure)
            return ActionResult::Failure;
        // Reached both while the search is running and after it has succeeded, so the children do
        // not wait for a spot. A search that fails later still fails the whole node on that tick,
        // before the children run.
        return RunChildrenInSequence(mind);
    }

    ActionResult _spotResult = ActionResult::Running;
    Ptr<SpotModule> _module;
};

class GetInterestingFurnitureAction : public CustomerNode {
    ActionResult Execute(Mind&) override
    {
        const Handle<FurnitureView> view = _model->FindClosestInterestingFurniture(BodyPosition());
        // Fails before the move target is touched, so an earlier target stays as it was.
        if (!view || !view->ArtModel()) {
            VessaDebugTrace::TaggedError("ai", "{0} failed to get interesting furniture!", _body->Name());
            return ActionResult::Failure;
        }
        _character->SetMoveTarget(view->ArtModel()->GetObject(), view->ArtModel());
        return ActionResult::Success;
    }
};

/// A shopper who needs help queues at its furniture and claims a spot there; any other is told to leave.
class GetNextFurnitureAction : public SpotQueueNode<Model> {
public:
    static constexpr float maxWaitAtEntranceTime = 30;

private:
    // Only a shopper who needs help joins the queue. The others leave the module null and are
    // handled in the first branch of Execute.
    void Start(Mind& mind) override
    {
        Bind(mind);
        _module = nullptr;
        if (!_model->NeedAssist)
            return;
        StartQueueing();
    }

    /// Running while the wait lasts; success once the shopper has given up.
    ActionResult Wait(bool enableVideoAd)
    {
        const float now = Time::SinceStart();
        // Zero means that no wait has begun. The same clock serves the time behind others and the
        // time spent searching for a spot: 20 in the queue leaves 10 for the search.
        if (_startWaitAtEntranceTime == 0) {
            _startWaitAtEntranceTime = now;
            return ActionResult::Running;
        }
        // The limit itself still counts as waiting: a wait begun at 100 is running at 130 and ends
        // on the first tick after it.
        if (now - _startWaitAtEntranceTime <= maxWaitAtEntranceTime)
            return ActionResult::Running;
        // Back to zero, so that the next wait starts its own clock.
        _startWaitAtEntranceTime = 0;
        GiveUpAssist(*_model, enableVideoAd);
        return ActionResult::Success;
    }

    ActionResult Execute(Mind&) override
    {
        // Without a need for help neither queue nor spot matters: the shopper is sent straight to
        // the next furniture, and is told to exit only when there is none.
        if (!_model->NeedAssist) {
            const Handle<FurnitureView> view = _model->FindNextFurnitureToVisit(BodyPosition());
            if (!view) {
                _model->ExitImmediately();
                return ActionResult::Failure;
            }
            _character->SetMoveTarget(view->ContentView->GetObject(), view->ContentView);
            return ActionResult::Success;
        }
        try {
            if (!_model->IsQueueing()) {
                VessaDebugTrace::TaggedError("ai", "Tryed to get furniture spot while not queueing?! Why??");
                return ActionResult::Failure;
            }
            // Only the head of the queue looks for a spot. One who gives up further back lets a
            // video ad shopper be spawned again, while the head of the queue, below, does not.
            if (!_model->IsFirstInQueue())
                return Wait(true);
            // The search is run until it succeeds and not again after that. A missing module
            // counts as a failure rather than as a wait.
            if (_pathfindingResult != ActionResult::Success) {
                const Ptr<SpotModule> module = _module;
                _pathfindingResult = module ? ToActionResult(module->Execute()) : ActionResult::Failure;
                // A walled-in piece: the branch that this fails gives up the need for help.
                if (_pathfindingResult == ActionResult::Failure)
                    return ActionResult::Failure;
                if (_pathfindingResult != ActionResult::Success)
                    return Wait(false);
            }
            if (_model->IsTargetFurnitureNull())
                return ActionResult::Failure;
        } catch (const std::exception& error) {
            // A target that goes in the middle of the queue leaves the square's request to decide the result.
            Log::Info("The target went in the middle of the queue: {}", FullText(error));
        }
        // Reached once the spot is found, or after an exception above. The answer then is the
        // state of the request for the square, which may still be running.
        return _gridQueueResult;
    }

    // Gives back the place in the queue that Start took.
    void Stop(Mind&) override { _model->StopQueueing(); }

    float _startWaitAtEntranceTime = 0;
};

/// Waits at the furniture with the bubble up until a member of staff has helped, or until it gives up.
class VisitNextFurnitureAction : public CustomerNode {
public:
    // The limit while nobody has yet taken up the request. Once WaitForAssist is set, the clock
    // starts again with the longer limit below.
    static constexpr float needAssistTimer = 18;
    static constexpr float waitAssistTimer = 60;

private:
    void Start(Mind& mind) override
    {
        Bind(mind);
        // The module is tied to one body and its Animator, so it is built again when this node
        // finds itself with another body.
        if (!_animation || _animatedBody != _body) {
            _animatedBody = _body;
            _animation = New<AnimationModule>(_character, _character->AnimationController(),
                                              _body->GetComponentInChildren<Animator>(true));
        }
        // Off for the length of the wait. Execute turns it on again when the pose is to come back.
        _animation->SetAutoActionToPose(false);
        if (!_model->NeedAssist)
            return;
        _model->RequestAssist = true;
        const Handle<GameController> game = Game();
        const float now = game->UserDataService->GameTime();
        // The outcome is written down as unsuccessful in advance, in the record for tasks or the
        // one for plain help, and stays so unless something else marks a success. The time is game
        // time, not the clock that the waits below use.
        if (_model->AssistTask) {
            game->CharacterService->LastAssistTaskSuccessful = false;
            game->CharacterService->LastAssistTaskTime = now;
        } else {
            game->CharacterService->LastAssistSuccessful = false;
            game->CharacterService->LastAssistTime = now;
        }
        // A return noted before this visit must not be counted as time away from it.
        _model->OnNormalEnterAgain = false;
        _animation->AnimateAndWait("ShopperWaiting");
        // Arms the steps that WaitForHelp takes once per wait. The clock itself starts on its
        // first tick, not here.
        _firstNeedAssist = _firstWaitAssist = _firstOnNormalLeave = true;
        _resetAutoToPose = _readyToEnd = false;
    }

    bool IsIdle() const
    {
        return !_animation->IsDoingAction() && _animation->GetAnimationQueueCount() == 0 &&
               !_animation->IsCurrentTaskExist();
    }

    /// Running while the shopper waits; nothing when the wait is over.
    std::optional<ActionResult> WaitForHelp()
    {
        const float now = Time::SinceStart();
        const Handle<GameController> game = Game();
        // The short wait starts here, with no time away counted yet.
        if (_firstNeedAssist) {
            _startNeedAssistTimer = now;
            _timeStoped = 0;
            _firstNeedAssist = false;
            _firstWaitAssist = _firstResetAutoToPose = true;
        }
        // Back again: the time since OnDisableTime replaces the time away, so both must come from
        // the same clock. Disabled at 50 and back at 70 gives 20, which stretches the limit of 18
        // to 38. The next leave is armed to note its own start.
        if (_model->OnNormalEnterAgain) {
            _model->OnNormalEnterAgain = false;
            _firstOnNormalLeave = true;
            if (_model->OnDisableTime > 0) {
                _timeStoped = now - _model->OnDisableTime;
                _model->OnDisableTime = 0;
            }
        }
        // While the player is away the time away grows with the clock, which freezes the wait.
        // Begun at 100 and left at 110, it stands at 10 of 18 however late it gets.
        if (_model->OnNormalLeave) {
            if (_firstOnNormalLeave) {
                _startStopTimer = now;
                _firstOnNormalLeave = false;
            }
            _timeStoped = now - _startStopTimer;
        }
        // Help has been promised: the clock starts again from zero, once, and the earlier time
        // away no longer counts.
        if (_model->WaitForAssist && _firstWaitAssist) {
            _firstWaitAssist = false;
            _startWaitAssistTimer = now;
            _timeStoped = 0;
            _firstResetAutoToPose = true;
        }
        // Read before the Sync step clears the flag, so this tick still goes by the old value.
        const bool checkIcon = game && game->CharacterService->CheckIconEnabled;
        if (checkIcon && IsIdle())
            _animation->AnimateAndWait("ShopperWaiting");
        // The help is done. The waiting animation is dropped before the goodbye is queued, and
        // clearing WaitForAssist lets _readyToEnd end the wait below. Sync is cleared so that the
        // goodbye is queued only once.
        if (_model->Sync) {
            _model->WaitForAssist = false;
            _animation->DisposeAnimation();
            _animation->AnimateAndWait("ShopperDiscussThenBye");
            _model->Sync = false;
            if (game)
                game->CharacterService->CheckIconEnabled = false;
            _resetAutoToPose = _readyToEnd = true;
        }
        float start = 0, limit = 0;
        if (_model->WaitForAssist) {
            start = _startWaitAssistTimer;
            limit = waitAssistTimer;
        } else if (_readyToEnd || checkIcon) {
            // No time limit applies here: Execute goes on to play what is queued and finishes when
            // that is done.
            return std::nullopt;
        } else {
            start = _startNeedAssistTimer;
            limit = needAssistTimer;
        }
        // Time away is added to the limit: a start at 100 with 5 away ends at 123, not 118.
        if (now - start < limit + _timeStoped) {
            if (!_animation->IsDoingAction() && _animation->GetAnimationQueueCount() == 0) {
                _animation->AnimateAndWait("ShopperWaiting");
                return ActionResult::Running;
            }
            // The wait is not over here. An animation is under way, and returning nothing lets
            // Execute reach PlayAnimation, which moves it on.
            return std::nullopt;
        }
        // Time is up. The return to the pose is asked for once, and Execute then lets the last
        // animation run out before the visit ends.
        if (_firstResetAutoToPose) {
            _resetAutoToPose = true;
            _firstResetAutoToPose = false;
        }
        return std::nullopt;
    }

    ActionResult Execute(Mind&) override
    {
        // The goodbye too takes in the stays away from the boutique, so that none is left over for the next wait.
        if (_model->NeedAssist)
            if (const std::optional<ActionResult> waiting = WaitForHelp())
                return *waiting;
        // A shopper without a need for help comes through here on each tick, and one who waited
        // only when the reset was asked for.
        if (_resetAutoToPose || !_model->NeedAssist) {
            _animation->SetAutoActionToPose(true);
            _animation->PlayPose();
            _resetAutoToPose = false;
        }
        if (_animation->PlayAnimation() == VessaAiTaskStatus::Running)
            return ActionResult::Running;
        // The visit ends the need for help, whether help came or time ran out. The node fails if
        // the furniture was not on the list to visit.
        return Succeeded(_model->VisitFurniture());
    }

    void Stop(Mind&) override
    {
        // A wait that the tree leaves before its end keeps the need for help: the branch after it gives it up.
        if (_animation)
            _animation->DisposeAnimation();
    }

    Ptr<AnimationModule> _animation;
    // The body that _animation was built for, compared in Start.
    Handle<SceneObject> _animatedBody;
    bool _firstNeedAssist = false, _firstWaitAssist = false, _firstOnNormalLeave = false;
    bool _firstResetAutoToPose = false, _resetAutoToPose = false, _readyToEnd = false;
    // All are readings of Time::SinceStart except _timeStoped, which is a length of time added to
    // the limit.
    float _startNeedAssistTimer = 0, _startWaitAssistTimer = 0, _startStopTimer = 0, _timeStoped = 0;
};

class MarkTargetFurnitureUninterestingAction : public CustomerNode {
    ActionResult Execute(Mind&) override
    {
        _model->MarkTargetFurnitureUninteresting();
        return ActionResult::Success;
    }
};

class PickUpInterestingAsset : public CustomerNode {
    ActionResult Execute(Mind&) override
    {
        _model->PickUpInterestingAsset();
        return ActionResult::Success;
    }
};

// Finding no fitting room is an ordinary failure here and is not logged, unlike in
// GetFittingRoomAction. The target is the art model rather than the content view.
class GetRandomFittingRoomAction : public CustomerNode {
    ActionResult Execute(Mind&) override
    {
        const Handle<FurnitureView> view = _model->FindTryingFurniture();
        if (!view || !view->ArtModel())
            return ActionResult::Failure;
        _character->SetMoveTarget(view->ArtModel()->GetObject(), view->ArtModel());
        return ActionResult::Success;
    }
};

class GetFittingRoomAction : public CustomerNode {
    ActionResult Execute(Mind&) override
    {
        const Handle<FurnitureView> view = _model->FindTryingFurniture();
        if (!view || !view->ContentView) {
            VessaDebugTrace::TaggedError("ai", "Could not find trying furniture! Should not reach this point.");
            return ActionResult::Failure;
        }
        _character->SetMoveTarget(view->ContentView->GetObject(), view->ContentView);
        return ActionResult::Success;
    }
};

class TryOnAssetAction : public CustomerNode {
    ActionResult Execute(Mind&) override
    {
        _model->TryOnCarriedAsset();
        // Asked after the trying on, since that may change the answer. The figure's hands are
        // emptied only if the shopper leaves or looks further; otherwise it keeps what it shows.
        // The model's own carried product is not touched here.
        if (_model->ShouldExit() || _model->ShouldContinueToVisit(BodyPosition())) {
            _character->ClearAllPropsAndBakedProducts();
            _character->ClearHoldingAnimations();
        }
        return ActionResult::Success;
    }
};

class ClearCarriedAssetAction : public CustomerNode {
    ActionResult Execute(Mind&) override
    {
        _character->ClearAllPropsAndBakedProducts();
        // Clears the model's side along with the figure's, and asks for the product to go back to
        // the rack.
        _model->ClearCarriedAsset(true);
        _character->ClearHoldingAnimations();
        return ActionResult::Success;
    }
};

// Turns the search's answer into success or failure. It sets no move target itself.
class GetRandomCashRegisterAction : public CustomerNode {
    ActionResult Execute(Mind&) override { return Succeeded(static_cast<bool>(_model->FindRandomCashRegister())); }
};

class RequestStaffAtRegisterAction : public CustomerNode {
    ActionResult Execute(Mind&) override
    {
        _model->RequestStaffAtTargetRegister();
        return ActionResult::Success;
    }
};

// Holds the shopper at the register until the flag is set from elsewhere. There is no time limit
// in this node.
class CheckStaffAtRegisterAction : public CustomerNode {
    ActionResult Execute(Mind&) override
    {
        return _model->HasBeenServedAtRegister ? ActionResult::Success : ActionResult::Running;
    }
};

/// Pays once the save and the preferences would take the sale at once: while the disk has not yet taken the last
/// commit of either, the shopper waits at the till a frame more, and the frame goes on.
class PayForAssetsAction : public CustomerNode {
    ActionResult Execute(Mind&) override
    {
        if (!_model->Player().WritesWithoutWaiting())
            return ActionResult::Running;
        _model->PayForAssets();
        return ActionResult::Success;
    }
};

// Drops the cart's entries only. A product still in the shopper's hands stays there.
class EmptyShoppingCartAction : public CustomerNode {
    ActionResult Execute(Mind&) override
    {
        _model->EmptyShoppingCart();
        return ActionResult::Success;
    }
};

// Succeeds whether or not the shopper was in a queue, so a branch can use it without asking first.
class LeaveQueueAction : public CustomerNode {
    ActionResult Execute(Mind&) override
    {
        if (_model->IsQueueing())
            _model->StopQueueing();
        return ActionResult::Success;
    }
};

/// Gives up the need for help, whatever the branch that ends with it.
class ClearNeedAssistAction : public CustomerNode {
    ActionResult Execute(Mind&) override
    {
        // Both flags are checked because GiveUpAssist clears NeedAssist but leaves RequestAssist
        // as it was. Whether the furniture was on the list is ignored, so this cannot fail the
        // branch.
        if (_model->NeedAssist || _model->RequestAssist)
            _model->VisitFurniture();
        return ActionResult::Success;
    }
};

// The trees' XML reaches the nodes through these descriptions, and each node class above has its
// own.
DESCRIBE(InitialiseCustomerAction)
{
    // The base named is Ai::Node, not the template in between, here and in the blocks that follow.
    Base<Ai::Node>();
}

DESCRIBE(SelectNextCustomerBehaviour)
{
    Base<Ai::Node>();
}

DESCRIBE(WhileShouldPickUpAsset)
{
    Base<Ai::Node>();
}

DESCRIBE(WhileShouldVisit)
{
    Base<Ai::Node>();
}

DESCRIBE(WhileTargetFurnitureNotEmpty)
{
    Base<Ai::Node>();
}

DESCRIBE(IfTargetFurnitureQueueable)
{
    Base<Ai::Node>();
}

DESCRIBE(GetInterestingFurnitureAction)
{
    Base<Ai::Node>();
}

DESCRIBE(GetNextFurnitureAction)
{
    Base<Ai::Node>();
}

DESCRIBE(VisitNextFurnitureAction)
{
    Base<Ai::Node>();
}

DESCRIBE(MarkTargetFurnitureUninterestingAction)
{
    Base<Ai::Node>();
}

DESCRIBE(PickUpInterestingAsset)
{
    Base<Ai::Node>();
}

DESCRIBE(GetRandomFittingRoomAction)
{
    Base<Ai::Node>();
}

DESCRIBE(GetFittingRoomAction)
{
    Base<Ai::Node>();
}

DESCRIBE(TryOnAssetAction)
{
    Base<Ai::Node>();
}

DESCRIBE(ClearCarriedAssetAction)
{
    Base<Ai::Node>();
}

DESCRIBE(GetRandomCashRegisterAction)
{
    Base<Ai::Node>();
}

DESCRIBE(RequestStaffAtRegisterAction)
{
    Base<Ai::Node>();
}

DESCRIBE(CheckStaffAtRegisterAction)
{
    Base<Ai::Node>();
}

DESCRIBE(PayForAssetsAction)
{
    Base<Ai::Node>();
}

DESCRIBE(EmptyShoppingCartAction)
{
    Base<Ai::Node>();
}

DESCRIBE(LeaveQueueAction)
{
    Base<Ai::Node>();
}

DESCRIBE(ClearNeedAssistAction)
{
    Base<Ai::Node>();
}
