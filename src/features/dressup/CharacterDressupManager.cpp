/*
 * Dresses one character for the dress-up screen, changing what the figure before the camera wears
 * and how it stands, and storing the result. Three states have to agree: the figure's equipment,
 * reached through the camera; the stored outfit, pose and expression behind CharacterEquipMethod;
 * and Character, which SaveDressup and UpdateQuestStatus bring up to date. Equip and Unequip work
 * on the figure and can store its items at once, while Redress goes the other way, from storage to
 * the figure. Steps that need the figure are skipped when there is no camera or no equipment.
 */
#include "features/dressup/CharacterDressupManager.h"

#include "characters/equipment/IEquipmentControllerExtensions.h"
#include "controller/GameController.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Pose.h"
#include "features/dressup/CharacterEquipMethod.h"
#include "features/dressup/CurrentlyWornItem.h"
#include "features/dressup/DressupCameraImpl.h"
#include "features/dressup/DressupViewModel.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "foundation/sqlite/SQLiteException.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "services/analytics/UserStatLogger.h"
#include "simulation/CharacterService.h"
#include "simulation/QoxaCharacter.h"
#include "simulation/StaffCharacter.h"

using Korrin::Services::ItemList;
using Vessa::Vorn::CosmeticPart;
namespace Extensions = Korrin::Services::IEquipmentControllerExtensions;

namespace {

// Compares by ItemId, not by pointer, so two objects for the same item match. Null entries are
// passed over.
bool HasId(const ItemList& items, int itemId)
{
    return std::ranges::any_of(items, [&](const Ptr<DB::Item>& item) { return item && item->ItemId == itemId; });
}

/// Ids of the categories whose items are best seen close up.
bool IsFaceCategory(int categoryId)
{
    static constexpr std::array Ids{14, 15, 16, 17, 18, 21, 22, 24, 25, 35, 37, 38, 39, 40, 41, 42, 43, 44, 74};
    return std::ranges::find(Ids, categoryId) != Ids.end();
}

}

CharacterDressupManager::CharacterDressupManager(Ptr<::UserDataService> data,
                                                 Ptr<Korrin::Services::QoxaCharacter> character,
                                                 Ptr<::DressupCameraImpl> camera, WeakPtr<::DressupViewModel> screen,
                                                 bool resetPose)
    : DressupManager(std::move(data), std::move(screen)), Character(std::move(character))
{
    // Set before anything else here, because CharacterId() asks the camera, and both the staff
    // lookup and the equip method below depend on that id.
    DressupCameraImpl = std::move(camera);
    // Openings that name no character dress the one who stands in the boutique.
    if (const auto game = GameController::Instance(); !Character && game && game->CharacterService)
        Character = game->CharacterService->GetStaffByCharacterId(CharacterId());
    CharacterEquipMethod = ICharacterEquipMethod::For(UserDataService, CharacterId());
    // Has to follow the line above, since ResetPose reads the stored pose and expression through
    // CharacterEquipMethod.
    if (resetPose)
        ResetPose();
}

int CharacterDressupManager::CharacterId() const
{
    // Without a camera the id is 0, and the lookups that use it are made with 0.
    return DressupCameraImpl ? DressupCameraImpl->CharacterId() : 0;
}

ItemList CharacterDressupManager::DefaultItems() const
{
    return UserDataService->GetItemListForCharacter(CharacterId());
}

// Lists the stored outfit, not what the figure has on. Asking for defaults simply leaves the
// filter empty: with 5 and 9 stored and 5 a default, true gives 5 and 9, false gives 9. Defaults
// that are not stored are not added; Redress does that.
ItemList CharacterDressupManager::GetCurrentWornItemList(bool includeDefault, bool includePreviewItem) const
{
    const ItemList defaults = includeDefault ? ItemList{} : DefaultItems();
    ItemList items;
    for (const auto& item : CharacterEquipMethod->GetCharacterWornItemList())
        if (item && !HasId(defaults, item->ItemId))
            items.push_back(item);
    // The previewed item goes in last and past the filter, so it may be a default or repeat a
    // stored item.
    if (includePreviewItem && UserDataService->CurrentPreviewItem)
        items.push_back(UserDataService->CurrentPreviewItem);
    return items;
}

