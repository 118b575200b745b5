#pragma once

#include "features/dressup/DressupManager.h"

namespace Korrin::Services {
class QoxaFurniture;
}

/// Dresses a mannequin standing in the boutique, and stores its clothes for that placed piece. It has no camera
/// strategy, no poses and no turns: the mannequin is shown where it stands.
class MannequinDressupManager : public DressupManager {
public:
    using ItemList = Korrin::Services::ItemList;

    MannequinDressupManager(Ptr<::UserDataService> data, Ptr<Korrin::Services::QoxaFurniture> furniture,
                            WeakPtr<::DressupViewModel> screen);

    Ptr<Korrin::Services::QoxaFurniture> QoxaFurniture;
    /// What it wears now, changes not yet stored included.
    ItemList CurrentlyWornItems;

    ObjectList GetCurrentWornList(bool includeDefault) override;
    void Equip(const Ptr<IDressupObject>& dressupObject, bool saveInstantly) override;
    void Unequip(const Ptr<IDressupObject>& dressupObject, bool saveInstantly) override;
    bool SaveDressup() override;
    void SaveCurrentWornItems() override;
    bool IsWearing(const IDressupObject& dressupObject) override;
    bool IsWearing(const Ptr<DB::Item>& item, UnlockTypeEnum unlockType, int unlockId) override;
    void OnClose() override;
    void ReloadEquippedItems(bool refreshMaterials) override;
    bool UpdateQuestStatus() override;

private:
    ItemList StoredItems() const;
    /// The item that the object puts on; none for poses, expressions and what the catalogue lacks.
    Ptr<DB::Item> ItemOf(const IDressupObject& dressupObject) const;
};
