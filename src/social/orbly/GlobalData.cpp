/*
 * Keeps the state that the social code shares: one database connection, the slot rotation, the
 * developer's switches and the list of unanswered submissions. InitOrblyDB makes the connection
 * object once and connects it, and the connect callback then brings up the three managers. The
 * rotation and the submissions live in the preferences, where each setter saves at once, while the
 * switches come from a file that is cached after its first read. Submissions built by
 * MakeResumeString are found again by comparing their texts, so building, adding and deleting have
 * to agree on the form of an entry.
 */
#include "social/orbly/GlobalData.h"

#include "foundation/io/StoragePath.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sqlite/ISQLiteConnection.h"
#include "net/HttpRequestControl.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "social/orbly/AppsPriorityManager.h"
#include "social/orbly/IDataAccessObjectExtensionMethods.h"
#include "social/orbly/OrblyDBConnection.h"
#include "social/orbly/PlayerStateManager.h"
#include "social/orbly/QuestManager.h"

#include <mutex>

namespace Vessa::Orbly {
namespace {

// Allocated and never freed, so the mutex can still be locked while static objects are being
// destroyed at exit.
std::mutex& DatabaseLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

/// Made by the first InitOrblyDB and kept: a later one connects it again after DetachOrblyDB.
Ptr<OrblyDBConnection>& Database()
{
    static auto* database = new Ptr<OrblyDBConnection>;
    return *database;
}

}

void GlobalData::InitOrblyDB()
{
    // Every request built from now on, the social calls and the others alike, tries once more after a short wait.
    Net::HttpRequestControl::RetryDelay = RequestRetryDelay;
    Net::HttpRequestControl::MaxRetries = RequestMaxRetries;
    Ptr<OrblyDBConnection> database;
    {
        // The lock covers only the making and copying of the pointer. ConnectDB runs after it is
        // released, since its callback reaches into the managers, and code there that came back to
        // InitOrblyDB would block on this non-recursive mutex.
        std::lock_guard lock(DatabaseLock());
        if (!Database())
            Database() = New<OrblyDBConnection>(DatabaseName);
        database = Database();
    }
    if (database->IsConnected())
        return;
    // The stores load their tables once the database is there.
    database->ConnectDB([](const Ptr<SQLite::ISQLiteConnection>&) {
        AppsPriorityManager::Instance();
        QuestManager::Instance();
        PlayerStateManager::Instance();
    });
}

Ptr<SQLite::ISQLiteConnection> GlobalData::GetDB()
{
    return ::Orbly::Models::DB::IDataAccessObjectExtensionMethods::Connection();
}

void GlobalData::DetachOrblyDB()
{
    Ptr<OrblyDBConnection> database;
    {
        // Copied under the lock and disconnected outside it, as in InitOrblyDB. The copy is null
        // when the database was never opened, and then there is nothing to do.
        std::lock_guard lock(DatabaseLock());
        database = Database();
    }
    if (database)
        database->Disconnect();
}

namespace {
constexpr auto RegDeviceKey = "reg_device";
constexpr auto ResumeKey = "resume";
// In the order the reset deletes them.
constexpr const char* RotationKeys[] = {
    "apps_priority",      "next_app_priority_index",        "cross_promo_slot_1",
    "cross_promo_slot_2", "cross_promo_slot_1_assign_time", "cross_promo_slot_2_assign_time"};

void SaveResumeList(const Json& list)
{
    const auto preferences = IO::Preferences::Instance();
    preferences->SetString(ResumeKey, list.Serialize());
    preferences->Save();
}

/// The stored list as it stands, elements that are no entry among them; empty when nothing is stored.
Json StoredResumeList()
{
    // Text that does not parse, or that parses to something other than a list, counts as empty;
    // the next entry added then overwrites it.
    const auto stored = Json::TryParse(IO::Preferences::Instance()->GetString(ResumeKey));
    return stored && stored->IsList() ? *stored : Json::List();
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

/// The developer's switch file, read once for each save folder (a run has one); null without one or when it holds no
/// JSON object.
std::optional<Json> CheatData()
{
    struct Read {
        std::mutex Lock;
        // Empty until the first read, so the first comparison with a real path differs and the
        // file is looked up.
        std::optional<std::string> Path;
        std::optional<Json> Data;
    };
    static auto* read = new Read;
    const auto path = IO::StoragePath::Instance()->GetSecureDocumentPath("cross_promo_cheat_on.txt");
    std::lock_guard lock(read->Lock);
    if (read->Path != path) {
        read->Path = path;
        read->Data.reset();
        if (File::Exists(path)) {
            // Set before the read, so a file that exists leaves a value here even when reading it
            // fails. IsCheatOn tests only for that value and answers true, while CheatSwitch finds
            // no table in it and keeps each switch off.
            read->Data = Json();
            try {
                read->Data = GlobalData::GetJsonData(File::ReadAllText(path));
            } catch (const FileError& error) {
                Log::Warning("The cross-promotion switches cannot be read: {}", error.what());
            }
        }
    }
    return read->Data;
}

bool CheatSwitch(const char* key)
{
    const auto data = CheatData();
    // The value is read through its text: "2" turns the switch on, while "0", a negative number or
    // a text that is no integer leaves it off.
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
    // Index 4, not 3: the key table lists both slots before both assign times, so slot 1 uses 2
    // and 4, and slot 2 uses 3 and 5. Reordering the table would make these accessors read each
    // other's values.
    return IntPreference(RotationKeys[4]);
}
void GlobalData::SetCrossPromoAppSlot1AssignTime(int serverTime)
{
    SetIntPreference(RotationKeys[4], serverTime);
}
int GlobalData::CrossPromoAppSlot2()
{
    return IntPreference(RotationKeys[3]);
}
void GlobalData::SetCrossPromoAppSlot2(int appId)
{
    SetIntPreference(RotationKeys[3], appId);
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
    // The numbers are stored as texts on purpose of the comparison in IsHashtableValueEqual, where
    // a value that is no text counts as none. Stored as numbers, the ids 7 and 8 under the same
    // token would look alike, and the second submission would be taken for a copy of the first.
    return Json::Table({{"token", token}, {"qsid", std::to_string(questStateId)}, {"state", std::to_string(state)}});
}

// Leaves out the elements that are no JSON object, which StoredResumeList keeps, so a caller can
// look up keys in each entry without testing its kind.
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

namespace {
std::vector<std::string> KeysOf(const Json& entry)
{
    std::vector<std::string> keys;
    if (entry.IsTable())
        for (const auto& member : entry.Members())
            keys.push_back(member.Key);
    return keys;
}
}

bool GlobalData::IsHashtableValueEqual(const Json& first, const Json& second, const std::vector<std::string>* keys)
{
    if (&first == &second)
        return true;
    // Filled only when the caller gave no keys. It is a named local because the loop below refers
    // to it without copying.
    const std::vector<std::string> ownKeys = keys ? std::vector<std::string>() : KeysOf(first);
    const auto textAt = [](const Json& map, const std::string& key) -> std::optional<std::string> {
        const Json* value = map.Find(key);
        return value && value->IsText() ? std::optional(value->ToString()) : std::nullopt;
    };
    // The two sides are not treated alike: a key missing from the second fails at once, while one
    // missing from the first counts as none and matches a value in the second that is no text.
    // Keys outside the list are ignored, so {"a":"1","b":"2"} equals {"a":"1"} when only "a" is
    // asked for.
    for (const std::string& key : keys ? *keys : ownKeys)
        if (!second.Contains(key) || textAt(first, key) != textAt(second, key))
            return false;
    return true;
}

void GlobalData::AddToResumeList(const Json& entry)
{
    Json list = StoredResumeList();
    const auto keys = KeysOf(entry);
    // The stored element goes first and the new entry second, with the new entry's keys, so a
    // stored element with further keys still counts as a copy. An entry needs at least one key:
    // without keys each stored element would match, and nothing would be added to a list that
    // already holds something.
    if (std::ranges::any_of(list.Items(),
                            [&](const Json& stored) { return IsHashtableValueEqual(stored, entry, &keys); }))
        return;
    list.Add(entry);
    SaveResumeList(list);
}

void GlobalData::DeleteFromResumeList(const Json& entry)
{
    Json list = StoredResumeList();
    const auto keys = KeysOf(entry);
    // The same match as in AddToResumeList, so an entry without keys would erase the whole list.
    // The preferences are written only when something was erased.
    if (std::erase_if(list.Items(), [&](const Json& stored) { return IsHashtableValueEqual(stored, entry, &keys); }) >
        0)
        SaveResumeList(list);
}

void GlobalData::ResetCrossPromoData()
{
    const auto preferences = IO::Preferences::Instance();
    // Only stored keys go; what the handshake left in memory, such as ServerTime, stays as it is.
    for (const char* key : RotationKeys)
        preferences->DeleteKey(key);
    preferences->DeleteKey(ResumeKey);
}

Json GlobalData::GetJsonData(std::string_view text)
{
    auto json = Json::TryParse(text);
    // Valid JSON of another kind, such as "[1]", gives null just as broken text does, so callers
    // need a single test.
    return json && json->IsTable() ? *json : Json();
}

int GlobalData::VersionCompare(std::string_view first, std::string_view second)
{
    const auto a = Strings::Split(first, '.'), b = Strings::Split(second, '.');
    if (a.size() != 3 || b.size() != 3)
        return -1;
    // Parts are told apart as texts and ordered as numbers: "01" and "1" differ, and neither is below the other.
    for (std::size_t i = 0; i < 3; ++i) {
        // Equal parts are passed over as texts, without being parsed. For "1.2.10" against "1.2.9"
        // the first two parts match and the third compares 10 with 9, giving 1, where comparing
        // the whole texts would put "1.2.10" first. Later parts are not looked at once one
        // differs.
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
