#include "backend/DataModel.h"

namespace LocalBackend {
namespace {
constexpr auto MostEventsKept = "100000";

/// Keeps the call as it came, and answers nothing.
DataModel::Action Recorder(std::string action)
{
    return [action](const Call& call) {
        call.Database.Run("INSERT INTO event (action, arguments) VALUES (?, ?)", {action, call.Arguments.Serialize()});
        call.Database.Run("DELETE FROM event WHERE id <= last_insert_rowid() - ?", {MostEventsKept});
        return Json::Table();
    };
}

DataModel::Action SessionOpener(std::string action, int deviceArgument)
{
    return [record = Recorder(std::move(action)), deviceArgument](const Call& call) {
        record(call);
        const std::string device = call.Argument(deviceArgument).ToString();
        const bool isNew = !call.Database.Run("INSERT OR IGNORE INTO device VALUES (?) RETURNING id", {device}).empty();
        return Json::Table({{"session_id", NewToken()}, {"device", device}, {"is_new_device", isNew ? "1" : "0"}});
    };
}

const DataModel statistics("Vessa_Orbly_OrblyStatistics",
                           {"CREATE TABLE IF NOT EXISTS device (id TEXT PRIMARY KEY)",
                            "CREATE TABLE IF NOT EXISTS event (id INTEGER PRIMARY KEY, action TEXT, arguments TEXT)"},
                           {{"actionLogin", SessionOpener("actionLogin", 3)},
                            {"actionMakeSession", SessionOpener("actionMakeSession", 2)},
                            {"actionAddEvent", Recorder("actionAddEvent")},
                            {"actionLevelUp", Recorder("actionLevelUp")},
                            {"actionIAP", Recorder("actionIAP")}});
}
}
