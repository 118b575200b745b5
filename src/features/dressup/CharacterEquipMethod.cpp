/*
 * Reads and stores a character's outfit, pose and expression through the user data service, keyed
 * either by an owned character's row or by a bare character id. `For` makes that choice once, when
 * the method object is created, so an object made before the character is owned goes on using the
 * temporary records. Neither class keeps any outfit state; both pass each call straight on, and
 * only the two outfit saves change what they are given.
 */
#include "features/dressup/CharacterEquipMethod.h"

#include "data/user/UserCharacter.h"
#include "data/user/UserCharacterWornItem.h"
#include "player/UserDataService.h"

using Korrin::Services::ItemList;

Ptr<ICharacterEquipMethod> ICharacterEquipMethod::For(const Ptr<::UserDataService>& data, int characterId)
{
    if (const auto owned = data->GetUserCharacterByCharacterId(characterId))
        return New<UserCharacterEquipMethod>(data, owned);
    return New<TempCharacterEquipMethod>(data, characterId);
}

ItemList UserCharacterEquipMethod::GetCharacterWornItemList()
{
    // Each stored row adds one entry, found or not, while the save below drops empty ones. Three
    // rows with one unknown item are read as three entries, and saved back as two.
    ItemList items;
    for (const auto& row : _data->GetUserCharacterWornItemList(_character))
        items.push_back(_data->GetItem(row->ItemId));
    return items;
}

Ptr<DB::Expression> UserCharacterEquipMethod::GetCharacterEquippedExpression()
{
    return _data->GetUserCharacterEquippedExpression(_character);
}

Ptr<DB::Pose> UserCharacterEquipMethod::GetCharacterEquippedPose()
{
    return _data->GetUserCharacterEquippedPose(_character);
}

void UserCharacterEquipMethod::SaveCharacterPose(const Ptr<DB::Pose>& pose)
{
    _data->SaveUserCharacterPose(_character, pose);
}

void UserCharacterEquipMethod::SaveCharacterExpression(const Ptr<DB::Expression>& expression)
{
    _data->SaveUserCharacterExpression(_character, expression);
}

void UserCharacterEquipMethod::SaveCharacterWornItems(const ItemList& items)
{
    // A list with nothing usable in it is still passed on, as an empty list, rather than skipped.
    RowList<DB::Item> known;
    for (const auto& item : items)
        if (item)
            known.push_back(item);
    _data->SaveUserCharacterWornItems(_character, known);
}

void UserCharacterEquipMethod::RemoveCharacterExpression()
{
    _data->RemoveCharacterExpression(_character);
}

void UserCharacterEquipMethod::RemoveCharacterPose()
{
    _data->RemoveCharacterPose(_character);
}

ItemList TempCharacterEquipMethod::GetCharacterWornItemList()
{
    return _data->GetTempCharacterWornItemList(_characterId);
}

Ptr<DB::Expression> TempCharacterEquipMethod::GetCharacterEquippedExpression()
{
    return _data->GetTempCharacterEquippedExpression(_characterId);
}

Ptr<DB::Pose> TempCharacterEquipMethod::GetCharacterEquippedPose()
{
    return _data->GetTempCharacterEquippedPose(_characterId);
}

void TempCharacterEquipMethod::SaveCharacterPose(const Ptr<DB::Pose>& pose)
{
    _data->SaveTempCharacterPose(_characterId, pose);
}

void TempCharacterEquipMethod::SaveCharacterExpression(const Ptr<DB::Expression>& expression)
{
    _data->SaveTempCharacterExpression(_characterId, expression);
}

void TempCharacterEquipMethod::SaveCharacterWornItems(const ItemList& items)
{
    RowList<DB::Item> known;
    for (const auto& item : items)
        if (item)
            known.push_back(item);
    _data->SaveTempCharacterEquipped(_characterId, known);
}

void TempCharacterEquipMethod::RemoveCharacterExpression()
{
    // One removal call serves both expression and pose here, so the unlock type alone decides
    // which of the two goes.
    _data->RemoveTempCharacterEquipped(_characterId, UnlockTypeEnum::Expression);
}

void TempCharacterEquipMethod::RemoveCharacterPose()
{
    _data->RemoveTempCharacterEquipped(_characterId, UnlockTypeEnum::Pose);
}
