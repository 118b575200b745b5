#pragma once

#include "characters/equipment/EquipmentController.h"
#include "data/Rows.h"
#include "runtime/Ptr.h"

class UserDataService;

/// Where a dressed character's worn items, pose and expression are read and stored. Every read goes to the player's
/// database, so what one method object stores another sees.
class ICharacterEquipMethod : public Object {
public:
    /// An entry is empty where the stored item is not in the game data.
    virtual Korrin::Services::ItemList GetCharacterWornItemList() = 0;
    virtual Ptr<DB::Expression> GetCharacterEquippedExpression() = 0;
    virtual Ptr<DB::Pose> GetCharacterEquippedPose() = 0;
    virtual void SaveCharacterPose(const Ptr<DB::Pose>& pose) = 0;
    virtual void SaveCharacterExpression(const Ptr<DB::Expression>& expression) = 0;
    virtual void SaveCharacterWornItems(const Korrin::Services::ItemList& items) = 0;
    virtual void RemoveCharacterExpression() = 0;
    virtual void RemoveCharacterPose() = 0;

    /// That of the player's own character with this id, else the temporary one of the game data's.
    static Ptr<ICharacterEquipMethod> For(const Ptr<::UserDataService>& data, int characterId);
};

/// A character that the player owns.
class UserCharacterEquipMethod : public ICharacterEquipMethod {
public:
    UserCharacterEquipMethod(Ptr<::UserDataService> data, Ptr<DB::UserCharacter> character)
        : _data(std::move(data)), _character(std::move(character))
    {
    }

    Korrin::Services::ItemList GetCharacterWornItemList() override;
    Ptr<DB::Expression> GetCharacterEquippedExpression() override;
    Ptr<DB::Pose> GetCharacterEquippedPose() override;
    void SaveCharacterPose(const Ptr<DB::Pose>& pose) override;
    void SaveCharacterExpression(const Ptr<DB::Expression>& expression) override;
    void SaveCharacterWornItems(const Korrin::Services::ItemList& items) override;
    void RemoveCharacterExpression() override;
    void RemoveCharacterPose() override;

private:
    Ptr<::UserDataService> _data;
    Ptr<DB::UserCharacter> _character;
};

/// A character of the game data that the player does not own, such as that of a contest entry.
class TempCharacterEquipMethod : public ICharacterEquipMethod {
public:
    TempCharacterEquipMethod(Ptr<::UserDataService> data, int characterId)
        : _data(std::move(data)), _characterId(characterId)
    {
    }

    Korrin::Services::ItemList GetCharacterWornItemList() override;
    Ptr<DB::Expression> GetCharacterEquippedExpression() override;
    Ptr<DB::Pose> GetCharacterEquippedPose() override;
    void SaveCharacterPose(const Ptr<DB::Pose>& pose) override;
    void SaveCharacterExpression(const Ptr<DB::Expression>& expression) override;
    void SaveCharacterWornItems(const Korrin::Services::ItemList& items) override;
    void RemoveCharacterExpression() override;
    void RemoveCharacterPose() override;

private:
    Ptr<::UserDataService> _data;
    int _characterId;
};
