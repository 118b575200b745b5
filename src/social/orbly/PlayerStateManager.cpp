#include "social/orbly/PlayerStateManager.h"

#include "data/sqlite/ISQLiteConnection.h"
#include "data/sqlite/TableQuery.h"
#include "social/orbly/GlobalData.h"
#include "social/orbly/ServerTable.h"

namespace Vessa::Orbly {

PlayerStateManager& PlayerStateManager::Instance()
{
    static auto* manager = new PlayerStateManager;
    return *manager;
}

PlayerStateManager::PlayerStateManager()
{
    if (const auto database = GlobalData::GetDB())
        for (const Ptr<Record>& record : database->Table<Record>().ToList()) {
            _records[record->PsrId] = record;
            _lastestUpdate = std::max(_lastestUpdate, record->LastUpdate);
        }
}

Ptr<PlayerStateManager::Record> PlayerStateManager::GetPlayerStateByApp(int appId) const
{
    for (const auto& [id, record] : _records)
        if (record->BelongApp == appId)
            return record;
    return nullptr;
}

void PlayerStateManager::Update(const Json& table, bool onlyDoTheFirstOne)
{
    const auto database = GlobalData::GetDB();
    ForEachServerRow(table, onlyDoTheFirstOne, [&](int id, const auto& cells) {
        Ptr<Record>& record = _records[id];
        const bool isNew = !record;
        if (isNew) {
            record = New<Record>();
            record->PsrId = id;
        }
        for (const auto& [column, cell] : cells) {
            if (column == "device_id")
                record->DeviceId = NumberCell(cell, record->DeviceId);
            else if (column == "orb_ly_user_id")
                record->OrblyUserId = NumberCell(cell, record->OrblyUserId);
            else if (column == "belong_app")
                record->BelongApp = NumberCell(cell, record->BelongApp);
            else if (column == "level")
                record->Level = NumberCell(cell, record->Level);
            else if (column == "tutorial_finish")
                record->TutorialFinish = TextCell(cell);
            else if (column == "extra_parameter")
                record->ExtraParameter = TextCell(cell);
            else if (column == "last_update")
                record->LastUpdate = NumberCell(cell, record->LastUpdate);
        }
        _lastestUpdate = std::max(_lastestUpdate, record->LastUpdate);
        if (database)
            isNew ? database->Insert(*record, "OR REPLACE") : database->Update(*record);
    });
}

void PlayerStateManager::ResetAllData()
{
    if (const auto database = GlobalData::GetDB())
        database->Execute("DELETE FROM player_state_record");
    _records.clear();
    _lastestUpdate = 0;
}

}
