#include "data/DatabaseRepair.h"
#include "data/user/UserConfig.h"
#include "data/user/UserData.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/TemporaryDirectory.h"

// Saves come from outside in a restored backup, and the caches beside the save from the disk as a crash left them:
// each input is a save to be checked at a start. A save that is mended must come out whole.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TemporaryDirectory root;
    const std::string folder = root / "save";
    Directory::Delete(folder, true);
    Directory::Create(folder);
    const std::string path = folder + "/user.db";
    File::WriteAllBytes(path, {data, size});
    const RepairOutcome outcome = CheckAndRepairDatabase(
        path, [](SQLite::ISQLiteConnection& db) { db.CreateTable<DB::UserData, DB::UserConfig>(); });
    if (outcome == RepairOutcome::Mended) {
        SQLite::SQLiteConnection db(path, false);
        if (db.ExecuteScalarValue("PRAGMA integrity_check").AsText() != "ok")
            __builtin_trap();
    }
    if (outcome == RepairOutcome::MovedAway && File::Exists(path))
        __builtin_trap();
    return 0;
}
