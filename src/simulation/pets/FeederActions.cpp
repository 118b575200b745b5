// The tasks of the feeder's mind. Each works on `root`, the feeder, or on the object that runs the mind. They are
// reached only through the trees' XML.

#include "characters/animation/AnimationModule.h"
#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/user/UserFurniture.h"
#include "engine/animation/Animator.h"
#include "kits/behaviour/Task.h"
#include "player/UserDataService.h"
#include "runtime/Random.h"
#include "runtime/reflection/Describe.h"
#include "simulation/CharacterModule.h"
#include "simulation/ai/GridQueueModule.h"
#include "simulation/ai/Pathfinding.h"
#include "simulation/pets/FeederAIModelComponent.h"
#include "simulation/pets/PetView.h"
#include "world/FurnitureService.h"
#include "world/furniture/FurnitureView.h"

#include <functional>

using Ai::TaskStatus;

namespace {

TaskStatus ToStatus(VessaAiTaskStatus status)
{
    return ToTaskStatus(status);
}

}

/// The common part: the feeder's object and modules, bound at every start and dropped at the end.
class FeederTaskBase : public Ai::Task {
public:
    Ai::Shared<Handle<SceneObject>> Root{"root"};

protected:
    // Falls back to the object running the mind when the shared variable holds nothing.
    Handle<SceneObject> TheRoot() const
    {
        const Handle<SceneObject> root = Get(Root);
        return root ? root : GetMind().GetObject();
    }

    // Looks everything up anew, so that a task used again does not work with an earlier feeder.
    // _model may be null afterwards, and the callers check it.
    void BindRoot()
    {
        _root = TheRoot();
        _character = New<CharacterModule>(GetMind());
        _model = _character->AIModel().As<FeederAIModelComponent>();
    }

    void Forget()
    {
        _character = nullptr;
        _model = nullptr;
        _root = nullptr;
    }

    Handle<SceneObject> _root;
    Ptr<CharacterModule> _character;
    Handle<FeederAIModelComponent> _model;
};

/// Fails unless the feeder has a pet to play with: a tree checks this before it walks there.
class HasPetToHandle : public FeederTaskBase {
    TaskStatus OnUpdate() override
    {
        BindRoot();
        return _model && _model->PetToHandle ? TaskStatus::Success : TaskStatus::Failure;
    }
};

/// Ends the feeder's task as failed, when the pet cannot be reached.
class FeederHandleFailed : public FeederTaskBase {
    TaskStatus OnUpdate() override
    {
        BindRoot();
        // Without a pet there is no task to fail, so the call is skipped. The result is Success
        // either way and the tree carries on.
        if (_model && _model->PetToHandle)
            _model->HandleActionFailed();
        return TaskStatus::Success;
    }
};

/// Looks for a reachable spot among some, and stores where to walk to and which way to face there; fails without one.
class FeederSpotTask : public FeederTaskBase {
public:
    // The three outputs are written together, and only when a reachable spot turns up. After a
    // failed search they keep their previous values.
    Ai::Shared<Handle<SceneObject>> StoreMoveTarget;
    Ai::Shared<Vector3> StoreMoveTargetPosition;
    Ai::Shared<Vector3> StoreFaceEuler;

protected:
    /// From where the feeder stands; `found` runs once the spot is stored.
    void Search(std::vector<Handle<Transform>> spots, std::function<void()> found = {})
    {
        // Only sets the search up; OnUpdate advances it tick by tick.
        _module = New<SpotModule>(_root->GetTransform()->Position(), std::move(spots), &PositionOfSpot);
        _module->OnSuccess = Weak(this, [this, found = std::move(found)](const Handle<Transform>& spot) {
            Set(StoreMoveTarget, spot->GetObject());
            Set(StoreMoveTargetPosition, spot->Position());
            Set(StoreFaceEuler, spot->EulerAngles());
            // Runs after the three values are stored, so it can rely on them.
            if (found)
                found();
        });
    }

    // A null module means that OnStart found nothing to search, and it is reported as Failure. The
    // local pointer keeps the module alive while Execute runs its callbacks.
    TaskStatus OnUpdate() override
    {
        const Ptr<SpotModule> module = _module;
        return module ? ToStatus(module->Execute()) : TaskStatus::Failure;
    }

    void OnEnd() override
    {
        _module = nullptr;
        Forget();
    }

    void OnReset() override
    {
        Set(StoreMoveTarget, nullptr);
        Set(StoreMoveTargetPosition, Vector3::Zero);
        Set(StoreFaceEuler, Vector3::Zero);
    }