int CharacterDressupManager::GetCosmeticsPart(const IDressupObject& dressupObject)
{
    const auto item = UserDataService->GetItem(dressupObject.GetItemId());
    // 0 when the object's id leads to no item.
    return item ? static_cast<int>(Korrin::Services::EquipmentController::GetCosmeticPart(*item)) : 0;
}

DressupManager::ObjectList CharacterDressupManager::GetCurrentWornList(bool includeDefault)
{
    const ItemList defaults = includeDefault ? ItemList{} : DefaultItems();
    ObjectList list;
    for (const auto& item : CharacterEquipMethod->GetCharacterWornItemList()) {
        // Old default items are left out even when includeDefault is true, unlike in
        // GetCurrentWornItemList.
        if (!item || HasId(defaults, item->ItemId) || item->IsOldDefaultItem())
            continue;
        // An award is replaced by its listings, so one worn item can give several entries or none.
        if (item->IsAwardItem) {
            for (auto& prize : AwardListings(*item, true))
                list.push_back(std::move(prize));
            continue;
        }
        list.push_back(New<CurrentlyWornItem>(item));
    }
    return list;
}

void CharacterDressupManager::Redress(bool refreshMaterials)
{
    const auto equipment = DressupCameraImpl ? DressupCameraImpl->FigureEquipment() : nullptr;
    if (!equipment)
        return;
    // What is stored, and the character's own items wherever nothing stored takes their place: a character who has
    // never been dressed wears her own outfit.
    ItemList wear = GetCurrentWornItemList(true, false);
    const ItemList defaults = DefaultItems();
    for (const auto& item : defaults) {
        // The list grows as the loop runs, so defaults already added are compared too: of two
        // defaults that conflict, only the first goes on. Stored items hold no nulls here, as
        // GetCurrentWornItemList drops them; the defaults must hold none either.
        const bool isTaken = std::ranges::any_of(wear, [&](const Ptr<DB::Item>& worn) {
            return worn->ItemId == item->ItemId || Extensions::IsItemConflictedFull(*worn, *item, defaults);
        });
        if (!isTaken)
            wear.push_back(item);
    }
    // The items go on first, because the heel height, the reload and the animations all concern
    // what the figure now wears.
    equipment->SyncItems(wear);
    equipment->AdjustHeelHeight();
    equipment->ReloadJsonItems(CosmeticPart::All, refreshMaterials);
    equipment->PlayAssetAnimations(wear);
}

// 0 means that no pose is stored. PlayPose turns 0 into the idle animation, so the result can be
// passed straight on.
int CharacterDressupManager::StoredPoseBody()
{
    const auto pose = CharacterEquipMethod->GetCharacterEquippedPose();
    return pose ? pose->BodyAnimationAssetId : 0;
}

int CharacterDressupManager::StoredExpressionFace()
{
    const auto expression = CharacterEquipMethod->GetCharacterEquippedExpression();
    return expression ? expression->FaceAnimationAssetId : 0;
}

