// The nodes that the minds of shoppers and staff share: finding, claiming and freeing places at furniture, a random
// walk, and leaving the boutique. They are reached only through the trees' XML.

#include "controller/GameController.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"
#include "simulation/CharacterService.h"
#include "simulation/ai/MindNode.h"
#include "simulation/ai/SpotQueueNode.h"
#include "world/furniture/FurnitureView.h"

using Ai::ActionResult;
using Ai::Mind;

namespace {

float ParseInterval(const std::string& text)
{
    try {
        size_t used = 0;
        const float seconds = std::stof(text, &used);
        if (used == text.size() && seconds > 0)
            return seconds;
    } catch (const std::exception& error) {
        // Not a number: the error below says what the tree must give.
        Log::Info("PathfindingInterval is no number: {}", FullText(error));
    }
    throw ArgumentError("PathfindingInterval must be a float value.");
}

}

/// Succeeds when a reachable spot of the target stands on a square nobody queues for. It claims nothing.
class CheckFurnitureSpotAvailableAction : public MindNode<> {
    void Start(Mind& mind) override
    {
        Bind(mind);
        _module = nullptr;
        try {
            _module = New<SpotModule>(BodyPosition(), _model->GetPotentialSpots(_model->GetTargetFurniture()),
                                      &PositionOfSpot);
            _module->IsFinalValidSpot = [grid = _grid](const Handle<Transform>& spot) {
                return spot && grid->IsSquareEmpty(spot->Position());
            };
        } catch (const std::exception& error) {
            // A target that has gone, or has no spots, fails the check: Execute fails without a module.
            Log::Info("The target's spots cannot be checked, so the check fails: {}", FullText(error));
            _module = nullptr;
        }
    }

    ActionResult Execute(Mind&) override
    {
        if (!_module)
            return ActionResult::Failure;
        const Ptr<SpotModule> module = _module;
        return ToActionResult(module->Execute());
    }

    Ptr<SpotModule> _module;
};

/// Succeeds when any spot of the target can be reached.
class TryGetFurnitureSpotAction : public MindNode<> {
    void Start(Mind& mind) override
    {
        Bind(mind);
        _module =
            New<SpotModule>(BodyPosition(), _model->GetPotentialSpots(_model->GetTargetFurniture()), &PositionOfSpot);
    }

    ActionResult Execute(Mind&) override
    {
        const Ptr<SpotModule> module = _module;
        return ToActionResult(module->Execute());
    }

    Ptr<SpotModule> _module;
};

/// Walks to a reachable spot of the target, facing the piece.
class GetTargetFurnitureSpot : public MindNode<> {
    void Start(Mind& mind) override
    {
        Bind(mind);
        const Handle<FurnitureView> view = _model->GetTargetFurniture();
        _module = New<SpotModule>(BodyPosition(), _model->GetPotentialSpots(view), &PositionOfSpot);
        _module->OnSuccess = [character = _character, view](const Handle<Transform>& spot) {
            character->SetMoveTarget(spot->GetObject(), view ? view->ContentView : nullptr);
        };
    }

    ActionResult Execute(Mind&) override
    {
        const Ptr<SpotModule> module = _module;
        return ToActionResult(module->Execute());
    }

    Ptr<SpotModule> _module;
};

/// Succeeds while the target piece is clean. A dirty piece holds the one first in its queue until it is cleaned, and
/// the tree sends her to wait on a square beside it rather than where she stood when she chose it.
class CheckTargetFurnitureCleanAction : public MindNode<> {
    void Start(Mind& mind) override { Bind(mind); }

    ActionResult Execute(Mind&) override
    {
        return _model->TargetFurniture() && !_model->IsTargetFurnitureDirty() ? ActionResult::Success
                                                                              : ActionResult::Failure;
    }
};