    Ptr<SpotModule> _module;
};

/// Finds a reachable spot at the pet.
class GetPetToHandle : public FeederSpotTask {
    void OnStart() override
    {
        BindRoot();
        // Cleared first because the search below is conditional: without a pet, OnUpdate must fail
        // and not go on with an old module.
        _module = nullptr;
        if (_model && _model->PetToHandle)
            Search(_model->PetToHandle->Spots);
    }
};

/// A reachable spot at a random piece of the boutique.
class GetRandomFurnitureSpot : public FeederSpotTask {
public:
    Ai::Shared<std::string> StoreFurnitureType;
    Ai::Shared<Handle<SceneObject>> StoreFurniture;

private:
    // Each early return leaves _module null, which OnUpdate turns into Failure. The tree therefore
    // sees the same result for no game, no model, no furniture and no view.
    void OnStart() override
    {
        BindRoot();
        _module = nullptr;
        const Handle<GameController> game = GameController::Instance();
        if (!game || !_model)
            return;
        std::vector<Ptr<Korrin::Models::DB::UserFurniture>> placed;
        // The user's list can hold pieces of several boutiques. With pieces in boutiques 1, 2 and
        // 1 and boutique 1 current, two are left to pick from.
        for (const auto& furniture : game->UserDataService->UserFurnitureList())
            if (furniture->UserBoutiqueId == game->CurrentBoutiqueId)
                placed.push_back(furniture);
        if (placed.empty())
            return;
        const auto furniture = Random::Shared().Pick(placed);
        const Handle<FurnitureView> view = game->FurnitureService->GetFurnitureView(furniture);
        if (!view)
            return;
        const std::string type = furniture->Furniture ? furniture->Furniture->FurnitureType : std::string();
        // Type and view are captured by value since the search ends after OnStart has returned.
        // The view is checked again then, as the piece may be gone.
        Search(_model->GetPotentialSpots(view), [this, type, view] {
            Set(StoreFurnitureType, type);
            Set(StoreFurniture, view ? view->GetObject() : nullptr);
        });
    }

    void OnReset() override
    {
        // The base clears the three spot values; only the furniture's own two are left for this
        // class.
        FeederSpotTask::OnReset();
        Set(StoreFurnitureType, std::string());
        Set(StoreFurniture, nullptr);
    }
};

/// A reachable free square.
class GetRandomLocation : public FeederTaskBase {
public:
    Ai::Shared<Vector3> StoreMoveTargetPosition;

private:
    // Picks one free place and asks only whether the feeder can reach it. If it cannot, the task
    // fails without trying another place.
    void OnStart() override
    {
        BindRoot();
        _place = GridQueueModule(_root).GetRandomFreePosition();
        // The search takes a list of candidates and a function giving each one's position. Here
        // the list has one entry, which is its own position.
        _module = New<PositionModule>(_root->GetTransform()->Position(), std::vector{_place},
                                      [](const Vector3& place) { return place; });
    }

    TaskStatus OnUpdate() override
    {
        const Ptr<PositionModule> module = _module;
        const TaskStatus status = module ? ToStatus(module->Execute()) : TaskStatus::Failure;
        // The place is published only once it has proved reachable; _place carries it from OnStart
        // to this point.
        if (status == TaskStatus::Success)
            Set(StoreMoveTargetPosition, _place);
        return status;
    }

    void OnEnd() override
    {
        _module = nullptr;
        Forget();
    }

    void OnReset() override { Set(StoreMoveTargetPosition, Vector3::Zero); }

    Ptr<PositionModule> _module;
    Vector3 _place;
};

