#pragma once

#include "data/Rows.h"
#include "runtime/Ptr.h"
#include "runtime/time/DateTime.h"

#include <optional>
#include <vector>

namespace Korrin::Services {

class QoxaTask;

/// A quest that the player has been given. Its state is the quest service's to change; the marks and pins, which live
/// in the preferences, are set here.
class QoxaQuest : public Object {
public:
    QoxaQuest(Ptr<DB::UserQuest> userQuest, Ptr<DB::Quest> quest, std::vector<Ptr<QoxaTask>> tasks = {});

    const Ptr<DB::Quest> QuestInfo;
    const Ptr<DB::UserQuest> UserQuest;
    /// Empty for a quest that was already over when the game started.
    const std::vector<Ptr<QoxaTask>> TaskList;

    int QuestId() const;
    std::string Code() const;
    std::string Title() const;
    int OpenDialogId() const;
    int CloseDialogId() const;
    /// Raised for the player's VIP level.
    int RewardXp() const;
    /// Empty when it is tied to none.
    std::string BoutiqueName() const;
    bool HaveUnlockReward() const;
    bool HaveUnlockCharacter() const { return HasUnlockKind("staff"); }
    bool HaveUnlockProduct() const { return HasUnlockKind("product"); }
    bool HaveUnlockFurniture() const { return HasUnlockKind("furniture"); }
    bool HaveUnlockWallpaper() const { return HasUnlockKind("wallpaper"); }
    bool HaveUnlockFloorTile() const { return HasUnlockKind("floor_tile"); }
    bool HaveUnlockYouCustomization() const { return HasUnlockKind("you_customization"); }
    bool HaveUnlockPose() const { return HasUnlockKind("pose"); }
    bool HaveUnlockOccasion() const { return HasUnlockKind("occasion"); }
    bool HaveShopperAction() const;
    /// The character who gives the quest.
    int OwnerCharacterId() const;

    /// Time-limited, of a set duration, or part of a quest event.
    bool IsTimed() const;
    bool IsFinished() const;
    bool IsRewarded() const;
    bool IsOutdated() const;
    /// Finished or rewarded.
    bool IsCompleted() const { return IsFinished() || IsRewarded(); }

    int GetTotalTask() const { return static_cast<int>(TaskList.size()); }
    int GetFinishedTask() const;

    /// Not opened since it was added.
    bool IsNew() const;
    void SetIsNew(bool isNew);
    /// A task was completed since it was last opened.
    bool IsProgress() const;
    void SetIsProgress(bool isProgress);
    void RemoveCache();

    bool IsPinnedYellow() const;
    void SetIsPinnedYellow(bool isPinned);
    bool IsPinnedGreen() const;
    void SetIsPinnedGreen(bool isPinned);
    void RemovePin();

    void UpdateLastUpdateGameTime();
    /// Mends a stamp that is missing or lies in the future.
    DateTime LastUpdateGameTime();
    /// The end of a timed quest, and the last update of any other.
    DateTime SortOrder();

private:
    bool HasUnlockKind(std::string_view kind) const;

    mutable std::optional<bool> _isNew;
    mutable std::optional<bool> _isProgress;
};

}
