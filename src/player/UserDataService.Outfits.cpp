/*
 * Keeps what characters and mannequins wear, the pose and expression a character holds, what is
 * being tried on, and the outfits stored in slots. Writes take one of two paths. Worn items are
 * compared with the saved rows, so that only the differences are written, while equipment, stored
 * as a type and an id, is removed and written anew. Both paths run inside Atomically and take the
 * old rows as an argument, so the query that picks those rows decides what may be deleted. Outfit
 * slots are read through the shared state, whereas the worn and equipped getters query their
 * tables on each call.
 */
#include "player/UserDataService.State.h"

#include "data/boutique/MannequinSetting.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/OutfitSlot.h"
#include "data/catalogue/Pose.h"
#include "data/user/TempCharacterEquipped.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserCharacterEquipped.h"
#include "data/user/UserCharacterWornItem.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserMannequinWornItem.h"
#include "data/user/UserOutfitSlot.h"

namespace {

using Equipped = DB::UserCharacterEquipped;
using TriedOn = DB::TempCharacterEquipped;

/// Leaves one row for each item of the outfit. What was worn before keeps its row.
template <class Worn>
void ReplaceOutfit(UserDataService& service, const RowList<Worn>& saved, const RowList<DB::Item>& outfit,
                   DistinctProperty<int> Worn::* wearer, int wearerId)
{
    // With items 1 and 2 saved and an outfit of 2 and 3, the first loop creates a row for 3, the
    // second removes the row of 1, and the row of 2 is not touched. An empty outfit removes every
    // saved row.
    const auto itemIds = Mapped(outfit, &DB::Item::ItemId);
    service.Atomically([=] {
        for (const int itemId : itemIds) {
            if (FindRow(saved, &Worn::ItemId, itemId))
                continue;
            const auto row = New<Worn>();
            (*row).*wearer = wearerId;
            row->ItemId = itemId;
            row->Create();
        }
        for (const auto& row : saved) {
            if (!Contains(itemIds, row->ItemId.Get()))
                row->Remove();
        }
    });
}

// Removes all the rows in old, then creates one for each id. The caller must already have limited
// old to this owner and type, because nothing is checked again here. An empty list of ids simply
// clears the equipment.
template <class Row>
void ReplaceEquipment(UserDataService& service, const RowList<Row>& old, DistinctProperty<int> Row::* owner,
                      int ownerId, UnlockTypeEnum type, const std::vector<int>& ids)
{
    service.Atomically([=] {
        for (const auto& row : old)
            row->Remove();
        for (const int id : ids) {
            const auto row = New<Row>();
            (*row).*owner = ownerId;
            // The type is stored as the same name the getters filter by, which is how the next
            // replacement finds this row again.
            row->EquipType = UnlockTypeName(type);
            row->EquipId = id;
            row->Create();
        }
    });
}

// Meant for Pose and Expression, the types its callers pass. For another type the getter returns
// the Item rows, and those would be the ones removed.
void Equip(UserDataService& service, const Ptr<DB::UserCharacter>& character, UnlockTypeEnum type,
           const std::vector<int>& ids)
{
    ReplaceEquipment(service, service.GetUserCharacterEquipped(character, type), &Equipped::UserCharacterId,
                     character->UserCharacterId, type, ids);
}

// The same replacement on the table of things tried on, whose rows belong to a CharacterId and not
// to a UserCharacterId. The two ids must not be mixed up, since both are plain integers.
void TryOn(UserDataService& service, int characterId, UnlockTypeEnum type, const std::vector<int>& ids)
{
    ReplaceEquipment(service, service.GetTempCharacterEquippedByCharacterId(characterId, type), &TriedOn::CharacterId,
                     characterId, type, ids);
}

}

RowList<DB::UserCharacterWornItem>
UserDataService::GetUserCharacterWornItemList(const Ptr<DB::UserCharacter>& character)
{
    return Table<DB::UserCharacterWornItem>()
        .Where(&DB::UserCharacterWornItem::UserCharacterId, character->UserCharacterId)
        .ToList();
}

// Goes through the comparison in ReplaceOutfit, so saving an unchanged outfit creates and removes
// nothing.
void UserDataService::SaveUserCharacterWornItems(const Ptr<DB::UserCharacter>& character,
                                                 const RowList<DB::Item>& newOutfit)
{
    ReplaceOutfit(*this, GetUserCharacterWornItemList(character), newOutfit,
                  &DB::UserCharacterWornItem::UserCharacterId, character->UserCharacterId);
}

// Adds one row without looking at what the character already wears, unlike
// SaveUserCharacterWornItems. It suits a character that has nothing on yet, as when the avatar is
// first dressed.
void UserDataService::AddUserWormItem(int userCharacterId, int itemId)
{
    const auto row = New<DB::UserCharacterWornItem>();
    row->UserCharacterId = userCharacterId;
    row->ItemId = itemId;
    row->Create();
}