/// Takes a free square next to a spot of the target, to wait there; the walk starts when the square is granted.
class GetTargetFurnitureWaitingSpot : public MindNode<> {
    void Start(Mind& mind) override
    {
        Bind(mind);
        const Handle<FurnitureView> view = _model->GetTargetFurniture();
        _module = New<PositionModule>(BodyPosition(), _model->GetPotentialWaitingSpots(view),
                                      [](const Vector3& place) { return place; });
        _module->IsFinalValidSpot = [grid = _grid](const Vector3& place) {
            return grid->IsSquareEmpty(place) && !grid->IsLockedForWaiting(place);
        };
        _module->OnSuccess = [character = _character, grid = _grid, model = _model, view](const Vector3& place) {
            grid->RequestSquare(place, model ? model->GetQueuePriority() : 0, [character, view, place] {
                // The piece went while its spots were searched or the square was awaited, so there is nowhere to
                // walk; the next node finds the target gone.
                if (!view) {
                    Log::Info("There is nowhere to walk, for the piece has gone");
                    return;
                }
                try {
                    character->SetMoveTarget(place, view->ArtModel());
                } catch (const std::exception& error) {
                    Log::Info("There is nowhere to walk, for the piece has gone: {}", FullText(error));
                }
            });
        };
    }

    ActionResult Execute(Mind&) override
    {
        const Ptr<PositionModule> module = _module;
        return ToActionResult(module->Execute());
    }

    Ptr<PositionModule> _module;
};

/// Queues for the target and then claims one of its spots, once first in the queue and the piece is clean.
class QueueGetFurnitureSpotAction : public SpotQueueNode<> {
    void Start(Mind& mind) override
    {
        Bind(mind);
        StartQueueing();
    }

    ActionResult Execute(Mind&) override
    {
        if (!_model->IsQueueing()) {
            Vessa::VessaDebugTrace::TaggedError("ai", "Tryed to get furniture spot while not queueing?! Why??");
            return ActionResult::Failure;
        }
        try {
            if (!_model->IsFirstInQueue())
                return ActionResult::Running;
            if (_pathfindingResult != ActionResult::Success) {
                const Ptr<SpotModule> module = _module;
                _pathfindingResult = ToActionResult(module->Execute());
                if (_pathfindingResult == ActionResult::Failure)
                    return ActionResult::Failure;
                if (_pathfindingResult != ActionResult::Success)
                    return ActionResult::Running;
            }
            if (_model->IsTargetFurnitureNull())
                return ActionResult::Failure;
            if (_model->IsTargetFurnitureDirty())
                return ActionResult::Running;
        } catch (const std::exception& error) {
            // A target that goes in the middle of the queue leaves the square's request to decide the result.
            Log::Info("The target went in the middle of the queue: {}", FullText(error));
        }
        return _gridQueueResult;
    }

    void Stop(Mind&) override { _model->StopQueueing(); }
};

/// Picks a free square that can be reached, and walks there.
class GetRandomLocationAction : public MindNode<> {
    void Start(Mind& mind) override
    {
        Bind(mind);
        _targetLocation = _grid->GetRandomFreePosition();
        _module = New<PositionModule>(BodyPosition(), std::vector{_targetLocation},
                                      [](const Vector3& place) { return place; });
        _module->OnSuccess = [character = _character](const Vector3& place) { character->SetMoveTarget(place); };
    }

    ActionResult Execute(Mind&) override
    {
        const Ptr<PositionModule> module = _module;
        return ToActionResult(module->Execute());
    }

    Ptr<PositionModule> _module;
    Vector3 _targetLocation;
};

/// Gives back the waiting lock and the square, whichever the character holds.
class DeoccupySquare : public MindNode<> {
    ActionResult Execute(Mind&) override
    {
        _grid->Deoccupy();
        return ActionResult::Success;
    }
};

class UnequipAllAssetAnimationsAction : public MindNode<> {
    void Start(Mind& mind) override
    {
        Bind(mind);
        _character->ClearAllPropsAndBakedProducts();
        _character->ClearHoldingAnimations();
    }

    ActionResult Execute(Mind&) override { return ActionResult::Success; }
};

/// Takes the shopper out of the boutique. Its mind and figure go at the end of the frame, not in this tick. The square
/// and its lock are given back before, by `DeoccupySquare`.
class DespawnAction : public MindNode<> {
    void Start(Mind& mind) override
    {
        Bind(mind);
        _character->ClearAllPropsAndBakedProducts();
        _character->ClearHoldingAnimations();
        const auto character = _model->GetCharacter();
        _model->Despawn();
        if (const Handle<GameController> game = GameController::Instance(); game && character)
            game->CharacterService->RemoveCustomer(character);
        mind.Memory.Clear();
    }

    ActionResult Execute(Mind&) override { return ActionResult::Success; }
};

