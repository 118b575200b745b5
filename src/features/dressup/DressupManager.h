#pragma once

#include "characters/equipment/EquipmentController.h"
#include "data/IDressupObject.h"
#include "kits/tween/Tween.h"
#include "runtime/Ptr.h"

class DressupCameraImpl;
class DressupViewModel;
class UserDataService;

/// What one visit of the dress-up screen dresses. The screen touches the figure only through it: it puts things on
/// and takes them off, stores the outfit, animates and turns the figure. It lives for one visit.
class DressupManager : public Object {
public:
    using ObjectList = std::vector<Ptr<IDressupObject>>;
    static constexpr int MaxUndo = 3;

    DressupManager(Ptr<::UserDataService> data, WeakPtr<::DressupViewModel> screen)
        : UserDataService(std::move(data)), DressupViewModel(std::move(screen))
    {
    }

    Ptr<::UserDataService> UserDataService;
    /// Empty for a mannequin.
    Ptr<::DressupCameraImpl> DressupCameraImpl;
    WeakPtr<::DressupViewModel> DressupViewModel;
    /// Oldest first, at most `MaxUndo`.
    std::vector<ObjectList> PreviousWornList;
    /// One for each snapshot: undoing it takes its first object off (true) or puts its objects back on (false).
    std::vector<bool> RemovePrevious;
    /// Whether a finished quest waits for its reward after the last change.
    bool PendingQuestComplete = false;

    virtual int GetCosmeticsPart(const IDressupObject&) { return 0; }
    /// A new list on every call, of fresh records.
    virtual ObjectList GetCurrentWornList(bool includeDefault) = 0;
    virtual void Equip(const Ptr<IDressupObject>& dressupObject, bool saveInstantly) = 0;
    virtual void Unequip(const Ptr<IDressupObject>& dressupObject, bool saveInstantly) = 0;
    /// Stores the outfit, and tells whether a dress-up quest waits for its reward.
    virtual bool SaveDressup() = 0;
    virtual void SaveCurrentWornItems() = 0;
    /// What is stored, so that an item tried on does not count.
    virtual bool IsWearing(const IDressupObject& dressupObject) = 0;
    virtual bool IsWearing(const Ptr<DB::Item>& item, UnlockTypeEnum unlockType, int unlockId) = 0;
    virtual void OnClose() = 0;
    virtual void UpdateDressupCamera(int) {}
    /// Dresses the figure as stored again, which drops a try-on and anything not stored.
    virtual void ReloadEquippedItems(bool refreshMaterials) = 0;
    virtual void PauseAnimation(bool) {}
    virtual bool UpdateQuestStatus() { return false; }
    virtual void PlayPose(int, int) {}
    virtual void ResetPose() {}
    virtual void DoAction(int) {}
    virtual void RotateCharacter(float) {}
    virtual void RotateCharacterBySwipe(float, float) {}
    /// Starts a smooth turn after a swipe across the figure, kept in `RotateTween`.
    virtual void LerpRotateCharacter(float, float) {}
    /// The smooth turn now running, if any; a finger put down on the figure stops it.
    Tween RotateTween;
    virtual void ResetCharacterRotation() {}

    /// Remembers the worn list before a change; the oldest goes beyond `MaxUndo`.
    void PushUndo(ObjectList snapshot, bool removeFirst);

protected:
    /// A worn contest prize as the lists show it: the prize of each finished contest that gave it, the latest ended
    /// first, or only of the latest with `firstOnly`. None when no finished contest gave it.
    static ObjectList AwardListings(const DB::Item& item, bool firstOnly);
};
