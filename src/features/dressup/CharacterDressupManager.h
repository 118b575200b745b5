#pragma once

#include "features/dressup/DressupManager.h"

class ICharacterEquipMethod;

namespace Korrin::Services {
class QoxaCharacter;
}

/// Dresses a copy of a character, which stands in front of the dress-up camera, and stores the outfit through the
/// character's equip method. The boutique character, when there is one, is dressed alike on `SaveDressup`.
class CharacterDressupManager : public DressupManager {
public:
    using ItemList = Korrin::Services::ItemList;
    static constexpr int IdleBodyAnimationAssetId = 689;
    static constexpr int AvatarCharacterId = 1;

    CharacterDressupManager(Ptr<::UserDataService> data, Ptr<Korrin::Services::QoxaCharacter> character,
                            Ptr<::DressupCameraImpl> camera, WeakPtr<::DressupViewModel> screen, bool resetPose);

    /// May be empty: then only the copy and the stored outfit are dressed.
    Ptr<Korrin::Services::QoxaCharacter> Character;
    Ptr<ICharacterEquipMethod> CharacterEquipMethod;

    int CharacterId() const;
    bool IsYou() const { return CharacterId() == AvatarCharacterId; }
    /// What the character always wears.
    ItemList DefaultItems() const;
    /// The stored items, known ones only; without the default ones unless `includeDefault`.
    ItemList GetCurrentWornItemList(bool includeDefault, bool includePreviewItem) const;

    int GetCosmeticsPart(const IDressupObject& dressupObject) override;
    ObjectList GetCurrentWornList(bool includeDefault) override;
    void Equip(const Ptr<IDressupObject>& dressupObject, bool saveInstantly) override;
    void Unequip(const Ptr<IDressupObject>& dressupObject, bool saveInstantly) override;
    bool SaveDressup() override;
    void SaveCurrentWornItems() override;
    bool IsWearing(const IDressupObject& dressupObject) override;
    bool IsWearing(const Ptr<DB::Item>& item, UnlockTypeEnum unlockType, int unlockId) override;
    void OnClose() override;
    void UpdateDressupCamera(int categoryId) override;
    void ReloadEquippedItems(bool refreshMaterials) override;
    void PauseAnimation(bool isPause) override;
    bool UpdateQuestStatus() override;
    void PlayPose(int bodyAnimationAssetId, int faceAnimationAssetId) override;
    void ResetPose() override;
    void DoAction(int bodyAnimationAssetId) override;
    void RotateCharacter(float angle) override;
    void RotateCharacterBySwipe(float delta, float sizeX) override;
    void LerpRotateCharacter(float distance, float sizeX) override;
    void ResetCharacterRotation() override;

private:
    void Redress(bool refreshMaterials);
    int StoredPoseBody();
    int StoredExpressionFace();
};
