#include "social/orbly/GlobalData.h"

#include "data/sqlite/SQLiteConnection.h"
#include "foundation/io/StoragePath.h"
#include "foundation/preferences/Preferences.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "social/loopevent/EventRecords.h"
#include "social/orbly/CrossPromoRecords.h"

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

}

void GlobalData::InitOrblyDB()
{
    std::lock_guard lock(ConnectionLock());
    if (Connection())
        return;
    const auto connection =
        New<SQLite::SQLiteConnection>(IO::StoragePath::Instance()->GetSecureDocumentPath(DatabaseName));
    connection->CreateTable(::Orbly::Models::DB::InitialQuest::Schema());
    connection->CreateTable(::Orbly::Models::DB::NewQuestStateRecord::Schema());
    connection->CreateTable(::Orbly::Models::DB::PlayerStateRecord::Schema());
    connection->CreateTable(::Orbly::Models::DB::NewAppsPriority::Schema());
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

namespace {
constexpr auto RegDeviceKey = "reg_device";
constexpr auto ResumeKey = "resume";
constexpr const char* RotationKeys[] = {"apps_priority",      "next_app_priority_index",
                                        "cross_promo_slot_1", "cross_promo_slot_1_assign_time",
                                        "cross_promo_slot_2", "cross_promo_slot_2_assign_time"};

void SaveResumeList(const std::vector<Json>& entries)
{
    Json list = Json::List();
    for (const Json& entry : entries)
        list.Add(entry);
    const auto preferences = IO::Preferences::Instance();
    preferences->SetString(ResumeKey, list.Serialize());
    preferences->Save();
}
}

bool GlobalData::HasRegDevice()
{
    return IO::Preferences::Instance()->GetInt(RegDeviceKey) > 0;
}

void GlobalData::SetHasRegDevice(bool registered)
{
    const auto preferences = IO::Preferences::Instance();
    preferences->SetInt(RegDeviceKey, registered ? 1 : 0);
    preferences->Save();
}

Json GlobalData::MakeResumeString(const std::string& token, int questStateId, int state)
{
    return Json::Table({{"token", token}, {"qsid", std::to_string(questStateId)}, {"state", std::to_string(state)}});
}

std::vector<Json> GlobalData::GetQuestStateResumeList()
{
    const auto list = Json::TryParse(IO::Preferences::Instance()->GetString(ResumeKey));
    std::vector<Json> entries;
    if (list && list->IsList())
        for (const Json& entry : list->Items())
            if (entry.IsTable())
                entries.push_back(entry);
    return entries;
}

void GlobalData::AddToResumeList(const Json& entry)
{
    auto entries = GetQuestStateResumeList();
    if (std::ranges::find(entries, entry) != entries.end())
        return;
    entries.push_back(entry);
    SaveResumeList(entries);
}

void GlobalData::DeleteFromResumeList(const Json& entry)
{
    auto entries = GetQuestStateResumeList();
    std::erase(entries, entry);
    SaveResumeList(entries);
}

void GlobalData::ResetCrossPromoData()
{
    const auto preferences = IO::Preferences::Instance();
    for (const char* key : RotationKeys)
        preferences->DeleteKey(key);
    preferences->DeleteKey(ResumeKey);
    preferences->Save();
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