// The filter is the item alone, so the item comes off every character wearing it. The result is
// false if nobody did.
bool UserDataService::RemoveUserWornItem(int itemId)
{
    const auto rows = Table<DB::UserCharacterWornItem>().Where(&DB::UserCharacterWornItem::ItemId, itemId).ToList();
    for (const auto& row : rows)
        row->Remove();
    return !rows.empty();
}

void UserDataService::RemoveUserCharacterWornBags()
{
    try {
        // A worn row has no category of its own, so each row's item is looked up. The choice is
        // complete before Atomically starts: an Error during a lookup is logged below, and no row
        // has been removed by then.
        const auto bags = Filter(Table<DB::UserCharacterWornItem>().ToList(), [&](const auto& row) {
            return GetItem(row->ItemId)->CategoryId == DB::Category::BagsId;
        });
        Atomically([bags] {
            for (const auto& row : bags)
                row->Remove();
        });
    } catch (const Error& error) {
        Log::Exception(error);
    }
}

RowList<Equipped> UserDataService::GetUserCharacterEquipped(const Ptr<DB::UserCharacter>& character,
                                                            UnlockTypeEnum type)
{
    // Any type but Pose and Expression is read as Item. NotSpecified therefore gives the worn
    // items here, while GetTempCharacterEquippedByCharacterId takes it to mean rows of every type.
    const bool isHeld = type == UnlockTypeEnum::Pose || type == UnlockTypeEnum::Expression;
    return Table<Equipped>()
        .Where(&Equipped::EquipType, UnlockTypeName(isHeld ? type : UnlockTypeEnum::Item))
        .Where(&Equipped::UserCharacterId, character->UserCharacterId)
        .ToList();
}

// Null stands both for no character and for a character without a pose. Taking the first row is
// enough, because SaveUserCharacterPose replaces the old rows with a single one.
Ptr<DB::Pose> UserDataService::GetUserCharacterEquippedPose(const Ptr<DB::UserCharacter>& character)
{
    const auto row = character ? FirstOrDefault(GetUserCharacterEquipped(character, UnlockTypeEnum::Pose)) : nullptr;
    return row ? GetPose(row->EquipId) : nullptr;
}

// The pose must not be null, as its id is read at once. RemoveCharacterPose is the way to have
// none.
void UserDataService::SaveUserCharacterPose(const Ptr<DB::UserCharacter>& character, const Ptr<DB::Pose>& pose)
{
    Equip(*this, character, UnlockTypeEnum::Pose, {pose->PoseId});
}

void UserDataService::RemoveCharacterPose(const Ptr<DB::UserCharacter>& character)
{
    Equip(*this, character, UnlockTypeEnum::Pose, {});
}

Ptr<DB::Expression> UserDataService::GetUserCharacterEquippedExpression(const Ptr<DB::UserCharacter>& character)
{
    const auto row =
        character ? FirstOrDefault(GetUserCharacterEquipped(character, UnlockTypeEnum::Expression)) : nullptr;
    return row ? GetExpression(row->EquipId) : nullptr;
}

void UserDataService::SaveUserCharacterExpression(const Ptr<DB::UserCharacter>& character,
                                                  const Ptr<DB::Expression>& expression)
{
    Equip(*this, character, UnlockTypeEnum::Expression, {expression->ExpressionId});
}

void UserDataService::RemoveCharacterExpression(const Ptr<DB::UserCharacter>& character)
{
    Equip(*this, character, UnlockTypeEnum::Expression, {});
}

RowList<TriedOn> UserDataService::GetTempCharacterEquippedByCharacterId(int characterId, UnlockTypeEnum type)
{
    const auto all = Table<TriedOn>().Where(&TriedOn::CharacterId, characterId);
    // The query is narrowed by type only when one is given; NotSpecified returns everything the
    // character is trying on.
    return (type == UnlockTypeEnum::NotSpecified ? all : all.Where(&TriedOn::EquipType, UnlockTypeName(type))).ToList();
}

// Replacing with an empty list deletes the rows that the getter finds for this type. With
// NotSpecified that is the pose, the expression and the items together.
void UserDataService::RemoveTempCharacterEquipped(int characterId, UnlockTypeEnum type)
{
    TryOn(*this, characterId, type, {});
}

Ptr<DB::Pose> UserDataService::GetTempCharacterEquippedPose(int characterId)
{
    const auto row = FirstOrDefault(GetTempCharacterEquippedByCharacterId(characterId, UnlockTypeEnum::Pose));
    return row ? GetPose(row->EquipId) : nullptr;
}

Ptr<DB::Expression> UserDataService::GetTempCharacterEquippedExpression(int characterId)
{
    const auto row = FirstOrDefault(GetTempCharacterEquippedByCharacterId(characterId, UnlockTypeEnum::Expression));
    return row ? GetExpression(row->EquipId) : nullptr;
}

