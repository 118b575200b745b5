#include "social/orbly/GlobalData.h"

#include "data/sqlite/SQLiteConnection.h"
#include "foundation/io/StoragePath.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "social/loopevent/EventRecords.h"

#include <mutex>

namespace Vessa::Orbly {
namespace {

std::mutex& ConnectionLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

Ptr<SQLite::ISQLiteConnection>& Connection()
{
    static auto* connection = new Ptr<SQLite::ISQLiteConnection>;
    return *connection;
}

/// The cross-promotion tables, kept as the server sends them.
constexpr const char* CrossPromotionTables[] = {
    "CREATE TABLE IF NOT EXISTS initial_quest (quest_id INTEGER PRIMARY KEY, belong_app INTEGER, target_app INTEGER, "
    "target_client_quest_id INTEGER, next_quest_id INTEGER, quest_seq INTEGER, button_json TEXT, opening_slide_json "
    "TEXT, closing_slide_json TEXT, greeting_slide_json TEXT, farewell_slide_json TEXT, reward_json TEXT, "
    "success_req_json TEXT, trigger_json TEXT, last_update INTEGER, can_download TEXT)",
    "CREATE TABLE IF NOT EXISTS new_quest_state_record (quest_state_record_id INTEGER PRIMARY KEY, device_id INTEGER, "
    "orb_ly_user_id INTEGER, quest_id INTEGER, state TEXT, is_completed_by_right_iq INTEGER, last_update INTEGER)",
    "CREATE TABLE IF NOT EXISTS player_state_record (psr_id INTEGER PRIMARY KEY, device_id INTEGER, orb_ly_user_id "
    "INTEGER, belong_app INTEGER, level INTEGER, tutorial_finish TEXT, extra_parameter TEXT, last_update INTEGER)",
    "CREATE TABLE IF NOT EXISTS new_apps_priority (app_id INTEGER PRIMARY KEY, app_name TEXT, app_short_form TEXT, "
    "priority INTEGER, state TEXT, ios_path TEXT, android_path TEXT, kindle_path TEXT, last_update INTEGER, "
    "can_download TEXT)",
};

}

void GlobalData::InitOrblyDB()
{
    std::lock_guard lock(ConnectionLock());
    if (Connection())
        return;
    const auto connection =
        New<SQLite::SQLiteConnection>(IO::StoragePath::Instance()->GetSecureDocumentPath(DatabaseName));
    for (const char* table : CrossPromotionTables)
        connection->Execute(table);
    connection->CreateTable(::Orbly::Models::DB::EventInfo::Schema());
    connection->CreateTable(::Orbly::Models::DB::EventSchedule::Schema());
    connection->CreateTable(::Orbly::Models::DB::EventRank::Schema());
    Connection() = connection;
}

Ptr<SQLite::ISQLiteConnection> GlobalData::GetDB()
{
    std::lock_guard lock(ConnectionLock());
    return Connection();
}

void GlobalData::DetachOrblyDB()
{
    std::lock_guard lock(ConnectionLock());
    if (const auto connection = std::exchange(Connection(), nullptr))
        connection->Close();
}

Json GlobalData::GetJsonData(std::string_view text)
{
    auto json = Json::TryParse(text);
    return json && json->IsTable() ? *json : Json();
}

int GlobalData::VersionCompare(std::string_view first, std::string_view second)
{
    const auto parts = [](std::string_view version) {
        std::vector<int64_t> numbers;
        for (const std::string& part : Strings::Split(version, '.')) {
            const auto number = TryParseLong(part);
            if (!number)
                return std::vector<int64_t>();
            numbers.push_back(*number);
        }
        return numbers.size() == 3 ? numbers : std::vector<int64_t>();
    };
    const auto a = parts(first), b = parts(second);
    if (a.empty() || b.empty())
        return -1;
    for (int i = 0; i < 3; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

}
