#include "backend/DataModel.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Clock.h"

namespace LocalBackend {
namespace {
constexpr const char* EventColumns[] = {"e_id",      "e_title",  "e_content",  "e_desc",       "enable",
                                        "app",       "platform", "e_info",     "version_type", "version_info",
                                        "condition", "prize",    "last_update"};
constexpr const char* ScheduleColumns[] = {"es_id",       "e_id",        "start_date", "end_date",   "enable",
                                           "period_type", "period_info", "reset_type", "last_update"};
constexpr const char* RankColumns[] = {"event_id",     "win", "lost",      "rank_score",
                                       "result_score", "pic", "rank_data", "last_update"};

std::string ServerTime()
{
    return Clock::UtcNow().ToString("yyyy-MM-dd HH:mm:ss");
}

int64_t Stamp(const Json& value)
{
    return TryParseLong(value.ToString()).value_or(0);
}

/// The events and schedules changed since the stamps the client holds, with the server's clock.
Json GetEvent(const Call& call)
{
    const Json eventStamp = std::to_string(Stamp(call.Argument(2)));
    const Json scheduleStamp = std::to_string(Stamp(call.Argument(3)));
    return Json::Table(
        {{"server_time", ServerTime()},
         {"event_info",
          TableOf(call.Database, "loop_event", EventColumns,
                  "CAST(last_update AS INTEGER) > CAST(? AS INTEGER) ORDER BY CAST(e_id AS INTEGER)", {eventStamp})},
         {"event_sch", TableOf(call.Database, "loop_event_schedule", ScheduleColumns,
                               "CAST(last_update AS INTEGER) > CAST(? AS INTEGER) ORDER BY CAST(es_id AS INTEGER)",
                               {scheduleStamp})}});
}

std::string DeviceOf(const Call& call, int index)
{
    const std::string device = call.Argument(index).ToString();
    if (device.empty() || device.size() > 128)
        throw ArgumentError("A device id is needed");
    return device;
}

/// The player's ranks changed since the stamp. A device that never entered an event is not registered.
Json GetUserRankingRel(const Call& call)
{
    const std::string device = DeviceOf(call, 0);
    const auto entries = call.Database.Run("SELECT name FROM loop_event_entry WHERE device = ? LIMIT 1", {device});
    Json answer = Json::Table({{"user_reg", entries.empty() ? "0" : "1"}});
    if (!entries.empty()) {
        answer.Set("user_id", device);
        answer.Set("user_name", entries.front()["name"]);
        answer.Set("user_profile_pic", "");
    }
    answer.Set("data", TableOf(call.Database, "loop_event_entry", RankColumns,
                               "device = ? AND CAST(last_update AS INTEGER) > CAST(? AS INTEGER)",
                               {device, std::to_string(Stamp(call.Argument(3)))}));
    return answer;
}

/// Enters the device in an event that exists and is switched on.
Json RegEventUser(const Call& call)
{
    const std::string eid = std::to_string(Stamp(call.Argument(0)));
    const std::string device = DeviceOf(call, 2);
    const std::string name = call.Argument(3).ToString().substr(0, 40);
    if (call.Database.Run("SELECT e_id FROM loop_event WHERE e_id = ? AND enable = 'true'", {eid}).empty())
        return Json::Table({{"success", "0"}});
    call.Database.Run("INSERT OR IGNORE INTO loop_event_entry (event_id, device, name, win, lost, rank_score, "
                      "result_score, pic, rank_data, last_update) VALUES (?, ?, ?, '0', '0', '0', '0', '', '{}', ?)",
                      {eid, device, name, std::to_string(Clock::UtcNow().ToUnixSeconds())});
    return Json::Table({{"success", "1"},
                        {"user_id", device},
                        {"user_name", name},
                        {"user_profile_pic", ""},
                        {"data", TableOf(call.Database, "loop_event_entry", RankColumns, "device = ? AND event_id = ?",
                                         {device, eid})}});
}

/// What this stand-in does not keep: ranking, challenges and their pictures are refused.
Json Refused(const Call&)
{
    return Json::Table({{"success", "0"}});
}

const DataModel schedules(
    "Vessa_Orbly_EventScheduleSystem",
    {"CREATE TABLE IF NOT EXISTS loop_event (e_id TEXT PRIMARY KEY, e_title TEXT, e_content TEXT, e_desc TEXT, "
     "enable TEXT, app TEXT, platform TEXT, e_info TEXT, version_type TEXT, version_info TEXT, condition TEXT, prize "
     "TEXT, last_update TEXT)",
     "CREATE TABLE IF NOT EXISTS loop_event_schedule (es_id TEXT PRIMARY KEY, e_id TEXT, start_date TEXT, end_date "
     "TEXT, enable TEXT, period_type TEXT, period_info TEXT, reset_type TEXT, last_update TEXT)"},
    {{"actionGetEvent", GetEvent},
     {"actionGetServerTime", [](const Call&) { return Json::Table({{"server_time", ServerTime()}}); }}});

const DataModel
    entries("Vessa_Orbly_EventSystem",
            {"CREATE TABLE IF NOT EXISTS loop_event_entry (event_id TEXT, device TEXT, name TEXT, win TEXT, lost TEXT, "
             "rank_score TEXT, result_score TEXT, pic TEXT, rank_data TEXT, last_update TEXT, PRIMARY KEY (event_id, "
             "device))"},
            {{"actionGetUserRankingRel", GetUserRankingRel},
             {"actionFinishResetFromClient", [](const Call&) { return Json::Table({{"success", "1"}}); }},
             {"actionRegEventUser", RegEventUser},
             {"actionUpdateEventUser", Refused},
             {"actionGetTopUser", Refused},
             {"actionCurrentFive", Refused},
             {"actionCheckRanking", Refused},
             {"actionChallenge", Refused},
             {"actionUploadChallengePic", Refused}});
}
}
