#pragma once

#include "engine/scene/SceneObject.h"
#include "runtime/Enum.h"
#include "simulation/ai/Errand.h"

class PetView;

enum class HandlePetActionType { Unknown, Play };
DESCRIBE_ENUM(HandlePetActionType, Unknown, Play)

/// A job for the feeder, filed by a pet. Like a staff task it reports through its actions alone; the start action is
/// given the feeder.
class FeederTask : public Errand {
public:
    static Ptr<FeederTask> Create(HandlePetActionType type, Handle<PetView> pet);

    ::HandlePetActionType HandlePetActionType = ::HandlePetActionType::Unknown;
    Handle<PetView> TargetPetView;
    Handle<SceneObject> Feeder;

    Ptr<FeederTask> AddStartAction(std::function<void(Handle<SceneObject>)> action);
    Ptr<FeederTask> AddSuccessAction(std::function<void()> action);
    Ptr<FeederTask> AddFailureAction(std::function<void()> action);

    void DoStartAction() const;
    void DoSuccessAction() const;
    void DoFailureAction() const;

private:
    std::function<void(Handle<SceneObject>)> _start;
    std::function<void()> _success;
    std::function<void()> _failure;
};
