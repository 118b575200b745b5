/*
 * Stores outfits in slots as text and puts them on again. LoadOutfitFromOutfitSlot reads the
 * selected slot into two lists: the full outfit in _currentOutfitSlotItemList and a shorter one
 * for display. EquipOutfitSlotItems wears the first list and does not read the slot itself, so the
 * slot must have been read beforehand. Saving goes the other way, from what the manager holds to
 * text, and then reads the slot again.
 */
#include "features/dressup/DressupViewModel.h"

#include "data/catalogue/Category.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/OutfitSlot.h"
#include "data/catalogue/Pose.h"
#include "data/user/UserOutfitSlot.h"
#include "features/dressup/CharacterDressupManager.h"
#include "features/dressup/CharacterEquipMethod.h"
#include "features/dressup/CurrentlyWornItem.h"
#include "features/dressup/MannequinDressupManager.h"
#include "features/dressup/OutfitSlotElementViewModel.h"
#include "features/dressup/OutfitText.h"
#include "player/UserDataService.h"
#include "runtime/MainThread.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "ui/framework/interaction/AlertFactory.h"

// Rebuilds the slot elements from the data, leaving out slots with an id below 1, which
// LoadOutfitFromOutfitSlot refuses too.
void DressupViewModel::BuildOutfitSlots()
{
    std::vector<Ptr<OutfitSlotElementViewModel>> slots;
    for (const auto& slot : UserDataService()->GetOutfitSlotList())
        if (slot->OutfitSlotId >= 1)
            slots.push_back(CreateOutfitSlotElement(slot));
    OutfitSlotList.Reset(std::move(slots));
    // The old selection belongs to the list just replaced, so it is dropped along with the save
    // button that would act on it.
    _selectedOutfitSlot = nullptr;
    ShowSaveOutfitButton = false;
}

Ptr<OutfitSlotElementViewModel> DressupViewModel::CreateOutfitSlotElement(const Ptr<DB::OutfitSlot>& outfitSlot)
{
    // Bound through Weak, so an element held by this view model does not in turn keep the view
    // model alive.
    return New<OutfitSlotElementViewModel>(outfitSlot, Weak(this, &DressupViewModel::SelectOutfitSlot));
}

// Lowers the mark only. _selectedOutfitSlot still points to the slot, and saving or loading would
// still act on it.
void DressupViewModel::DisableAllOutfitSlotSelected()
{
    if (_selectedOutfitSlot)
        _selectedOutfitSlot->IsSelected = false;
}

// Lowers the mark of the slot selected before; the new slot's mark is not raised here. Choosing
// the same slot again skips that step but still opens the tab.
void DressupViewModel::SelectOutfitSlot(const Ptr<OutfitSlotElementViewModel>& slot)
{
    if (_selectedOutfitSlot && _selectedOutfitSlot != slot)
        _selectedOutfitSlot->IsSelected = false;
    // Set before the tab changes, so whatever the change sets off already sees the new slot.
    _selectedOutfitSlot = slot;
    ShowSaveOutfitButton = true;
    OnTabSelected(static_cast<int>(DressupTabEnum::OutfitSlot));
}