void CharacterDressupManager::Equip(const Ptr<IDressupObject>& dressupObject, bool saveInstantly)
{
    const auto item = UserDataService->GetItem(dressupObject->GetItemId());
    const auto game = GameController::Instance();
    // Face shape and skin tone are refused to everyone but the player's own character while the
    // check is on. With no game controller the check counts as on.
    if ((!game || game->CheckStaffWearSkinColor) && !IsYou() && item &&
        (item->CategoryId == DB::Category::FaceShape || item->CategoryId == DB::Category::SkinTone)) {
        if (const auto screen = DressupViewModel.Lock())
            screen->ShowNotAbleToUseThisItem();
        return;
    }
    // May be null. A pose or an expression still goes through without it, but an item does not.
    const auto equipment = DressupCameraImpl ? DressupCameraImpl->FigureEquipment() : nullptr;
    switch (dressupObject->GetUnlockType()) {
    case UnlockTypeEnum::Pose: {
        const auto pose = UserDataService->GetPose(dressupObject->GetUnlockId());
        if (!pose) {
            Log::Error("Pose Id: {} is null, ignore ...", dressupObject->GetUnlockId());
            return;
        }
        // Saved before it shows, so that a pose whose save fails is never shown.
        if (saveInstantly)
            CharacterEquipMethod->SaveCharacterPose(pose);
        // The body comes from the argument and the face from storage. If the pose was not saved,
        // the next ResetPose goes back to the stored one.
        PlayPose(pose->BodyAnimationAssetId, StoredExpressionFace());
        // Dresses the figure from storage, so items tried on without being saved do not stay on.
        Redress(false);
        break;
    }
    case UnlockTypeEnum::Expression: {
        const auto expression = UserDataService->GetExpression(dressupObject->GetUnlockId());
        if (!expression) {
            Log::Error("Expression Id: {} is null, ignore ...", dressupObject->GetUnlockId());
            return;
        }
        if (saveInstantly)
            CharacterEquipMethod->SaveCharacterExpression(expression);
        PlayPose(StoredPoseBody(), expression->FaceAnimationAssetId);
        break;
    }
    default: {
        // Comes before the checks, so the figure returns to its stored pose even when the item
        // turns out not to be found.
        ResetPose();
        if (!item || !equipment)
            return;
        const CosmeticPart parts = Extensions::EquipItemChecked(*equipment, item, DefaultItems(), false);
        equipment->AdjustHeelHeight();
        // A failed save puts the stored outfit back on the figure and throws, which skips the
        // refresh below for an item that is no longer on.
        if (saveInstantly)
            SaveCurrentWornItems();
        // A JSON asset has the changed parts reloaded. For other items refreshing the materials is
        // enough, and when no part changed nothing is done.
        if (item->IsJsonAsset())
            equipment->ReloadJsonItems(parts, true);
        else if (parts != CosmeticPart::None)
            equipment->RefreshMaterials(parts);
        break;
    }
    }
    // The list is the stored outfit plus the previewed item, so something tried on without saving
    // counts here only if it is that preview.
    if (equipment)
        equipment->PlayAssetAnimations(GetCurrentWornItemList(true, true));
}

// The stored pose or expression is removed at once, whatever saveInstantly says; the flag matters
// only for items.
void CharacterDressupManager::Unequip(const Ptr<IDressupObject>& dressupObject, bool saveInstantly)
{
    const auto equipment = DressupCameraImpl ? DressupCameraImpl->FigureEquipment() : nullptr;
    switch (dressupObject->GetUnlockType()) {
    case UnlockTypeEnum::Pose:
        if (!UserDataService->GetPose(dressupObject->GetUnlockId()))
            return;
        CharacterEquipMethod->RemoveCharacterPose();
        // The 0 brings back the idle body while the stored face stays.
        PlayPose(0, StoredExpressionFace());
        break;
    case UnlockTypeEnum::Expression:
        if (!UserDataService->GetExpression(dressupObject->GetUnlockId()))
            return;
        CharacterEquipMethod->RemoveCharacterExpression();
        PlayPose(StoredPoseBody(), 0);
        break;
    default: {
        const auto item = UserDataService->GetItem(dressupObject->GetItemId());
        if (!item || !equipment)
            return;
        const CosmeticPart parts = Extensions::UnequipItemChecked(*equipment, item, DefaultItems(), false);
        ResetPose();
        equipment->AdjustHeelHeight();
        if (item->IsJsonAsset())
            equipment->ReloadJsonItems(parts, true);
        else if (parts != CosmeticPart::None)
            equipment->RefreshMaterials(parts);
        // Saved after the refresh here, unlike in Equip. If the save fails, Redress dresses the
        // figure again from storage.
        if (saveInstantly)
            SaveCurrentWornItems();
        break;
    }
    }
    if (equipment)
        equipment->PlayAssetAnimations(GetCurrentWornItemList(true, false));
}

