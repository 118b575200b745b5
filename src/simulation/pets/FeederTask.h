#pragma once

#include "runtime/Enum.h"
#include "simulation/ai/Errand.h"

#include <functional>

class PetView;
namespace Korrin::Services {
class FeederCharacter;
}

enum class HandlePetActionType { Unknown, Play };
DESCRIBE_ENUM(HandlePetActionType, Unknown, Play)

/// A job for the feeder, filed by a pet. Like a staff task it reports through its actions alone.
class FeederTask : public Errand {
public:
    using FeederMember = Ptr<Korrin::Services::FeederCharacter>;

    static Ptr<FeederTask> Create(HandlePetActionType type, Handle<PetView> pet);

    HandlePetActionType HandleActionType = HandlePetActionType::Unknown;
    Handle<PetView> TargetPet;
    WeakPtr<Korrin::Services::FeederCharacter> Feeder;

    Ptr<FeederTask> AddStartAction(std::function<void()> action);
    Ptr<FeederTask> AddSuccessAction(std::function<void(const FeederMember&)> action);
    Ptr<FeederTask> AddFailureAction(std::function<void()> action);

    void DoStartAction() const;
    void DoSuccessAction() const;
    void DoFailureAction() const;

private:
    std::function<void()> _start;
    std::function<void(const FeederMember&)> _success;
    std::function<void()> _failure;
};
