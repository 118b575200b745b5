#pragma once

#include "engine/scene/Time.h"
#include "kits/behaviour/Mind.h"
#include "simulation/CharacterModule.h"
#include "simulation/ai/CharacterAIModelComponent.h"
#include "simulation/ai/GridQueueModule.h"
#include "simulation/ai/Pathfinding.h"

/// A node of the game's minds. Each mind has its own tree, so a node builds its modules for its mind's body once, at
/// its first start, and again only if the body changes.
template <class Model = CharacterAIModelComponent> class MindNode : public Ai::Node {
protected:
    void Start(Ai::Mind& mind) override { Bind(mind); }

    void Bind(Ai::Mind& mind)
    {
        if (_body && _body == mind.GetBody() && _model)
            return;
        _body = mind.GetBody();
        _character = New<CharacterModule>(mind);
        _grid = New<GridQueueModule>(_body);
        _model = _character->AIModel().template As<Model>();
        if (!_model)
            throw StateError("{} has no model of the kind its tree needs", _body->Path());
    }

    Vector3 BodyPosition() const { return _body->GetTransform()->Position(); }
    Model& TheModel() const { return *_model; }

    Handle<SceneObject> _body;
    Ptr<CharacterModule> _character;
    Ptr<GridQueueModule> _grid;
    Handle<Model> _model;
};

/// A node that runs its children in sequence while its condition holds, checking it every tick.
template <class Model = CharacterAIModelComponent> class WhileNode : public MindNode<Model> {
protected:
    virtual bool Holds(Ai::Mind& mind) = 0;

    Ai::ActionResult Execute(Ai::Mind& mind) override
    {
        if (!Holds(mind))
            return Ai::ActionResult::Failure;
        return this->RunChildrenInSequence(mind);
    }
};

/// Runs its children while a spot of its target stays reachable: a spot search runs to its end, and `interval` seconds
/// after each one that succeeded another begins. A derived node says how a search begins and when it fails at once.
class WhileSpotReachable : public MindNode<> {
protected:
    /// A fresh search, or none while there is nothing to search for.
    virtual Ptr<SpotModule> NewSearch() = 0;
    /// Checked first on every tick.
    virtual bool FailsNow() = 0;

    /// Drops any search under way and begins another.
    void Restart(float interval)
    {
        _interval = interval;
        _module = nullptr;
        Search();
    }

    Ai::ActionResult Execute(Ai::Mind& mind) override
    {
        if (FailsNow())
            return Ai::ActionResult::Failure;
        // The search due since the last tick begins, and is stepped, in this one.
        if (_waiting && Time::SinceStart() >= _nextCheck)
            Search();
        if (const Ptr<SpotModule> module = _module) {
            const VessaAiTaskStatus status = module->Execute();
            if (status == VessaAiTaskStatus::Failure) {
                _module = nullptr;
                return Ai::ActionResult::Failure;
            }
            if (status == VessaAiTaskStatus::Success)
                _module = nullptr;
        }
        // The next search is due an interval after the one that has just succeeded.
        if (!_module && !_waiting) {
            _waiting = true;
            _nextCheck = Time::SinceStart() + _interval;
        }
        return RunChildrenInSequence(mind);
    }

private:
    void Search()
    {
        _waiting = false;
        if (Ptr<SpotModule> next = NewSearch())
            _module = std::move(next);
    }

    float _interval = 1;
    float _nextCheck = 0;
    bool _waiting = false;
    Ptr<SpotModule> _module;
};

inline Ai::ActionResult Succeeded(bool success)
{
    return success ? Ai::ActionResult::Success : Ai::ActionResult::Failure;
}
