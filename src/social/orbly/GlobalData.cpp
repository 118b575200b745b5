#include "social/orbly/GlobalData.h"

#include "data/DatabaseRepair.h"
#include "data/sqlite/SQLiteConnection.h"
#include "foundation/io/StoragePath.h"
#include "foundation/preferences/Preferences.h"
#include "net/HttpRequestControl.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "social/loopevent/EventRecords.h"
#include "social/orbly/AppsPriorityManager.h"
#include "social/orbly/CrossPromoRecords.h"
#include "social/orbly/PlayerStateManager.h"
#include "social/orbly/QuestManager.h"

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
    // Every request built from now on, the social calls and the others alike, tries once more after a short wait.
    Net::HttpRequestControl::RetryDelay = RequestRetryDelay;
    Net::HttpRequestControl::MaxRetries = RequestMaxRetries;
    {
        std::lock_guard lock(ConnectionLock());
        if (Connection())
            return;
        Connection() = CreateDB();
    }
    // The stores load their tables once the database is there.
    AppsPriorityManager::Instance();
    QuestManager::Instance();
    PlayerStateManager::Instance();
}

Ptr<SQLite::ISQLiteConnection> GlobalData::CreateDB()
{
    const std::string path = IO::StoragePath::Instance()->GetSecureDocumentPath(DatabaseName);
    // Only the server's answers live here: a damaged file is kept aside, and they are all fetched again.
    SetAsideWhenDamaged(path);
    const auto connection = New<SQLite::SQLiteConnection>(path);
    // One commit for all the tables: each statement alone would wait for the disk, a few dozen times on a first start.
    connection->RunInTransaction([&] {
        connection->CreateTable(::Orbly::Models::DB::InitialQuest::Schema());
        connection->CreateTable(::Orbly::Models::DB::NewQuestStateRecord::Schema());
        connection->CreateTable(::Orbly::Models::DB::PlayerStateRecord::Schema());
        connection->CreateTable(::Orbly::Models::DB::NewAppsPriority::Schema());
        connection->CreateTable(::Orbly::Models::DB::EventInfo::Schema());
        connection->CreateTable(::Orbly::Models::DB::EventSchedule::Schema());
        connection->CreateTable(::Orbly::Models::DB::EventRank::Schema());
    });
    return connection;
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

namespace {
int IntPreference(const char* key)
{
    return IO::Preferences::Instance()->GetInt(key);
}

void SetIntPreference(const char* key, int value)
{
    const auto preferences = IO::Preferences::Instance();
    preferences->SetInt(key, value);
    preferences->Save();
}

/// The developer's switch file, read once; null without one or when it holds no JSON object.
const std::optional<Json>& CheatData()
{
    static const auto* data = [] {
        const auto path = IO::StoragePath::Instance()->GetSecureDocumentPath("cross_promo_cheat_on.txt");
        std::optional<Json> read;
        if (File::Exists(path)) {
            read = Json();
            try {
                read = GlobalData::GetJsonData(File::ReadAllText(path));
            } catch (const FileError& error) {
                Log::Warning("The cross-promotion switches cannot be read: {}", error.what());
            }
        }
        return new std::optional<Json>(std::move(read));
    }();
    return *data;
}

bool CheatSwitch(const char* key)
{
    const auto& data = CheatData();
    return data && data->IsTable() && data->Contains(key) && TryParseInt((*data)[key].ToString()).value_or(0) > 0;
}
}

std::string GlobalData::AppsPriorityString()
{
    return IO::Preferences::Instance()->GetString(RotationKeys[0]);
}

void GlobalData::SetAppsPriorityString(const std::string& fingerprint)
{
    const auto preferences = IO::Preferences::Instance();
    preferences->SetString(RotationKeys[0], fingerprint);
    preferences->Save();
}

int GlobalData::NextAppPriorityIndex()
{
    return IntPreference(RotationKeys[1]);
}
void GlobalData::SetNextAppPriorityIndex(int index)
{
    SetIntPreference(RotationKeys[1], index);
}
int GlobalData::CrossPromoAppSlot1()
{
    return IntPreference(RotationKeys[2]);
}
void GlobalData::SetCrossPromoAppSlot1(int appId)
{
    SetIntPreference(RotationKeys[2], appId);
}
int GlobalData::CrossPromoAppSlot1AssignTime()
{
    return IntPreference(RotationKeys[3]);
}
void GlobalData::SetCrossPromoAppSlot1AssignTime(int serverTime)
{
    SetIntPreference(RotationKeys[3], serverTime);
}
int GlobalData::CrossPromoAppSlot2()
{
    return IntPreference(RotationKeys[4]);
}
void GlobalData::SetCrossPromoAppSlot2(int appId)
{
    SetIntPreference(RotationKeys[4], appId);
}
int GlobalData::CrossPromoAppSlot2AssignTime()
{
    return IntPreference(RotationKeys[5]);
}
void GlobalData::SetCrossPromoAppSlot2AssignTime(int serverTime)
{
    SetIntPreference(RotationKeys[5], serverTime);
}

bool GlobalData::IsCheatOn()
{
    return CheatData().has_value();
}
bool GlobalData::IsBeta()
{
    return CheatSwitch("beta");
}
bool GlobalData::ActiveAllApp()
{
    return CheatSwitch("active_all_app");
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
    const auto a = Strings::Split(first, '.'), b = Strings::Split(second, '.');
    if (a.size() != 3 || b.size() != 3)
        return -1;
    // Parts are told apart as texts and ordered as numbers: "01" and "1" differ, and neither is below the other.
    for (std::size_t i = 0; i < 3; ++i) {
        if (a[i] == b[i])
            continue;
        const auto x = TryParseLong(a[i]), y = TryParseLong(b[i]);
        if (!x || !y)
            return -1;
        return *x < *y ? -1 : 1;
    }
    return 0;
}

}