/// Succeeds once the body, head to feet, is out of the main camera's view, or at once where no camera shows the
/// boutique: a leaving shopper walks on until then, so that nobody vanishes before the player's eyes.
class WaitOutOfView : public MindNode<> {
    /// Metres from the feet to above the head, and to either side of them.
    static constexpr float Height = 1.9f;
    static constexpr float Side = 0.4f;
    /// Of the view's width and height, how far beyond its edges a point still counts as seen.
    static constexpr float Margin = 0.02f;

    ActionResult Execute(Mind&) override
    {
        const Handle<Camera> camera = Camera::Main();
        if (!camera || !camera->IsActiveAndEnabled())
            return ActionResult::Success;
        const Vector3 feet = BodyPosition(), side = camera->GetTransform()->Right().WithY(0).Normalized() * Side;
        for (const Vector3 point :
             {feet - side, feet + side, feet + Vector3::Up * Height - side, feet + Vector3::Up * Height + side}) {
            const Vector3 seen = camera->WorldToViewportPoint(point);
            if (seen.Z > 0 && seen.X > -Margin && seen.X < 1 + Margin && seen.Y > -Margin && seen.Y < 1 + Margin)
                return ActionResult::Running;
        }
        return ActionResult::Success;
    }
};

class WhileTargetFurnitureNotHasAttachment : public WhileNode<> {
    bool Holds(Mind&) override { return !_model->IsTargetFurnitureHasAttachment(); }
};

/// Runs its children while a spot of the target stays reachable, searching again `PathfindingInterval` seconds after
/// each search that succeeded.
class WhileTargetFurnitureReachable : public WhileSpotReachable {
public:
    std::string PathfindingInterval = "1";

private:
    void Start(Mind& mind) override
    {
        Bind(mind);
        Restart(ParseInterval(PathfindingInterval));
    }

    Ptr<SpotModule> NewSearch() override
    {
        const Handle<FurnitureView> view = _model->GetTargetFurniture();
        return view ? New<SpotModule>(BodyPosition(), _model->GetPotentialSpots(view), &PositionOfSpot) : nullptr;
    }

    bool FailsNow() override { return !_model->GetTargetFurniture(); }
};

/// Runs its children in order, and fails once `TimeOut` seconds of the character's game time have passed since the tree
/// started it, before running any child, even one that was running. It shares the character's one timer.
class SequencerWithTimeout : public MindNode<> {
public:
    std::string TimeOut;

private:
    void Start(Mind& mind) override
    {
        Bind(mind);
        _model->Timer().Start(ParseFloat(TimeOut));
    }

    ActionResult Execute(Mind& mind) override
    {
        if (_model->Timer().HasElapsed())
            return ActionResult::Failure;
        return RunChildrenInSequence(mind);
    }
};

DESCRIBE(CheckFurnitureSpotAvailableAction)
{
    Base<Ai::Node>();
}

DESCRIBE(TryGetFurnitureSpotAction)
{
    Base<Ai::Node>();
}

DESCRIBE(GetTargetFurnitureSpot)
{
    Base<Ai::Node>();
}

DESCRIBE(GetTargetFurnitureWaitingSpot)
{
    Base<Ai::Node>();
}

DESCRIBE(QueueGetFurnitureSpotAction)
{
    Base<Ai::Node>();
}

DESCRIBE(GetRandomLocationAction)
{
    Base<Ai::Node>();
}

DESCRIBE(CheckTargetFurnitureCleanAction)
{
    Base<Ai::Node>();
}

DESCRIBE(DeoccupySquare)
{
    Base<Ai::Node>();
}

DESCRIBE(UnequipAllAssetAnimationsAction)
{
    Base<Ai::Node>();
}

DESCRIBE(DespawnAction)
{
    Base<Ai::Node>();
}

DESCRIBE(WaitOutOfView)
{
    Base<Ai::Node>();
}

DESCRIBE(WhileTargetFurnitureNotHasAttachment)
{
    Base<Ai::Node>();
}

DESCRIBE(WhileTargetFurnitureReachable)
{
    Base<Ai::Node>();
    FIELDS(PathfindingInterval);
}

DESCRIBE(SequencerWithTimeout)
{
    Base<Ai::Node>();
    FIELDS(TimeOut);
}
