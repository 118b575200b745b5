#pragma once

#include "runtime/Enum.h"
#include "runtime/Ptr.h"
#include "simulation/ai/Errand.h"

namespace Korrin::Services {
class StaffCharacter;
}

enum class HandleActionType { Unknown, Stock, CleanUp, WorkRegister, ReceiveMoney, Assist, Advice };
DESCRIBE_ENUM(HandleActionType, Unknown, Stock, CleanUp, WorkRegister, ReceiveMoney, Assist, Advice)

/// A job for a member of staff, to be handed to `CharacterService::RequestStaffTask`. Its producer hears of it through
/// the actions alone, which should be `Weak`. The failure action may run inside the request, and none runs when the
/// boutique is unloaded.
class StaffTask : public Errand {
public:
    using StaffMember = Ptr<Korrin::Services::StaffCharacter>;

    /// The shopper is named by its instance id; 0 stands for no target of that kind.
    static Ptr<StaffTask> Create(::HandleActionType type, int targetFurnitureId, int targetShopperId = 0);

    ::HandleActionType HandleActionType = ::HandleActionType::Unknown;
    int TargetUserFurnitureId = 0;
    int TargetShopperId = 0;
    /// Who has started it.
    WeakPtr<Korrin::Services::StaffCharacter> Staff;
    /// The engine second at which it was handed to the staff.
    float AskedAt = 0;

    static bool IsForShopper(::HandleActionType type);
    bool IsForShopper() const { return IsForShopper(HandleActionType); }
    bool IsForRegister() const;
    /// What it is and whom it is for, for the log.
    std::string Describe() const;

    /// Each replaces an earlier one, and gives the task back. The start is when the work at the target begins.
    Ptr<StaffTask> AddStartAction(std::function<void()> action);
    Ptr<StaffTask> AddSuccessAction(std::function<void(const StaffMember&)> action);
    Ptr<StaffTask> AddFailureAction(std::function<void()> action);

    void DoStartAction() const;
    void DoSuccessAction() const;
    void DoFailureAction() const;

private:
    std::function<void()> _start;
    std::function<void(const StaffMember&)> _success;
    std::function<void()> _failure;
};
