#include "backend/models/Account.h"

#include "backend/DataModel.h"
#include "runtime/text/Strings.h"

namespace LocalBackend {

bool IsDeviceOfAccount(Store& database, const std::string& account, const std::string& device)
{
    return !account.empty() && !device.empty() &&
           !database.Run("SELECT 1 FROM account_device WHERE account = ? AND device = ?", {account, device}).empty();
}

namespace {
constexpr size_t MostNameLength = 40;
constexpr size_t MostDeviceLength = 128;

/// The stand-in for an outside account: a name that the player types. The same name, in any letter case, always
/// gets the same id, so two data folders signed in to one name are two devices of one player. The device that signs
/// in becomes one of the account's, which alone see its backups and its profile.
Json SignIn(const Call& call)
{
    const Json sent = call.Argument(0);
    const std::string name = sent.IsText() ? std::string(Strings::Trim(sent.ToString())) : "";
    if (name.empty() || name.size() > MostNameLength)
        return Json::Table({{"failure", "Please type a name of 1 to 40 letters."}});
    const Json device = call.Argument(1);
    if (!device.IsText() || device.ToString().empty() || device.ToString().size() > MostDeviceLength)
        return Json::Table({{"failure", "This device cannot sign in."}});
    const std::string key = Strings::ToLower(name);
    auto rows = call.Database.Run("SELECT id FROM account WHERE name_key = ?", {key});
    if (rows.empty()) {
        call.Database.Run("INSERT INTO account (name_key, name, id) VALUES (?, ?, ?)", {key, name, NewToken()});
        rows = call.Database.Run("SELECT id FROM account WHERE name_key = ?", {key});
    }
    call.Database.Run("INSERT OR IGNORE INTO account_device (account, device) VALUES (?, ?)",
                      {rows.front()["id"], device});
    return Json::Table({{"id", rows.front()["id"]}, {"name", name}});
}

const DataModel account("Vessa_UserService_AccountService",
                        {"CREATE TABLE IF NOT EXISTS account (name_key TEXT PRIMARY KEY, name TEXT, id TEXT)",
                         AccountDeviceTable},
                        {{"actionSignIn", SignIn}});
}
}
