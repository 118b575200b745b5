// The nodes of a member of staff's mind. They are reached only through the trees' XML.

#include "characters/animation/AnimationModule.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureType.h"
#include "data/user/UserFurniture.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Time.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "simulation/CharacterService.h"
#include "simulation/ai/MindNode.h"
#include "simulation/staff/StaffAIModelComponent.h"
#include "simulation/views/CharacterView.h"
#include "world/furniture/FurnitureView.h"

using Ai::ActionResult;
using Ai::Mind;
using Model = StaffAIModelComponent;
using StaffNode = MindNode<Model>;

namespace {

// Accepts the text only if the whole of it is a number: "1.5" gives 1.5, but for "1.5s" stof reads
// three of four characters and the text is refused. Text that stof cannot read, or whose number is
// out of range, ends in the same ArgumentError.
float ParseSeconds(const std::string& text, const char* message)
{
    try {
        size_t used = 0;
        const float seconds = std::stof(text, &used);
        if (used == text.size())
            return seconds;
    } catch (const std::exception& error) {
        // Not a number: the error below says what the tree must give.
        Log::Info("A staff setting is no number: {}", FullText(error));
    }
    throw ArgumentError("{}", message);
}

}

// Succeeds at once without touching the model.
class InitialiseStaffAction : public StaffNode {
    ActionResult Execute(Mind&) override { return ActionResult::Success; }
};

// Runs the child that matches the model's behaviour. The choice is made in Start alone, so a
// change of behaviour while the child runs takes effect only when this node starts again.
class SelectNextStaffBehaviour : public StaffNode {
    void Start(Mind& mind) override
    {
        Bind(mind);
        // Children are found by name on the first start and then kept, so their order in the XML
        // does not matter. The order of the names here does: it follows the enum Behaviour, with
        // HANDLE at 0, REGISTER at 1 and IDLE at 2.
        if (_children.empty())
            for (const char* name : {"HANDLE", "REGISTER", "IDLE"}) {
                const auto found = std::ranges::find(Children(), std::string(name), &Ai::Node::Name);
                if (found == Children().end())
                    throw StateError("SelectNextStaffBehaviour has no child named {}", name);
                _children.push_back(*found);
            }
        _current = _children.at(static_cast<size_t>(_model->GetBehaviour()));
    }

    ActionResult Execute(Mind& mind) override { return _current->Run(mind); }

    std::vector<Ptr<Ai::Node>> _children;
    Ptr<Ai::Node> _current;
};

// Also stops holding when there is a shopper to handle, not just a piece of furniture.
class WhileNoFurnitureToHandle : public WhileNode<Model> {
    bool Holds(Mind&) override { return _model->AvailableForBoth(); }
};

class GetFurnitureToHandleAction : public StaffNode {
    ActionResult Execute(Mind&) override
    {
        // A shopper task ends here without setting a move target; it succeeds if the model has a
        // shopper.
        if (_model->IsShopperTask())
            return Succeeded(static_cast<bool>(_model->FindCharacterToHandle()));
        if (!_model->FindFurnitureToHandle())
            return ActionResult::Failure;
        // Read after FindFurnitureToHandle, which sets this target. A piece without a content view
        // still succeeds, only without a move target.
        const Handle<FurnitureView> view = _model->GetTargetFurniture();
        if (view && view->ContentView)
            _character->SetMoveTarget(view->ContentView->GetObject(), view->ContentView);
        return ActionResult::Success;
    }
};

/// Spots of the target: a shopper's, or a piece's.
Model::Spots TargetSpots(Model& model)
{
    // A shopper with a view offers that view's potential spots. One without a view offers its own
    // transform as the only spot, and one that has gone offers none.
    if (model.IsShopperTask()) {
        if (const Handle<CharacterView> view = model.GetTargetCharacter())
            return model.GetPotentialSpotsForCharacter(view);
        const auto shopper = model.TargetCharacter();
        return shopper && shopper->GetTransform() ? Model::Spots{shopper->GetTransform()} : Model::Spots{};
    }
    return model.GetPotentialSpots(model.GetTargetFurniture());
}

