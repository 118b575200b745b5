/*
 * Keeps player state records in memory, keyed by PsrId, next to an index from app id to PsrId. The
 * constructor fills both from the social database, and Update merges server tables into the same
 * maps and stores the merged rows. The latest-update stamp rises with the highest LastUpdate seen,
 * unless the setter or a reset changes it. Without a database, loading and storing are skipped and
 * the merge works in memory.
 */
#include "social/orbly/PlayerStateManager.h"

#include "foundation/sqlite/ISQLiteConnection.h"
#include "foundation/sqlite/TableQuery.h"
#include "runtime/Log.h"
#include "social/orbly/GlobalData.h"
#include "social/orbly/OfTheRun.h"
#include "social/orbly/ServerTable.h"

namespace Vessa::Orbly {

namespace {
/// Never destroyed, since a worker may outlive `main`.
OfTheRun<PlayerStateManager>& manager = *new OfTheRun<PlayerStateManager>;
}

PlayerStateManager& PlayerStateManager::Instance()
{
    return manager.Get();
}

PlayerStateManager::PlayerStateManager()
{
    if (const auto database = GlobalData::GetDB())
        for (const Ptr<Record>& record : database->Table<Record>().ToList()) {
            // The first row with a given PsrId wins. A later duplicate is skipped whole, so it
            // changes neither the app index nor the stamp.
            if (!_records.try_emplace(record->PsrId, record).second)
                continue;
            _appsPlayerStateList.try_emplace(record->BelongApp, record->PsrId);
            _lastestUpdate = std::max(_lastestUpdate, record->LastUpdate);
        }
}

Ptr<PlayerStateManager::Record> PlayerStateManager::GetPlayerStateRecord(int psrId) const
{
    const auto found = _records.find(psrId);
    return found == _records.end() ? nullptr : found->second;
}

Ptr<PlayerStateManager::Record> PlayerStateManager::GetPlayerStateRecordByAppId(int appId) const
{
    const auto found = _appsPlayerStateList.find(appId);
    // The index holds ids, not records, so the second lookup decides: an id without a record gives
    // null, just as an unknown app does.
    return found == _appsPlayerStateList.end() ? nullptr : GetPlayerStateRecord(found->second);
}

void PlayerStateManager::Update(const Json& table, bool onlyDoTheFirstOne)
{
    if (!table.IsTable() || !table.Contains("data") || !table.Contains("title"))
        return;
    Log::Info("player state update start");
    const auto database = GlobalData::GetDB();
    ForEachServerRow(table, onlyDoTheFirstOne, [&](int id, const auto& cells) {
        Ptr<Record> record = GetPlayerStateRecord(id);
        const bool isNew = !record;
        // A known record is changed in place, so columns missing from the row keep their earlier
        // values.
        if (isNew) {
            record = New<Record>();
            record->PsrId = id;
        }
        for (const auto& [column, cell] : cells) {
            if (column == "device_id")
                record->DeviceId = NumberCell(cell);
            else if (column == "orb_ly_user_id")
                record->OrblyUserId = NumberCell(cell);
            else if (column == "belong_app") {
                record->BelongApp = NumberCell(cell);
                // Assignment replaces an earlier entry, where the constructor's try_emplace keeps
                // it: if rows 4 and 9 both name app 2, app 2 leads to 9.
                _appsPlayerStateList[record->BelongApp] = id;
            } else if (column == "level")
                record->Level = NumberCell(cell);
            else if (column == "tutorial_finish")
                record->TutorialFinish = TextCell(cell);
            else if (column == "extra_parameter")
                record->ExtraParameter = TextCell(cell);
            else if (column == "last_update")
                record->LastUpdate = NumberCell(cell);
        }
        // Taking the maximum keeps an older row from moving the stamp back: with 500 held, a row
        // stamped 300 leaves 500.
        _lastestUpdate = std::max(_lastestUpdate, record->LastUpdate);
        // A new record joins the store once all its cells have been read: one that stops the merge is not kept.
        if (isNew)
            _records.emplace(id, record);
        if (database)
            isNew ? database->Insert(*record, "OR REPLACE") : database->Update(*record);
    });
    Log::Info("player state update end");
}

void PlayerStateManager::ResetAllData()
{
    if (const auto database = GlobalData::GetDB())
        database->Execute("DELETE FROM player_state_record");
    _lastestUpdate = 0;
}

}