/// Plays a piece's own animation for a spot, forwards and back.
class AnimateFurniture : public FeederTaskBase {
public:
    Ai::Shared<Handle<SceneObject>> Furniture;
    Ai::Shared<Handle<SceneObject>> Spot;
    Ai::Shared<int> SpotIndex;

private:
    void OnStart() override
    {
        // Cleared so that each early return below makes OnUpdate fail.
        _animation = nullptr;
        const Handle<SceneObject> furniture = Get(Furniture);
        const Handle<GameController> game = GameController::Instance();
        if (!furniture || !game || !game->FurnitureService)
            return;
        const auto& views = game->FurnitureService->FurnitureViewList;
        // The tree passes a scene object, while the animation belongs to its view, so the view is
        // found by comparing objects. Empty entries in the list are skipped.
        const auto found = std::ranges::find_if(
            views, [&](const Handle<FurnitureView>& v) { return v && v->GetObject() == furniture; });
        if (found == views.end())
            return;
        const Handle<FurnitureView> view = *found;
        // SpotIndex is the default, and a Spot found among the view's spots overrides it. With
        // SpotIndex 0 and Spot third in the list, the index becomes 2; a Spot that is not in the
        // list leaves it at 0.
        int index = Get(SpotIndex);
        if (const Handle<SceneObject> spot = Get(Spot); spot && view->FurnitureController) {
            const auto& spots = view->Spots();
            if (const auto found = std::ranges::find(spots, spot->GetTransform()); found != spots.end())
                index = static_cast<int>(found - spots.begin());
        }
        BindRoot();
        // Gets neither animation controller nor animator: the script consists of callbacks on the
        // furniture alone.
        _animation = New<AnimationModule>(_character, nullptr, nullptr);
        _animation->AddCallback([view, index] {
            if (view)
                view->PlayAnimation(index);
        });
        _animation->AddCallback([view, index] {
            if (view)
                view->PlayAnimationBackwards(index);
        });
    }

    TaskStatus OnUpdate() override { return _animation ? ToStatus(_animation->PlayAnimation()) : TaskStatus::Failure; }

    void OnEnd() override
    {
        _animation = nullptr;
        Forget();
    }

    void OnReset() override
    {
        Set(Furniture, nullptr);
        Set(Spot, nullptr);
        Set(SpotIndex, 0);
    }

    Ptr<AnimationModule> _animation;
};

/// Plays with the pet. However it ends, the feeder's task ends well.
class AnimateFeederHandlePet : public FeederTaskBase {
    void OnStart() override
    {
        BindRoot();
        if (!_model)
            return;
        _animation = New<AnimationModule>(_character, _character->AnimationController(),
                                          _root->GetComponentInChildren<Animator>(true));
        // Play is the only type with a script here; any other value throws before anything is
        // queued.
        if (_model->HandlePetActionType != HandlePetActionType::Play)
            throw CharacterAIException("AnimateFeederHandlePet", fmt::format("Unrecognised HandlePetActionType: {}",
                                                                             _model->HandlePetActionType));
        _animation->PlaySound("CleanUp");
        _animation->AnimateAndEquipPropsAndWait("CleanUp", "CleanStick_L01");
        _animation->UnequipProps("CleanStick_L01");
        _animation->AddInterval(0.3f);
        // Called directly and not queued, so the task's start action runs as soon as the script is
        // built, before OnUpdate first plays it.
        _model->HandlePet();
    }

    TaskStatus OnUpdate() override { return _animation ? ToStatus(_animation->PlayAnimation()) : TaskStatus::Failure; }

    void OnEnd() override
    {
        // The feeder's task ends as a success whenever this ends, also when the tree ends it early.
        if (_model)
            _model->HandleActionSuccess();
        // Takes away the cleaning stick even when the script was cut short before its own unequip
        // step.
        if (_character)
            _character->ClearAllPropsAndBakedProducts();
        if (_animation)
            _animation->DisposeAnimation();
        _animation = nullptr;
        Forget();
    }

    Ptr<AnimationModule> _animation;
};

DESCRIBE(HasPetToHandle)
{
    Base<Ai::Task>();
    FIELDS(Root);
}

DESCRIBE(FeederHandleFailed)
{
    Base<Ai::Task>();
    FIELDS(Root);
}

// The base described is Ai::Task, so the fields inherited from FeederTaskBase and FeederSpotTask
// are listed here by hand. A shared field added to either class has to be added to each such list
// as well.
DESCRIBE(GetPetToHandle)
{
    Base<Ai::Task>();
    FIELDS(Root, StoreMoveTarget, StoreMoveTargetPosition, StoreFaceEuler);
}

DESCRIBE(GetRandomFurnitureSpot)
{
    Base<Ai::Task>();
    FIELDS(Root, StoreMoveTarget, StoreMoveTargetPosition, StoreFaceEuler, StoreFurnitureType, StoreFurniture);
}

DESCRIBE(GetRandomLocation)
{
    Base<Ai::Task>();
    FIELDS(Root, StoreMoveTargetPosition);
}

DESCRIBE(AnimateFurniture)
{
    Base<Ai::Task>();
    FIELDS(Root, Furniture, Spot, SpotIndex);
}

DESCRIBE(AnimateFeederHandlePet)
{
    Base<Ai::Task>();
    FIELDS(Root);
}
