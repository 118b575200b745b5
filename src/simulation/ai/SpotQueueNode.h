#pragma once

#include "simulation/ai/MindNode.h"

/// A node that joins the queue of its target piece and then claims one of the piece's spots: the search finds a spot
/// on an empty square, and the square is asked for; the walk starts once it is granted.
template <class Model = CharacterAIModelComponent> class SpotQueueNode : public MindNode<Model> {
protected:
    /// Starts the search for a spot of the target and joins the target's queue.
    void StartQueueing()
    {
        _pathfindingResult = _gridQueueResult = Ai::ActionResult::Running;
        const auto view = this->_model->GetTargetFurniture();
        _module = New<SpotModule>(this->BodyPosition(), this->_model->GetPotentialSpots(view), &PositionOfSpot);
        _module->IsFinalValidSpot = [grid = this->_grid](const Handle<Transform>& spot) {
            return spot && grid->IsSquareEmpty(spot->Position());
        };
        _module->NoFinalValidSpotsActionResult = VessaAiTaskStatus::Running;
        _module->OnSuccess = Weak(this, [this](const Handle<Transform>& spot) { Claim(spot); });
        this->_model->QueueForFurniture();
    }

    /// Gives up the square held, and asks for the spot's; success once it is granted and the walk there begins.
    void Claim(const Handle<Transform>& spot)
    {
        if (this->_grid->IsOccupyingSquare())
            this->_grid->LeaveSquare();
        const auto view = this->_model->GetTargetFurniture();
        if (!view || !view->ContentView || !spot)
            return;
        const Vector3 place = spot->Position();
        this->_grid->RequestSquare(place, this->_model->GetQueuePriority(), Weak(this, [this, spot, place] {
                                       this->_grid->LockSquareForWaiting(place, this->_body);
                                       if (spot)
                                           this->_character->SetMoveTarget(spot->GetObject(), spot);
                                       _gridQueueResult = Ai::ActionResult::Success;
                                   }));
    }

    Ptr<SpotModule> _module;
    Ai::ActionResult _pathfindingResult = Ai::ActionResult::Running;
    Ai::ActionResult _gridQueueResult = Ai::ActionResult::Running;
};