bool CharacterDressupManager::SaveDressup()
{
    if (!DressupCameraImpl)
        return false;
    // Every save counts a dress-up, and whose it was: her own character, one of her staff, or another.
    Korrin::Services::UserStatLogger stats;
    ++stats.TotalStaffDressup;
    if (IsYou())
        ++stats.TotalYoufDressup;
    else if (Character && Character->IsStaff())
        ++stats.TotalOtherStaffDressup;
    else
        ++stats.TotalOtherCharacterDressup;
    // Stored before Character is touched: if this throws, the character in the boutique keeps the
    // outfit it had.
    SaveCurrentWornItems();
    if (Character && Character->CharacterComponent) {
        const auto equipment = DressupCameraImpl->FigureEquipment();
        if (equipment) {
            // Only the parts that the sync reports are reloaded on the boutique character.
            const CosmeticPart parts = Character->SyncItems(equipment->GetEquippedItems(), false);
            if (Character->EquipmentController)
                Character->EquipmentController->ReloadJsonItems(parts, true);
        }
    }
    // Returns the flag as it stands. Quests are not counted here but in UpdateQuestStatus, which
    // has to run first for the answer to cover this outfit.
    return PendingQuestComplete;
}

void CharacterDressupManager::SaveCurrentWornItems()
{
    const auto equipment = DressupCameraImpl ? DressupCameraImpl->FigureEquipment() : nullptr;
    // With no equipment to read from, returning leaves the stored outfit as it was instead of
    // replacing it with an empty one.
    if (!equipment)
        return;
    try {
        CharacterEquipMethod->SaveCharacterWornItems(equipment->GetEquippedItems());
    } catch (const SQLite::SQLiteException&) {
        // The figure wears again what the save holds: left in what could not be saved, she showed it, and the next
        // save (leaving the screen) wrote what the failed commit had taken back.
        Redress(true);
        // Passed on so that callers stop too: Equip skips its refresh and SaveDressup its sync of
        // the boutique character.
        throw;
    }
}

bool CharacterDressupManager::IsWearing(const IDressupObject& dressupObject)
{
    return IsWearing(UserDataService->GetItem(dressupObject.GetItemId()), dressupObject.GetUnlockType(),
                     dressupObject.GetUnlockId());
}

// Answers from storage, so an item tried on but not saved counts as not worn. Poses and
// expressions are matched by unlockId, items by their ItemId. Without a camera the answer is false
// whatever is stored.
bool CharacterDressupManager::IsWearing(const Ptr<DB::Item>& item, UnlockTypeEnum unlockType, int unlockId)
{
    if (!DressupCameraImpl)
        return false;
    if (unlockType == UnlockTypeEnum::Pose) {
        const auto pose = CharacterEquipMethod->GetCharacterEquippedPose();
        return pose && pose->PoseId == unlockId;
    }
    if (unlockType == UnlockTypeEnum::Expression) {
        const auto expression = CharacterEquipMethod->GetCharacterEquippedExpression();
        return expression && expression->ExpressionId == unlockId;
    }
    return item && HasId(CharacterEquipMethod->GetCharacterWornItemList(), item->ItemId);
}

void CharacterDressupManager::OnClose()
{
    if (DressupCameraImpl)
        DressupCameraImpl->OnClose();
}

void CharacterDressupManager::UpdateDressupCamera(int categoryId)
{
    if (!DressupCameraImpl)
        return;
    // Any other category undoes the zoom, so going from a face category to clothes shows the
    // figure at its normal distance again.
    if (IsFaceCategory(categoryId))
        DressupCameraImpl->ZoomToFace();
    else
        DressupCameraImpl->ResetZoom();
}

// Both steps read from storage, so whatever was tried on and not saved is dropped.
void CharacterDressupManager::ReloadEquippedItems(bool refreshMaterials)
{
    ResetPose();
    Redress(refreshMaterials);
}

void CharacterDressupManager::PauseAnimation(bool isPause)
{
    if (DressupCameraImpl)
        DressupCameraImpl->PauseAnimation(isPause);
}