/// Queues at the target, and walks to its nearest reachable spot once first.
class QueueGetClosestFurnitureSpotAction : public StaffNode {
    void Start(Mind& mind) override
    {
        Bind(mind);
        // The search is prepared here but first runs in Execute, once the staff member heads the
        // queue.
        _module = New<SpotModule>(BodyPosition(), TargetSpots(*_model), &PositionOfSpot);
        _module->IsFinalValidSpot = [](const Handle<Transform>& spot) { return static_cast<bool>(spot); };
        // Measures from where the body stands when the choice is made, not from where it stood at
        // the start. The list must not be empty, since the result of min_element is dereferenced.
        _module->GetFinalSpot = [body = _body](const std::vector<Handle<Transform>>& spots) {
            const Vector3 from = body->GetTransform()->Position();
            return *std::ranges::min_element(
                spots, {}, [from](const Handle<Transform>& spot) { return (spot->Position() - from).Magnitude(); });
        };
        _module->OnSuccess = [character = _character](const Handle<Transform>& spot) {
            character->SetMoveTarget(spot->GetObject(), spot);
        };
        // Joining the queue here is paired with leaving it in Stop.
        if (_model->IsShopperTask())
            _model->QueueForCharacter();
        else
            _model->QueueForFurniture();
    }

    ActionResult Execute(Mind&) override
    {
        if (!_model->IsQueueing())
            return ActionResult::Failure;
        // Waiting behind others is no failure: the node keeps running, and the exchange keeps the
        // message from being logged on every tick.
        if (!_model->IsFirstInQueue()) {
            if (!std::exchange(_toldQueued, true))
                Log::Info("Staff: queues behind others for {}", _model->HandleActionType);
            return ActionResult::Running;
        }
        const Ptr<SpotModule> module = _module;
        return ToActionResult(module->Execute());
    }

    // Gives up the place in the queue however the node ends, so that those behind can move up.
    void Stop(Mind&) override { _model->StopQueueing(); }

    Ptr<SpotModule> _module;
    bool _toldQueued = false;
};

/// Runs its children while the target can be reached, and no longer than `Timeout` seconds of game time.
class WhileTargetFurnitureReachableWithTimeout : public WhileSpotReachable {
public:
    std::string PathfindingInterval = "1";
    std::string Timeout;

private:
    bool IsShopperTask() const
    {
        // The inherited _model is not typed as a staff model, hence the cast. If the cast fails,
        // the target is taken to be a piece of furniture.
        const auto staff = _model.As<Model>();
        return staff && staff->IsShopperTask();
    }

    bool TargetGone() const
    {
        // A shopper counts as gone when its scene object is gone, even if the character itself is
        // still held.
        return IsShopperTask() ? !_model->TargetCharacter() || !_model->TargetCharacter()->GetObject()
                               : !_model->GetTargetFurniture();
    }

    Model::Spots Spots() const
    {
        if (const auto staff = _model.As<Model>())
            return TargetSpots(*staff);
        return _model->GetPotentialSpots(_model->GetTargetFurniture());
    }

    void Start(Mind& mind) override
    {
        Bind(mind);
        const float interval = ParseSeconds(PathfindingInterval, "PathfindingInterval must be a float value.");
        // The text "0" parses but is refused here like a negative number, since the interval
        // between searches must be positive.
        if (interval <= 0)
            throw ArgumentError("PathfindingInterval must be a float value.");
        Restart(interval);
        // An empty Timeout becomes the largest float, in effect no limit, while "30" allows 30
        // seconds. The timer belongs to the model, so another user of it would restart this
        // countdown.
        _model->Timer().Start(Timeout.empty() ? std::numeric_limits<float>::max()
                                              : ParseSeconds(Timeout, "Timeout must be a float value."));
    }

    Ptr<SpotModule> NewSearch() override
    {
        // Every new search reads the body's position and the target's spots afresh, so it follows
        // a shopper that has moved. A target that has gone gives no search at all.
        return TargetGone() ? nullptr : New<SpotModule>(BodyPosition(), Spots(), &PositionOfSpot);
    }

    // Time is checked before the target, so when both have run out the log names the timeout.
    bool FailsNow() override
    {
        if (_model->Timer().HasElapsed()) {
            Log::Info("Staff: timed out on the way");
            return true;
        }
        if (TargetGone()) {
            Log::Info("Staff: the target has gone on the way");
            return true;
        }
        return false;
    }
};

// Succeeds even if the model had nothing to handle; in that case the model only logs an error.
class HandleFurnitureAction : public StaffNode {
    ActionResult Execute(Mind&) override
    {
        if (_model->IsShopperTask())
            _model->HandleCharacter();
        else
            _model->HandleFurniture();
        return ActionResult::Success;
    }
};

