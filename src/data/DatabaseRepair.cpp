#include "data/DatabaseRepair.h"

#include "foundation/diagnostics/CrashTrail.h"
#include "foundation/sqlite/DatabaseFile.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/time/Stopwatch.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

using namespace SQLite;
using Vessa::Diagnostics::CrashTrail;

namespace {

void Breadcrumb(const std::string& text)
{
    CrashTrail::BreadCrumb(text);
}

void Report(const std::string& text)
{
    Breadcrumb(text);
    CrashTrail::Report(text);
}

std::string Sibling(const std::string& path, const std::string& suffix)
{
    return Path::Join(Path::DirectoryName(path), Path::FileNameWithoutExtension(path) + suffix + Path::Extension(path));
}

std::string FreeCrashPath(const std::string& path)
{
    std::string candidate = Sibling(path, "_crash");
    for (int number = 2; File::Exists(candidate); ++number)
        candidate = Sibling(path, fmt::format("_crash_{}", number));
    return candidate;
}

/// Damage ends the reading early. Any other failure must not pass for the end of a table, and throws.
SQLiteConnection::PartialRows ReadWhatIsLeft(SQLiteConnection& source, const std::string& sql,
                                             const SqlValues& arguments = {})
{
    auto result = source.QueryPartial(sql, arguments);
    if (result.End != Result::Done && !IsDamage(result.End))
        throw SQLiteException(result.End, fmt::format("{} failed ({})", sql, NameOf(result.End)));
    return result;
}

bool IsHealthy(SQLiteConnection& source)
{
    std::string report;
    bool isHealthy = false;
    for (const SqlValues& row : ReadWhatIsLeft(source, "PRAGMA integrity_check;").Rows) {
        for (const SqlValue& cell : row) {
            report += "IC:" + cell.AsText() + "\n";
            isHealthy = isHealthy || cell.AsText() == "ok";
        }
    }
    Breadcrumb("User:IntegrityCheck:\n" + report);
    return isHealthy;
}

/// Every row that can be reached, by row id. A scan stops at a damaged page, so the next starts ever further beyond
/// it, and works backwards too for the rows that the jump passed over.
std::map<int64_t, SqlValues> SalvageRows(SQLiteConnection& source, const std::string& table)
{
    std::map<int64_t, SqlValues> rows;
    const auto scan = [&](std::string_view clause, const SqlValues& bounds) {
        auto result = ReadWhatIsLeft(source, fmt::format("SELECT rowid, * from {} {}", Quote(table), clause), bounds);
        for (const SqlValues& row : result.Rows)
            rows.try_emplace(row.front().AsLong(), row.begin() + 1, row.end());
        return result;
    };

    constexpr int64_t BeyondEveryId = int64_t(1) << 40;
    auto result = scan("order by rowid", {});
    int64_t lastRead = rows.empty() ? 0 : rows.rbegin()->first;
    for (int64_t jump = 1; result.End != Result::Done && jump <= BeyondEveryId; jump *= 2) {
        const int64_t restart = lastRead + jump;
        result = scan("where rowid > ? order by rowid", {restart});
        scan("where rowid > ? and rowid <= ? order by rowid desc", {lastRead, restart});
        if (!result.Rows.empty() && result.Rows.back().front().AsLong() > lastRead) {
            lastRead = result.Rows.back().front().AsLong();
            jump = 1;
        }
    }
    return rows;
}

void CopyTable(SQLiteConnection& source, SQLiteConnection& clone, const std::string& table)
{
    const auto rows = SalvageRows(source, table);
    Log::Info("{}: Num recovered rows!!!:{}", table, rows.size());
    for (const auto& [id, values] : rows) {
        try {
            clone.Execute(fmt::format("INSERT OR REPLACE INTO {} VALUES {}", Quote(table), Placeholders(values.size())),
                          values);
        } catch (const SQLiteException& error) {
            // A garbled row must not cost the player all the others.
            if (error.Result != Result::Constraint && error.Result != Result::Mismatch)
                throw;
        }
    }
}

void WriteClone(SQLiteConnection& source, const std::string& clonePath)
{
    const auto schema =
        ReadWhatIsLeft(source, "SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'index') "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type DESC, rowid");
    if (schema.End != Result::Done)
        throw SQLiteException(schema.End, "The list of tables cannot be read");

    DatabaseFile::Delete(clonePath);
    const auto clone = New<SQLiteConnection>(clonePath);
    clone->BeginTransaction();
    for (const SqlValues& entry : schema.Rows)
        clone->Execute(entry.at(2).AsText());
    for (const SqlValues& entry : schema.Rows) {
        if (entry.at(0).AsText() == "table")
            CopyTable(source, *clone, entry.at(1).AsText());
    }
    clone->Commit();
}

/// The damaged file goes aside with its log, for a look later; its journal and shared memory go.
void MoveAside(const std::string& path)
{
    const std::string crashPath = FreeCrashPath(path);
    File::Move(path, crashPath);
    if (File::Exists(DatabaseFile::LogPath(path)))
        File::Replace(DatabaseFile::LogPath(path), DatabaseFile::LogPath(crashPath));
    DatabaseFile::Delete(path);
}

void KeepCrashCopy(const std::string& path)
{
    // A link needs no room on the disk.
    const std::string crashPath = FreeCrashPath(path);
    std::error_code error;
    std::filesystem::create_hard_link(path, crashPath, error);
    try {
        if (!error) {
            if (File::Exists(DatabaseFile::LogPath(path)))
                File::Copy(DatabaseFile::LogPath(path), DatabaseFile::LogPath(crashPath), true);
            return;
        }
        DatabaseFile::CopyBytes(path, crashPath);
    } catch (const FileError& failure) {
        Log::Warning("The broken database {} was not kept: {}", path, failure.what());
        Report("Exception renaming broken user db");
    }
}

void Repair(SQLiteConnection& source, const std::string& path)
{
    const auto stopwatch = Stopwatch::StartNew(Stopwatch::Source::Real);
    const std::string clonePath = Sibling(path, "-clone");
    try {
        WriteClone(source, clonePath);
    } catch (...) {
        // A half-written clone may be what fills the disk.
        try {
            DatabaseFile::Delete(clonePath);
        } catch (const std::exception& error) {
            Log::Warning("{}", error.what());
        }
        throw;
    }
    source.Close();

    KeepCrashCopy(path);
    Breadcrumb("Copying fixed user db");
    DatabaseFile::Replace(clonePath, path);
    Log::Info("Time:{}", stopwatch.ElapsedMilliseconds());
    Breadcrumb("Done Fixing user db");
}

void ReportDamage()
{
    Report("User DB Error");
    Log::Error("user db checked and it has problem");
}

using TableMaker = std::function<void(ISQLiteConnection&)>;

/// The definition of each table and index that `createTables` makes, by name, as the list of tables holds it.
std::map<std::string, std::string, std::less<>> GameDefinitions(const TableMaker& createTables)
{
    const auto reference = New<SQLiteConnection>(":memory:", true);
    createTables(*reference);
    std::map<std::string, std::string, std::less<>> definitions;
    for (const SqlValues& row : reference->Query("SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL"))
        definitions.emplace(row.at(0).AsText(), row.at(1).AsText());
    return definitions;
}

bool Parses(SQLiteConnection& scratch, const std::string& sql)
{
    try {
        scratch.Execute(sql);
        return true;
    } catch (const SQLiteException& error) {
        Log::Warning("A definition in the save does not parse: {}", error.what());
        return false;
    }
}

struct Made {
    std::string Name;
    /// The table itself, or the one that an index is on.
    std::string Table;
};

/// What the definition makes, or none when it does not parse.
std::optional<Made> MadeBy(SQLiteConnection& scratch, const std::string& sql)
{
    if (!Parses(scratch, sql))
        return std::nullopt;
    // The first table with an automatic key brings the table of sequences along.
    const auto rows = scratch.Query("SELECT name, tbl_name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' "
                                    "ESCAPE '\\' ORDER BY rowid DESC LIMIT 1");
    return Made{rows.at(0).at(0).AsText(), rows.at(0).at(1).AsText()};
}

bool SameName(std::string_view one, std::string_view other)
{
    return std::ranges::equal(one, other, [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

/// Gives each entry of the list of tables that does not parse the game's own definition under its name, or removes it
/// when the game has none. An entry whose definition makes something else than its name says (one of the two names
/// garbled) is given the one that is the game's; one whose table is named wrongly beside it is given the table that its
/// definition names. Answers whether any entry needed that; false too when the list cannot be read.
bool MendDefinitions(SQLiteConnection& copy, const TableMaker& createTables)
{
    // Lets the list be read and written although it does not parse.
    copy.Execute("PRAGMA writable_schema = ON");
    const auto entries =
        ReadWhatIsLeft(copy, "SELECT rowid, name, sql, tbl_name FROM sqlite_master WHERE sql IS NOT NULL "
                             "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type DESC, rowid");
    if (entries.End != Result::Done)
        return false;
    const auto definitions = GameDefinitions(createTables);
    const auto scratch = New<SQLiteConnection>(":memory:", true);
    bool mended = false;
    copy.BeginTransaction();
    for (const SqlValues& entry : entries.Rows) {
        const std::string name = entry.at(1).AsText();
        const auto made = MadeBy(*scratch, entry.at(2).AsText());
        if (made && SameName(made->Name, name)) {
            const std::string table = entry.at(3).IsNull() ? std::string() : entry.at(3).AsText();
            if (SameName(made->Table, table))
                continue;
            mended = true;
            Log::Warning("The entry of {} names its table {} in the save; it names {} again", name, table, made->Table);
            copy.Execute("UPDATE sqlite_master SET tbl_name = ? WHERE rowid = ?", {made->Table, entry.at(0)});
            continue;
        }
        mended = true;
        if (made && definitions.contains(made->Name) && !definitions.contains(name)) {
            Log::Warning("The entry of {} is named {} in the save; it is named again", made->Name, name);
            copy.Execute(
                "UPDATE sqlite_master SET name = ?, tbl_name = CASE type WHEN 'table' THEN ? ELSE tbl_name END "
                "WHERE rowid = ?",
                {made->Name, made->Name, entry.at(0)});
            continue;
        }
        const auto known = definitions.find(name);
        if (known != definitions.end() && Parses(*scratch, known->second)) {
            Log::Warning("The damaged definition of {} is written again", name);
            copy.Execute("UPDATE sqlite_master SET sql = ? WHERE rowid = ?", {known->second, entry.at(0)});
        } else {
            Log::Warning("The damaged definition of {} is not the game's; it is left out", name);
            copy.Execute("DELETE FROM sqlite_master WHERE rowid = ?", {entry.at(0)});
        }
    }
    copy.Commit();
    return mended;
}

/// Mends the list of tables in a copy of the save and rebuilds the save from that copy. Throws the damage that is
/// beyond repair.
RepairOutcome RepairDefinitions(const std::string& path, const TableMaker& createTables)
{
    const std::string copyPath = Sibling(path, "-definitions");
    const auto removeCopy = [&] {
        try {
            DatabaseFile::Delete(copyPath);
        } catch (const std::exception& error) {
            Log::Warning("{}", error.what());
        }
    };
    try {
        DatabaseFile::Delete(copyPath);
        DatabaseFile::CopyBytes(path, copyPath);
        const auto copy = New<SQLiteConnection>(copyPath, true);
        if (!MendDefinitions(*copy, createTables)) {
            copy->Close();
            removeCopy();
            throw SQLiteException(Result::Corrupt, "The list of tables is damaged beyond repair");
        }
        copy->Close();
        const auto mended = New<SQLiteConnection>(copyPath, true);
        mended->UseGameSettings();
        Repair(*mended, path);
    } catch (const SQLiteException& error) {
        removeCopy();
        if (IsDamage(error.Result))
            throw;
        Breadcrumb("Exception while fixing user db");
        Log::Warning("The save's definitions could not be mended: {}", error.what());
        return RepairOutcome::Healthy;
    } catch (const std::exception& error) {
        removeCopy();
        Breadcrumb("Exception while fixing user db");
        Log::Warning("The save's definitions could not be mended: {}", error.what());
        return RepairOutcome::Healthy;
    }
    removeCopy();
    return RepairOutcome::Mended;
}

/// Throws the damage that is beyond repair.
RepairOutcome CheckAndRepair(const std::string& path)
{
    // Only read: a file cut to nothing stays so, which turning the log on would not leave it.
    const auto source = New<SQLiteConnection>(path, true);
    source->Execute("PRAGMA temp_store = MEMORY;");
    Breadcrumb("User DB setup done");
    if (IsHealthy(*source)) {
        // The game writes a save whole or not at all, so one without a table (an empty file) has lost everything.
        if (source->ExecuteScalar<int>("SELECT count(*) FROM sqlite_master") == 0)
            throw SQLiteException(Result::NonDBFile, "The save holds no tables");
        return RepairOutcome::Healthy;
    }

    ReportDamage();
    try {
        Repair(*source, path);
        return RepairOutcome::Mended;
    } catch (const std::exception& error) {
        if (const auto* failure = dynamic_cast<const SQLiteException*>(&error); failure && IsDamage(failure->Result))
            throw;
        Breadcrumb("Exception while fixing user db");
        Log::Warning("Something happened!!!\n{}", error.what());
    }
    return RepairOutcome::Healthy;
}

}

RepairOutcome CheckAndRepairDatabase(const std::string& path, const TableMaker& createTables)
{
    RepairOutcome outcome = RepairOutcome::Healthy;
    try {
        try {
            outcome = CheckAndRepair(path);
        } catch (const SQLiteException& error) {
            // A header whose format number no version wrote is told as a plain error, and leaves nothing readable.
            if (error.Result == Result::Error &&
                std::string_view(error.what()).find("unsupported file format") != std::string_view::npos)
                throw SQLiteException(Result::NonDBFile, error.what());
            if (!IsDamage(error.Result) || !createTables)
                throw;
            ReportDamage();
            outcome = RepairDefinitions(path, createTables);
        }
    } catch (const SQLiteException& error) {
        if (!IsDamage(error.Result))
            throw;
        ReportDamage();
        MoveAside(path);
        outcome = RepairOutcome::MovedAway;
    }
    Breadcrumb("Check User Db Done");
    return outcome;
}

bool SetAsideWhenDamaged(const std::string& path)
{
    if (!File::Exists(path))
        return false;
    try {
        const auto source = New<SQLiteConnection>(path, true);
        const std::string check = source->ExecuteScalar<std::string>("PRAGMA quick_check");
        source->Close();
        if (check == "ok")
            return false;
        Log::Warning("{} is damaged: {}", Path::FileName(path), check);
    } catch (const SQLiteException& error) {
        if (!IsDamage(error.Result))
            throw;
        Log::Warning("{} is damaged: {}", Path::FileName(path), error.what());
    }
    Report("Damaged database set aside: " + Path::FileName(path));
    MoveAside(path);
    return true;
}

bool IsSoundDatabase(const std::string& path)
{
    try {
        SQLiteConnection source(path, SQLiteOpenFlags::ReadOnly);
        return IsHealthy(source);
    } catch (const SQLiteException& error) {
        if (!IsDamage(error.Result))
            throw;
        Log::Info("{} is damaged: {}", path, error.what());
        return false;
    }
}