bool CharacterDressupManager::UpdateQuestStatus()
{
    const auto game = GameController::Instance();
    const auto quests = game ? game->QuestService() : nullptr;
    const auto equipment = DressupCameraImpl ? DressupCameraImpl->FigureEquipment() : nullptr;
    // The flag is cleared along with the return, so that a true from an earlier call does not
    // outlive one that could not count.
    if (!quests || !Character || !equipment)
        return PendingQuestComplete = false;
    // The quests hear of copies taken here, on the main thread, and never of the figure on the screen, which the
    // player goes on changing. What is counted is what is stored, so the boutique character wears it already. A
    // contest's own character, one she does not own, stands for the figure on the screen: it wears what the figure
    // wears, and nothing of it is new.
    const bool standsForTheFigure = Character->ContestId >= 1;
    // Taken before the sync below, after which the character would already wear everything and
    // nothing would count as new.
    const ItemList before =
        Character->EquipmentController ? Character->EquipmentController->GetEquippedItems() : ItemList{};
    const ItemList defaults = DefaultItems();
    const ItemList worn = equipment->GetEquippedItems();
    ItemList added;
    // With 1 and 2 worn before, 1, 3 and 4 worn now and 4 a default, only 3 is added.
    for (const auto& item : worn)
        if (!standsForTheFigure && !HasId(before, item->ItemId) && !HasId(defaults, item->ItemId))
            added.push_back(item);
    if (Character->CharacterComponent || standsForTheFigure)
        Character->SyncItems(worn, true);
    // Told after the sync, so that the character passed along already wears the outfit that the
    // added items belong to.
    quests->UpdateDressUp(Character, added);
    if (const auto events = EventController::Instance())
        events->UpdateDressUp(Character, added);
    // Asked after the update, so that a quest finished by this very outfit is included.
    PendingQuestComplete = quests->HaveFinishedQuest();
    return PendingQuestComplete;
}

// An id of 0 stands for none and is replaced by the idle animation: PlayPose(0, 31) stands idle
// with face 31.
void CharacterDressupManager::PlayPose(int bodyAnimationAssetId, int faceAnimationAssetId)
{
    if (DressupCameraImpl)
        DressupCameraImpl->PlayPose(bodyAnimationAssetId ? bodyAnimationAssetId : IdleBodyAnimationAssetId,
                                    faceAnimationAssetId ? faceAnimationAssetId
                                                         : ::DressupViewModel::DressupIdleFaceAnimationAssetId);
}

// Shows the stored pose and expression again and clears the screen's pause flag, if the screen
// still exists.
void CharacterDressupManager::ResetPose()
{
    if (const auto screen = DressupViewModel.Lock())
        screen->IsAnimationPause = false;
    PlayPose(StoredPoseBody(), StoredExpressionFace());
}

// Unlike PlayPose, passes the body id on unchanged, 0 included, and uses the idle face instead of
// the stored one.
void CharacterDressupManager::DoAction(int bodyAnimationAssetId)
{
    if (DressupCameraImpl)
        DressupCameraImpl->DoAction(bodyAnimationAssetId, ::DressupViewModel::DressupIdleFaceAnimationAssetId);
}

void CharacterDressupManager::RotateCharacter(float angle)
{
    if (DressupCameraImpl)
        DressupCameraImpl->Turn(angle);
}

void CharacterDressupManager::RotateCharacterBySwipe(float delta, float sizeX)
{
    // A swipe of 100 across a width of 400 turns by -45, and one across the full width by -180. A
    // width of 0 is ignored, as it cannot be divided by.
    if (DressupCameraImpl && sizeX != 0)
        DressupCameraImpl->Turn(delta / sizeX * -180);
}

void CharacterDressupManager::LerpRotateCharacter(float distance, float sizeX)
{
    if (!DressupCameraImpl || sizeX == 0)
        return;
    // The running turn is stopped first, so that two tweens do not pull at the figure together.
    // The new one is kept for the next call to stop; 100 across 400 gives it 180.
    RotateTween.Kill();
    RotateTween = DressupCameraImpl->TurnSmoothly(distance / sizeX * 720);
}

void CharacterDressupManager::ResetCharacterRotation()
{
    if (DressupCameraImpl)
        DressupCameraImpl->ResetRotation();
}