class AnimateHandleAction : public StaffNode {
    void Start(Mind& mind) override
    {
        Bind(mind);
        // The animation module is built around one body, so it is reused between tasks and rebuilt
        // once the character has a different body.
        if (!_animation || _animatedBody != _body) {
            _animatedBody = _body;
            _animation = New<AnimationModule>(_character, _character->AnimationController(),
                                              _body->GetComponentInChildren<Animator>(true));
        }
        // The cases only line up steps, which Execute then plays. A prop must be unequipped under
        // the same name it was equipped with.
        switch (_model->HandleActionType) {
        case HandleActionType::Stock: {
            const auto& furniture = _model->FurnitureToHandle;
            // The stock sound depends on the type of the piece. If the piece or its type is not
            // found, the sound is left out and the animation still plays.
            if (furniture && furniture->Furniture)
                if (const auto type = _model->Player().GetFurnitureType(furniture->Furniture->FurnitureTypeId))
                    _animation->PlaySound(type->StockSound);
            _animation->AnimateAndEquipPropsAndWait("Stock", "BigBox1_L01");
            _animation->UnequipProps("BigBox1_L01");
            _animation->AddInterval(0.5f);
            break;
        }
        case HandleActionType::CleanUp:
            _animation->PlaySound("CleanUp");
            _animation->AnimateAndEquipPropsAndWait("CleanUp", "CleanStick_L01");
            _animation->UnequipProps("CleanStick_L01");
            _animation->AddInterval(0.3f);
            break;
        // Working the register adds no steps of its own.
        case HandleActionType::WorkRegister: break;
        case HandleActionType::ReceiveMoney:
            _animation->AnimateAndWait("ThankYou");
            _animation->AddInterval(0.5f);
            break;
        case HandleActionType::Assist: _animation->AnimateAndWait("StaffDiscussThenBye"); break;
        // Looks and sounds like CleanUp but ends without the pause of 0.3 seconds.
        case HandleActionType::Advice:
            _animation->PlaySound("CleanUp");
            _animation->AnimateAndEquipPropsAndWait("CleanUp", "CleanStick_L01");
            _animation->UnequipProps("CleanStick_L01");
            break;
        // This also catches Unknown, the model's initial value, so the node must not start before
        // a task has set the type.
        default:
            throw CharacterAIException("GetHandleAnimation",
                                       fmt::format("Unrecognised HandleActionType: {}", _model->HandleActionType));
        }
    }

    ActionResult Execute(Mind&) override
    {
        // Any status other than Running counts as success, so an animation that does not play
        // cannot fail the task.
        return _animation->PlayAnimation() == VessaAiTaskStatus::Running ? ActionResult::Running
                                                                         : ActionResult::Success;
    }

    void Stop(Mind&) override
    {
        // The node may be stopped between equipping a prop and putting it away, so the hands are
        // emptied here in any case.
        _character->ClearAllPropsAndBakedProducts();
        if (_animation)
            _animation->DisposeAnimation();
    }

    Ptr<AnimationModule> _animation;
    Handle<SceneObject> _animatedBody;
};

class HandleSuccessAction : public StaffNode {
    ActionResult Execute(Mind&) override
    {
        // This call may already start the next queued task, so afterwards the model's fields can
        // describe that one instead.
        _model->HandleActionSuccess();
        return ActionResult::Success;
    }
};

// Returns success although the task failed: the node's own work is to report the failure, and that
// is done.
class HandleFailedAction : public StaffNode {
    ActionResult Execute(Mind&) override
    {
        _model->HandleActionFailed();
        return ActionResult::Success;
    }
};

DESCRIBE(InitialiseStaffAction)
{
    Base<Ai::Node>();
}

DESCRIBE(SelectNextStaffBehaviour)
{
    Base<Ai::Node>();
}

DESCRIBE(WhileNoFurnitureToHandle)
{
    Base<Ai::Node>();
}

DESCRIBE(GetFurnitureToHandleAction)
{
    Base<Ai::Node>();
}

DESCRIBE(QueueGetClosestFurnitureSpotAction)
{
    Base<Ai::Node>();
}

DESCRIBE(WhileTargetFurnitureReachableWithTimeout)
{
    Base<Ai::Node>();
    // Both settings are text from the tree's XML and are parsed in each Start, so a malformed
    // value shows up only when the node runs.
    FIELDS(PathfindingInterval, Timeout);
}

DESCRIBE(HandleFurnitureAction)
{
    Base<Ai::Node>();
}

DESCRIBE(AnimateHandleAction)
{
    Base<Ai::Node>();
}

DESCRIBE(HandleSuccessAction)
{
    Base<Ai::Node>();
}

DESCRIBE(HandleFailedAction)
{
    Base<Ai::Node>();
}
