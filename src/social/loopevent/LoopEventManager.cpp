/*
 * Keeps three maps of rows by id, loaded from the social database and then updated from the
 * server's tables. Each table goes through Apply, which finds or creates a row, fills it column by
 * column and stores it. Along the way it raises the table's highest last_update and, for events
 * and schedules, maintains the list of enabled ids. getSuitableEventSchList later joins those two
 * lists into the schedules worth showing. All of this state is guarded by the one recursive lock
 * that the owner passes in.
 */
#include "social/loopevent/LoopEventManager.h"

#include "foundation/sqlite/ISQLiteConnection.h"
#include "foundation/sqlite/TableQuery.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"
#include "social/orbly/GlobalData.h"

namespace Vessa::Orbly::LoopEvent {
namespace {

using ::Orbly::Models::DB::EventInfo;
using ::Orbly::Models::DB::EventRank;
using ::Orbly::Models::DB::EventSchedule;

/// A text cell fills its field, or empties it when it is no text.
void SetText(std::string& field, const Json& cell)
{
    field = cell.IsText() ? cell.ToString() : std::string();
}

/// A whole number or a date leaves its field as it was when the cell is not one.
void SetNumber(int& field, const Json& cell)
{
    // Only a text cell is parsed: "42" sets the field to 42, while a cell of another kind leaves
    // it alone.
    if (const auto number = cell.IsText() ? TryParseInt(cell.ToString()) : std::nullopt)
        field = *number;
}

void SetDate(DateTime& field, const Json& cell)
{
    if (const auto date = cell.IsText() ? DateTime::TryParse(cell.ToString()) : std::nullopt)
        field = *date;
}

// Column names are matched to fields here, and a name that matches none is ignored, so an extra
// column in a table does no harm. "enable" is not listed because Apply handles it before calling
// Fill.
void Fill(EventInfo& row, std::string_view column, const Json& cell)
{
    static const std::pair<std::string_view, std::string EventInfo::*> texts[] = {
        {"e_title", &EventInfo::ETitle},
        {"e_content", &EventInfo::EContent},
        {"e_desc", &EventInfo::EDesc},
        {"app", &EventInfo::App},
        {"platform", &EventInfo::Platform},
        {"e_info", &EventInfo::EInfo},
        {"version_type", &EventInfo::VersionType},
        {"version_info", &EventInfo::VersionInfo},
        {"condition", &EventInfo::Condition},
        {"prize", &EventInfo::Prize},
    };
    for (const auto& [name, field] : texts)
        if (name == column)
            return SetText(row.*field, cell);
    if (column == "last_update")
        SetNumber(row.LastUpdate, cell);
}

void Fill(EventSchedule& row, std::string_view column, const Json& cell)
{
    if (column == "e_id")
        SetNumber(row.EId, cell);
    else if (column == "start_date")
        SetDate(row.StartDate, cell);
    else if (column == "end_date")
        SetDate(row.EndDate, cell);
    else if (column == "period_type")
        SetText(row.PeriodType, cell);
    else if (column == "period_info")
        SetText(row.PeriodInfo, cell);
    else if (column == "reset_type")
        SetText(row.ResetType, cell);
    else if (column == "last_update")
        SetNumber(row.LastUpdate, cell);
}

void Fill(EventRank& row, std::string_view column, const Json& cell)
{
    static const std::pair<std::string_view, int EventRank::*> numbers[] = {
        {"win", &EventRank::Win},
        {"lost", &EventRank::Lost},
        {"rank_score", &EventRank::RankScore},
        {"result_score", &EventRank::ResultScore},
        {"last_update", &EventRank::LastUpdate},
    };
    for (const auto& [name, field] : numbers)
        if (name == column)
            return SetNumber(row.*field, cell);
    // The server sends the picture as "pic".
    if (column == "pic")
        SetText(row.ResultPic, cell);
    else if (column == "rank_data")
        SetText(row.RankData, cell);
}

// True when the row type has an Enable field. Such a type must come with a list of enabled ids,
// since Load and Apply write through that pointer without testing it. A type without the field may
// pass null, because the code that uses the list is then not compiled in.
template <class Row> constexpr bool HasEnable = requires(Row row) { row.Enable; };

// The id a row is kept under in its map. It is a reference so that Apply can also set it on a new
// row. Ranks go by their event's id, so there is at most one rank per event.
template <class Row> int& IdOf(Row& row)
{
    if constexpr (std::is_same_v<Row, EventInfo>)
        return row.EId;
    else if constexpr (std::is_same_v<Row, EventSchedule>)
        return row.EsId;
    else
        return row.EventId;
}

// Reads a whole table into a map and raises the stamp to the highest LastUpdate: rows with 100,
// 250 and 180 turn a stamp of 0 into 250. Without a database the map is empty and the stamp stays
// as it was.
template <class Row> std::map<int, Ptr<Row>> Load(std::vector<int>* enabled, int& stamp)
{
    std::map<int, Ptr<Row>> rows;
    const auto database = GlobalData::GetDB();
    if (!database)
        return rows;
    for (const Ptr<Row>& row : database->Table<Row>().ToList()) {
        rows[IdOf(*row)] = row;
        stamp = std::max(stamp, row->LastUpdate);
        if constexpr (HasEnable<Row>)
            if (row->Enable == "true")
                enabled->push_back(IdOf(*row));
    }
    return rows;
}

// Gives null for an unknown key and, unlike the map's operator[], adds no entry for it.
template <class Key, class Value> Ptr<Value> Find(const std::map<Key, Ptr<Value>>& map, Key key)
{
    const auto found = map.find(key);
    return found == map.end() ? nullptr : found->second;
}

}

// The lock belongs to the owner and is kept by reference, so it must already exist here and must
// outlive the manager.
LoopEventManager::LoopEventManager(std::recursive_mutex& lock) : _lock(lock)
{
    std::lock_guard guard(_lock);
    _eventInfoList = Load<EventInfo>(&_enableEventInfoIdList, _eventInfoLastestUpdate);
    _eventSchList = Load<EventSchedule>(&_enableEventSchIdList, _eventSchLastestUpdate);
    _eventRankList = Load<EventRank>(nullptr, _eventRankLastestUpdate);
}

int LoopEventManager::EventInfoLastUpdate() const
{
    std::lock_guard guard(_lock);
    return _eventInfoLastestUpdate;
}

int LoopEventManager::EventScheduleLastUpdate() const
{
    std::lock_guard guard(_lock);
    return _eventSchLastestUpdate;
}

int LoopEventManager::EventRankLastUpdate() const
{
    std::lock_guard guard(_lock);
    return _eventRankLastestUpdate;
}

bool LoopEventManager::HasJoinAnyEvent() const
{
    std::lock_guard guard(_lock);
    return !_eventRankList.empty();
}

// Hands out the row itself and not a copy: a later table that names the same id changes the fields
// of this very object. The same holds for the two lookups below.
Ptr<EventInfo> LoopEventManager::GetEventInfo(int eid) const
{
    std::lock_guard guard(_lock);
    return Find(_eventInfoList, eid);
}

Ptr<EventSchedule> LoopEventManager::GetEventSchedule(int esid) const
{
    std::lock_guard guard(_lock);
    return Find(_eventSchList, esid);
}

Ptr<EventRank> LoopEventManager::GetEventRank(int eid) const
{
    std::lock_guard guard(_lock);
    return Find(_eventRankList, eid);
}

void LoopEventManager::RemoveEventRankFromList(int eid)
{
    std::lock_guard guard(_lock);
    const auto found = _eventRankList.find(eid);
    if (found == _eventRankList.end())
        return;
    // The database row goes first, because the iterator and the rank it leads to are gone after
    // the erase. Without a database the rank is still dropped from memory.
    if (const auto database = GlobalData::GetDB())
        database->Delete(*found->second);
    _eventRankList.erase(found);
}

// Apply calls this with the manager's lock held, so the database lock is taken second. Code that
// takes both must keep that order, or two threads could wait for each other.
void LoopEventManager::Store(Data::IDataAccessObject& row, bool isNew)
{
    const auto database = GlobalData::GetDB();
    if (!database)
        return;
    const auto lock = database->Lock();
    // For a row that is new to the map, OR REPLACE makes SQLite overwrite a stored row with the
    // same key where a plain insert would fail.
    isNew ? database->Insert(row, "OR REPLACE") : database->Update(row);
}

// The first cell of a row is its id, whatever its title says, and the rest are matched to the
// titles by position. Titles ["e_id", "enable", "last_update"] with the row ["7", "true", "120"]
// create or update row 7, put 7 among the enabled ids and raise the stamp to at least 120.
template <class Row>
void LoopEventManager::Apply(const Json& table, bool onlyDoTheFirstOne, std::map<int, Ptr<Row>>& rows, int& stamp,
                             std::vector<int>* enabled)
{
    const Json& titles = table["title"];
    const Json& data = table["data"];
    // A table missing from the answer ends here too, so callers may pass it on without checking.
    if (!titles.IsList() || !data.IsList())
        return;
    // Held for the whole table, database writes included, so a reader sees the rows either before
    // or after the pass but not half of them.
    std::lock_guard guard(_lock);
    for (const Json& cells : data.Items()) {
        const bool hasId = cells.IsList() && cells.Count() > 0 && cells.At(0).IsText();
        const auto id = hasId ? TryParseInt(cells.At(0).ToString()) : std::nullopt;
        if (!id) {
            Log::Warning("A recurring event's row without an id is skipped");
        } else {
            Ptr<Row> row = Find(rows, *id);
            const bool isNew = !row;
            if (isNew) {
                row = New<Row>();
                IdOf(*row) = *id;
                rows[*id] = row;
            }
            // Stops at the shorter of the two lists. A column that the table leaves out keeps its
            // old value in an existing row.
            for (int i = 1; i < cells.Count() && i < titles.Count(); ++i) {
                if (!titles.At(i).IsText())
                    continue;
                const std::string column = titles.At(i).ToString();
                const Json& cell = cells.At(i);
                if constexpr (HasEnable<Row>) {
                    if (column == "enable") {
                        const std::string text = cell.IsText() ? cell.ToString() : "";
                        // An unchanged flag keeps the id's place in the list. Otherwise the id is
                        // erased before it is added, so it cannot stand there twice. With {3, 7,
                        // 9}, disabling 7 gives {3, 9}, and enabling it again gives {3, 9, 7}.
                        if (isNew || text != row->Enable) {
                            std::erase(*enabled, *id);
                            if (text == "true")
                                enabled->push_back(*id);
                        }
                        row->Enable = text;
                        continue;
                    }
                }
                Fill(*row, column, cell);
                if (column == "last_update")
                    stamp = std::max(stamp, row->LastUpdate);
            }
            Store(*row, isNew);
        }
        // Stands outside the branch above, so a first row that was skipped for want of an id also
        // ends the short pass.
        if (onlyDoTheFirstOne)
            break;
    }
}

void LoopEventManager::UpdateEventInfo(const Json& table, bool onlyDoTheFirstOne)
{
    Apply(table, onlyDoTheFirstOne, _eventInfoList, _eventInfoLastestUpdate, &_enableEventInfoIdList);
}

void LoopEventManager::UpdateEventSch(const Json& table, bool onlyDoTheFirstOne)
{
    Apply(table, onlyDoTheFirstOne, _eventSchList, _eventSchLastestUpdate, &_enableEventSchIdList);
}

void LoopEventManager::UpdateEventRank(const Json& table, bool onlyDoTheFirstOne)
{
    Apply<EventRank>(table, onlyDoTheFirstOne, _eventRankList, _eventRankLastestUpdate, nullptr);
    if (onlyDoTheFirstOne || !table["reset_eids"].IsList())
        return;
    // Runs after the rows are applied, so a rank that is both in the data and in this list ends up
    // removed.
    for (const Json& eid : table["reset_eids"].Items())
        if (const auto id = TryParseInt(eid.ToString()))
            RemoveEventRankFromList(*id);
}

std::vector<Ptr<EventObject>> LoopEventManager::getSuitableEventSchList(const std::string& version,
                                                                        DateTime nowTime) const
{
    std::lock_guard guard(_lock);
    // The time of day is cut off so that a schedule lasts through its end date: with an end at
    // midnight on the 10th, 18:30 on the 10th still passes and the 11th does not. StartDate is not
    // tested here, so schedules still to come are in the list as well.
    const DateTime today = nowTime.Date();
    std::vector<Ptr<EventObject>> suitable;
    // Events whose version check has passed, so that an event with several schedules has its
    // VersionInfo parsed once.
    std::vector<int> accepted;
    for (const int esid : _enableEventSchIdList) {
        const auto schedule = Find(_eventSchList, esid);
        if (!schedule || std::ranges::find(_enableEventInfoIdList, schedule->EId) == _enableEventInfoIdList.end() ||
            today > schedule->EndDate)
            continue;
        const auto info = Find(_eventInfoList, schedule->EId);
        if (!info)
            continue;
        if (std::ranges::find(accepted, info->EId) == accepted.end()) {
            const Json range = GlobalData::GetJsonData(info->VersionInfo);
            const std::string start = range["start_version"].ToString(), end = range["end_version"].ToString();
            // Both bounds are inclusive: with a range from 1.2 to 1.5, version 1.5 is accepted and
            // 1.6 is not. A missing bound or an unknown VersionType leaves this false and drops
            // the schedule.
            bool accepts = false;
            if (info->VersionType == "version_all")
                accepts = true;
            else if (info->VersionType == "version_start")
                accepts = range.Contains("start_version") && GlobalData::VersionCompare(version, start) >= 0;
            else if (info->VersionType == "version_range")
                accepts = range.Contains("start_version") && range.Contains("end_version") &&
                          GlobalData::VersionCompare(version, start) >= 0 &&
                          GlobalData::VersionCompare(end, version) >= 0;
            if (!accepts)
                continue;
            accepted.push_back(info->EId);
        }
        // One object per schedule, so an event with two suitable schedules appears twice.
        suitable.push_back(New<EventObject>(info, schedule));
    }
    return suitable;
}

}