void DressupViewModel::LoadOutfitFromOutfitSlot()
{
    if (!_selectedOutfitSlot || _selectedOutfitSlot->OutfitSlotId() < 1)
        return;
    const auto data = UserDataService();
    const auto row = data->GetUserOutfitSlotByOutfitSlotId(_selectedOutfitSlot->OutfitSlotId());
    // A slot with no stored row only loses its load button; neither list is rebuilt.
    if (!row) {
        ShowLoadOutfitButton = false;
        return;
    }
    // Null for a mannequin, which therefore has no base items and never counts as You.
    const auto character = std::dynamic_pointer_cast<CharacterDressupManager>(_dressupManager);
    const Korrin::Services::ItemList baseItems = character ? character->DefaultItems() : Korrin::Services::ItemList{};
    const bool isYou = character && character->IsYou();
    const auto outfit = OutfitText::Read(*data, row->MetaStr);

    // Emptied before the text is judged, so text that can't be read leaves an empty outfit, not
    // the previous slot's.
    _currentOutfitSlotItemList.clear();
    ObjectList shown;
    if (outfit) {
        for (const auto& item : outfit->Items) {
            // A mannequin wears only what its settings allow.
            if (DressupMode == DressupModeEnum::Mannequin && !IsInWhiteList(item->CategoryId))
                continue;
            if (!isYou && !CanChangeLook &&
                (item->CategoryId == DB::Category::FaceShape || item->CategoryId == DB::Category::SkinTone))
                continue;
            // Base items are worn but not shown, and are tested first so that one without a
            // product is still kept. Of five allowed items, one base, one with neither product nor
            // customization and three ordinary, four are worn and three are shown.
            const bool isBase =
                std::ranges::any_of(baseItems, [&](const auto& base) { return base->ItemId == item->ItemId; });
            if (isBase) {
                _currentOutfitSlotItemList.push_back(New<CurrentlyWornItem>(item));
            } else if (data->GetProductByItemId(item->ItemId) || data->GetYouCustomizationByItemId(item->ItemId)) {
                _currentOutfitSlotItemList.push_back(New<CurrentlyWornItem>(item));
                shown.push_back(New<CurrentlyWornItem>(item));
            }
        }
        // Mannequins are saved without pose or expression, so none is read for them. For others an
        // id of 0 means none was kept.
        if (DressupMode != DressupModeEnum::Mannequin) {
            if (const auto pose = outfit->PoseId > 0 ? data->GetPose(outfit->PoseId) : nullptr) {
                _currentOutfitSlotItemList.push_back(pose);
                shown.push_back(pose);
            }
            if (const auto expression =
                    outfit->ExpressionId > 0 ? data->GetExpression(outfit->ExpressionId) : nullptr) {
                _currentOutfitSlotItemList.push_back(expression);
                shown.push_back(expression);
            }
        }
    }
    // Tested before the list is moved away below. An outfit of base items alone does not bring up
    // the load button, as nothing of it is shown.
    if (!shown.empty())
        ShowLoadOutfitButton = true;
    SetListUnsorted(std::move(shown));
    RefreshMiscUI();
}

void DressupViewModel::SaveOutfitSlot()
{
    if (!_selectedOutfitSlot)
        return;
    ShowAlert(
        AlertFactory::Create("Confirm?", "Save the current outfit into this slot?", true, "Okay"), Weak(this, [this] {
            const auto data = UserDataService();
            // Checked again because the manager or the selection may have gone while the question
            // was open.
            if (!_dressupManager || !_selectedOutfitSlot)
                return;
            // What is stored, never a try-on: a character's stored outfit, pose and expression, or what the
            // mannequin wears.
            CancelPreview(true);
            const auto profile = DynamoDBService::MyUserProfile();
            // Without a loaded profile the outfit is written with an empty user id.
            const std::string userId = profile ? profile->user_id : std::string();
            std::string text;
            if (const auto character = std::dynamic_pointer_cast<CharacterDressupManager>(_dressupManager)) {
                const auto& method = character->CharacterEquipMethod;
                text = OutfitText::Write(*data, method->GetCharacterWornItemList(), method->GetCharacterEquippedPose(),
                                         method->GetCharacterEquippedExpression(), userId);
            } else if (const auto mannequin = std::dynamic_pointer_cast<MannequinDressupManager>(_dressupManager)) {
                text = OutfitText::Write(*data, mannequin->CurrentlyWornItems, nullptr, nullptr, userId);
            }
            // The slot is the one selected when the player confirms, not when the question was
            // asked.
            data->SaveOutfit(_selectedOutfitSlot->OutfitSlotId(), text);
            _selectedOutfitSlot->RefreshEmpty();
            // Each on a later frame, once the confirmation has closed: the notice, then the list of what was kept.
            MainThread::Post(Weak(this, [this] {
                ShowAlert(AlertFactory::Create("Success", "Saved", false, "Okay"),
                          Weak(this, [this] { MainThread::Post(Weak(this, [this] { LoadOutfitFromOutfitSlot(); })); }));
            }));
        }));
}

// Asks first. On confirmation the list already read is put on, not a fresh copy of the slot.
void DressupViewModel::LoadOutfitSlot()
{
    if (!_selectedOutfitSlot)
        return;
    ShowAlert(AlertFactory::Create("Confirm?", "Load the outfit from this slot?", true, "Okay"),
              Weak(this, &DressupViewModel::EquipOutfitSlotItems));
}

void DressupViewModel::EquipOutfitSlotItems()
{
    if (!_dressupManager)
        return;
    CancelPreview(false);
    // A copy, so the loop below is not disturbed if taking clothes off or putting them on changes
    // the member list.
    const ObjectList outfit = _currentOutfitSlotItemList;
    // Everything comes off first, so nothing worn before stays on beside the stored outfit. With
    // an empty list the figure ends up with just what UnequipAllItem leaves.
    UnequipAllItem();
    for (const auto& object : outfit)
        _dressupManager->Equip(object, true);
    // Saved once, after the last piece is on, so the half-dressed states in between are not saved
    // by this method.
    _dressupManager->SaveCurrentWornItems();
    AfterChange();
}