// Gives one entry for each tried-on row, in the order the rows were read, with EquipId taken as an
// item id because the rows are limited to Item.
RowList<DB::Item> UserDataService::GetTempCharacterWornItemList(int characterId)
{
    return Mapped(GetTempCharacterEquippedByCharacterId(characterId, UnlockTypeEnum::Item),
                  [&](const auto& row) { return GetItem(row->EquipId); });
}

void UserDataService::SaveTempCharacterPose(int characterId, const Ptr<DB::Pose>& pose)
{
    TryOn(*this, characterId, UnlockTypeEnum::Pose, {pose->PoseId});
}

void UserDataService::SaveTempCharacterExpression(int characterId, const Ptr<DB::Expression>& expression)
{
    TryOn(*this, characterId, UnlockTypeEnum::Expression, {expression->ExpressionId});
}

// Only Item rows are replaced, so a pose or an expression being tried on stays.
void UserDataService::SaveTempCharacterEquipped(int characterId, const RowList<DB::Item>& items)
{
    TryOn(*this, characterId, UnlockTypeEnum::Item, Mapped(items, &DB::Item::ItemId));
}

RowList<DB::MannequinSetting> UserDataService::GetMannequinSettingList(int furnitureId)
{
    return Table<DB::MannequinSetting>().Where(&DB::MannequinSetting::FurnitureId, furnitureId).ToList();
}

// An id of 0 means no filter and returns the worn items of all mannequins.
RowList<DB::UserMannequinWornItem> UserDataService::GetUserMannequinWornItemList(int userFurnitureId)
{
    const auto all = Table<DB::UserMannequinWornItem>();
    return (userFurnitureId == 0 ? all : all.Where(&DB::UserMannequinWornItem::UserFurnitureId, userFurnitureId))
        .ToList();
}

void UserDataService::SaveUserMannequinWornItems(const Ptr<DB::UserFurniture>& mannequin,
                                                 const RowList<DB::Item>& newOutfit)
{
    // One member pointer serves as the filter for the old rows and as the column filled in new
    // ones, so both sides concern the same mannequin. The query is written out because
    // GetUserMannequinWornItemList treats 0 as everybody, and ReplaceOutfit would then remove
    // other mannequins' rows.
    constexpr auto Wearer = &DB::UserMannequinWornItem::UserFurnitureId;
    const int id = mannequin->UserFurnitureId;
    ReplaceOutfit(*this, Table<DB::UserMannequinWornItem>().Where(Wearer, id).ToList(), newOutfit, Wearer, id);
}

const RowList<DB::OutfitSlot>& UserDataService::GetOutfitSlotList()
{
    return _state->OnceFound(_state->OutfitSlots, [&] { return Table<DB::OutfitSlot>().ToList(); });
}

Ptr<DB::OutfitSlot> UserDataService::GetOutfitSlotByOutfitSlotId(int outfitSlotId)
{
    return FindRow(GetOutfitSlotList(), &DB::OutfitSlot::OutfitSlotId, outfitSlotId);
}

Ptr<DB::UserOutfitSlot> UserDataService::GetUserOutfitSlotByOutfitSlotId(int outfitSlotId)
{
    return _state->All(_state->UserOutfitSlots, &DB::UserOutfitSlot::OutfitSlotId).ValueOr(outfitSlotId);
}

// There is no flag for this: a slot is unlocked exactly when the player has a row for it, which
// CreateUserOutfitSlot provides.
bool UserDataService::IsOutfitSlotUnlocked(int outfitSlotId)
{
    return GetUserOutfitSlotByOutfitSlotId(outfitSlotId) != nullptr;
}

Ptr<DB::UserOutfitSlot> UserDataService::CreateUserOutfitSlot(int outfitSlotId)
{
    return FindOrCreate(_state->All(_state->UserOutfitSlots, &DB::UserOutfitSlot::OutfitSlotId),
                        &DB::UserOutfitSlot::OutfitSlotId, outfitSlotId);
}

// A slot the player has not unlocked is passed over without an error, so callers who need to know
// must ask IsOutfitSlotUnlocked first.
void UserDataService::SaveOutfit(int outfitSlotId, const std::string& metaStr)
{
    // Through a take-back: saved alone, an outfit that failed stayed in its slot in play, to be loaded from it, while
    // the save kept the one before.
    if (const auto slot = GetUserOutfitSlotByOutfitSlotId(outfitSlotId))
        Atomically([&] {
            slot->MetaStr = metaStr;
            slot->Save();
        });
}

std::string UserDataService::GetOutfitFromOutfitSlot(int outfitSlotId)
{
    const auto slot = GetUserOutfitSlotByOutfitSlotId(outfitSlotId);
    return slot ? slot->MetaStr : "";
}
