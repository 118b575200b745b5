/*
 * Answers the cross-promotion calls of the game from four SQLite tables: apps, quests, the quest
 * states of each device, and events. A handshake first seeds the apps and quests from the content
 * folder, then sends the rows newer than the client's stamps, and gives a device named in it the
 * offered quests as accepted states. Later calls read those states or move them from accepted to
 * completed to rewarded. Changes travel by `last_update`, in Unix seconds: a row is sent only
 * while its stamp is greater than the one the client passes.
 */
#include "backend/DataModel.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Clock.h"

namespace LocalBackend {
namespace {
// The columns of `cp_app` that go to the client. `bundle` is left out: it serves only to recognise
// the app that asks.
constexpr const char* AppColumns[] = {"app_id",   "app_name",     "app_short_form", "priority",    "state",
                                      "ios_path", "android_path", "kindle_path",    "last_update", "can_download"};
// Used both for the handshake's reply and for the seed, so each name must be a column of
// `cp_quest` and is also the key read from a quest in the content file.
constexpr const char* QuestColumns[] = {
    "quest_id",           "belong_app",          "target_app",          "target_client_quest_id",
    "next_quest_id",      "quest_seq",           "button_json",         "opening_slide_json",
    "closing_slide_json", "greeting_slide_json", "farewell_slide_json", "reward_json",
    "success_req_json",   "trigger_json",        "last_update",         "can_download"};
// The table's `device` column, by which the rows are looked up, is not among those sent;
// `device_id` is a different column.
constexpr const char* StateColumns[] = {"quest_state_record_id",    "device_id",  "orb_ly_user_id", "quest_id", "state",
                                        "is_completed_by_right_iq", "last_update"};

// Reads a number by way of its text, so 5 and "5" give the same. Text that does not parse gives 0,
// which as a stamp selects every row with a positive `last_update`.
int64_t Number(const Json& value)
{
    return TryParseLong(value.ToString()).value_or(0);
}

std::string Text(const Json& value, std::string_view name)
{
    const std::string text = value.ToString();
    // The limit counts bytes, not characters: 128 pass, 129 throw.
    if (text.size() > 128)
        throw ArgumentError("{} is too long", name);
    return text;
}

int64_t Stamp()
{
    return Clock::UtcNow().ToUnixSeconds();
}

/// The states of a device, changed since the stamp.
Json StatesOf(Store& database, const std::string& device, int64_t since)
{
    // The stamps are kept as text, and compared as text "999" would be greater than "1000"; hence
    // the cast on both sides.
    return TableOf(database, "cp_state", StateColumns,
                   "device = ? AND CAST(last_update AS INTEGER) > CAST(? AS INTEGER) ORDER BY CAST("
                   "quest_state_record_id AS INTEGER)",
                   {device, std::to_string(since)});
}

/// The apps and quests of the content's "server/cross-promo.json", once: rows already there are kept.
void Seed(const Call& call)
{
    const std::string path = Path::Join(call.ContentFolder, "server/cross-promo.json");
    // Without the file the tables stay as they are, and the handshake goes on with whatever they
    // hold.
    if (!File::Exists(path))
        return;
    const Json content = Json::Parse(File::ReadAllText(path));
    // Table and column names are put into the statement's text, so they must come from the code,
    // as in both calls below; the values from the content are bound. The column list must not be
    // empty, since the length of the marks is worked out from it.
    const auto insert = [&](const char* table, const Json& rows, std::vector<std::string> columns) {
        for (const Json& row : rows.Items()) {
            std::vector<Json> values;
            for (const std::string& column : columns)
                values.push_back(row[column].ToString());
            // One mark for each column with commas between: 3 columns give 5 characters, and
            // setting places 0, 2 and 4 makes "?,?,?".
            std::string marks(columns.size() * 2 - 1, ',');
            for (std::size_t i = 0; i < marks.size(); i += 2)
                marks[i] = '?';
            // A row added to the file arrives at the next handshake, but an edit to a row whose id
            // is already in the table has no effect there.
            call.Database.Run(
                fmt::format("INSERT OR IGNORE INTO {} ({}) VALUES ({})", table, fmt::join(columns, ", "), marks),
                values);
        }
    };
    insert("cp_app", content["apps"],
           {"app_id", "app_name", "app_short_form", "priority", "state", "android_path", "last_update", "bundle"});
    std::vector<std::string> questColumns(std::begin(QuestColumns), std::end(QuestColumns));
    // `offered` is stored for the server's own use in the handshake and is not in the list sent to
    // the client.
    questColumns.push_back("offered");
    insert("cp_quest", content["quests"], questColumns);
}

/// The apps and the quests changed since the client's stamps; the app that asks is told its short name. A quest that
/// the server offers to every player is accepted for a device at its first handshake.
Json Handshake(const Call& call, int appsIndex, const std::string& device)
{
    // Must come before the queries below, which on a new database would otherwise find neither the
    // app nor any offered quest.
    Seed(call);
    // The three arguments lie side by side from `appsIndex`: the apps' stamp, the quests' stamp,
    // the bundle. With 14 they are 14, 15 and 16; with 0 they are 0, 1 and 2.
    const auto apps = call.Database.Run("SELECT app_short_form FROM cp_app WHERE bundle = ?",
                                        {Text(call.Argument(appsIndex + 2), "app")});
    // A quest is inserted only if the device has no state for it, whatever that state is, so a
    // later handshake neither doubles it nor sets a completed one back to accepted. The fixed '1'
    // values fill the columns the client sees, while `device` holds the real owner.
    for (const Json& quest : call.Database.Run("SELECT quest_id FROM cp_quest WHERE offered = 'true'"))
        if (!device.empty() &&
            call.Database.Run("SELECT 1 FROM cp_state WHERE device = ? AND quest_id = ?", {device, quest["quest_id"]})
                .empty())
            call.Database.Run(
                "INSERT INTO cp_state (device_id, orb_ly_user_id, quest_id, state, "
                "is_completed_by_right_iq, last_update, device) VALUES ('1', '1', ?, 'accepted', '0', ?, ?)",
                {quest["quest_id"], std::to_string(Stamp()), device});
    // An app whose bundle is not in the table gets an empty short name and "0" for enabled, but
    // still the lists of apps and quests.
    return Json::Table({{"app_short_name", apps.empty() ? Json("") : apps.front()["app_short_form"]},
                        {"cross_promo_enable", apps.empty() ? "0" : "1"},
                        {"server_time", std::to_string(Stamp())},
                        {"apps_lift_time_value", "3"},
                        {"apps_priority", TableOf(call.Database, "cp_app", AppColumns,
                                                  "CAST(last_update AS INTEGER) > CAST(? AS INTEGER)",
                                                  {std::to_string(Number(call.Argument(appsIndex)))})},
                        {"init_quest", TableOf(call.Database, "cp_quest", QuestColumns,
                                               "CAST(last_update AS INTEGER) > CAST(? AS INTEGER)",
                                               {std::to_string(Number(call.Argument(appsIndex + 1)))})}});
}

/// Moves one of the device's states on: complete from accepted, reward from completed, each once.
Json Advance(const Call& call, const char* from, const char* to)
{
    const std::string device = Text(call.Argument(0), "deviceId");
    const std::string state = std::to_string(Number(call.Argument(2)));
    // This query ties the record to the device and to the expected state; the update below goes by
    // the record id alone and relies on it. A repeated call finds the state already moved on and
    // gets success "0" with nothing changed.
    const int changed =
        static_cast<int>(call.Database
                             .Run("SELECT 1 FROM cp_state WHERE device = ? AND quest_state_record_id = ? AND state = ?",
                                  {device, state, from})
                             .size());
    if (changed == 0)
        return Json::Table({{"success", "0"}});
    // One second ahead, so that the strict comparison in `StatesOf` still finds the row when the
    // client's stamp is from this same second: with 1000 for both, the row gets 1001, and 1001 >
    // 1000.
    call.Database.Run("UPDATE cp_state SET state = ?, last_update = ? WHERE quest_state_record_id = ?",
                      {to, std::to_string(Stamp() + 1), state});
    return Json::Table(
        {{"success", "1"}, {"quest_state_record", StatesOf(call.Database, device, Number(call.Argument(3)))}});
}

// The tables are created only if absent, so a column added to a statement here does not reach a
// database that already has the table. `quest_state_record_id` is an integer primary key, which
// SQLite fills in when an insert leaves it out.
const DataModel crossPromo(
    "Vessa_Orbly_CrossPromoQuestSystem",
    {"CREATE TABLE IF NOT EXISTS cp_app (app_id TEXT PRIMARY KEY, app_name TEXT, app_short_form TEXT, priority TEXT, "
     "state TEXT, ios_path TEXT, android_path TEXT, kindle_path TEXT, last_update TEXT, can_download TEXT, bundle "
     "TEXT)",
     "CREATE TABLE IF NOT EXISTS cp_quest (quest_id TEXT PRIMARY KEY, belong_app TEXT, target_app TEXT, "
     "target_client_quest_id TEXT, next_quest_id TEXT, quest_seq TEXT, button_json TEXT, opening_slide_json TEXT, "
     "closing_slide_json TEXT, greeting_slide_json TEXT, farewell_slide_json TEXT, reward_json TEXT, "
     "success_req_json TEXT, trigger_json TEXT, last_update TEXT, can_download TEXT, offered TEXT)",
     "CREATE TABLE IF NOT EXISTS cp_state (quest_state_record_id INTEGER PRIMARY KEY, device_id TEXT, orb_ly_user_id "
     "TEXT, quest_id TEXT, state TEXT, is_completed_by_right_iq TEXT, last_update TEXT, device TEXT)",
     "CREATE TABLE IF NOT EXISTS cp_event (device TEXT, event_id TEXT, event_value TEXT)"},
    {{"actionGetUpdateCrossPromoDataAtFirstTimeNew",
      [](const Call& call) { return Handshake(call, 14, Text(call.Argument(0), "device_unique_id")); }},
     {"actionGetUpdatedCrossPromoDataNew",
      [](const Call& call) {
          // A registered device is not named in the handshake; the states follow with its own id.
          return Handshake(call, 0, "");
      }},
     {"actionGetUpdatedQuestState",
      [](const Call& call) {
          // The stamp is argument 2 here, but argument 3 in the calls that advance a state, where
          // argument 2 is the record id.
          const std::string device = Text(call.Argument(0), "deviceId");
          return Json::Table({{"quest_state_record", StatesOf(call.Database, device, Number(call.Argument(2)))}});
      }},
     {"actionCompleteQuestNew", [](const Call& call) { return Advance(call, "accepted", "completed"); }},
     {"actionRewardQuest", [](const Call& call) { return Advance(call, "completed", "rewarded"); }},
     {"actionFinishEvent",
      [](const Call& call) {
          // The insert names no columns, so the values must keep the table's order. Nothing makes
          // a row unique: the same event sent twice is kept twice.
          call.Database.Run("INSERT INTO cp_event VALUES (?, ?, ?)",
                            {Text(call.Argument(0), "deviceId"), std::to_string(Number(call.Argument(3))),
                             std::to_string(Number(call.Argument(4)))});
          return Json::Table({{"success", "1"}});
      }},
     {"actionResetCrossPromoQuestForClient", [](const Call& call) {
          // Only the states go; the device's events stay. At its next first-time handshake the
          // device has no states, so the offered quests are accepted for it again.
          call.Database.Run("DELETE FROM cp_state WHERE device = ?", {Text(call.Argument(0), "deviceId")});
          return Json::Table({{"success", "1"}});
      }}});
}
}
