#include "backend/DataModel.h"
#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"
#include "runtime/text/Regex.h"

namespace LocalBackend {
namespace {
constexpr auto MostEventsKept = "100000";

/// The call as it is kept: every store receipt in it, in any field and also inside a field's own JSON text, gives
/// way to its digest, which still tells two purchases apart. The store alone keeps receipts.
std::string WithoutReceipts(const Json& arguments)
{
    // A receipt is the base64 of its payload, a dot and the hex of its signature.
    static const Regex receipt(R"([A-Za-z0-9+/]{16,}={0,2}\.[0-9a-f]{64})");
    return receipt.Replace(arguments.Serialize(), [](const Regex::Match& found) {
        return "sha256:" + Hex::Encode(Digest::Sha256(AsBytes(found.Text())));
    });
}

/// Keeps the call as it came, less its receipts, and answers nothing.
DataModel::Action Recorder(std::string action)
{
    return [action](const Call& call) {
        call.Database.Run("INSERT INTO event (action, arguments) VALUES (?, ?)",
                          {action, WithoutReceipts(call.Arguments)});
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
