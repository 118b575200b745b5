/*
 * Opens the player database and the game data on connections of its own, times ways of reading
 * them and reports row counts and mismatches. MakeTestDatabases writes both files and closes them;
 * ConnectDatabase then opens _conn and _appconn, which the timed steps need and Connected checks.
 * DoQueryOld and DoQuery read the same table in two ways, TestAddRange goes through GetAllList and
 * ContestDictionary, and ModifyAppDB saves rows while _appconn stands in as the current
 * connection.
 */
#include "devtools/testers/DBPerformanceTester.h"

#include "data/ActiveRecord.h"
#include "data/contests/Contest.h"
#include "data/user/UserUnlockItem.h"
#include "engine/Application.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "foundation/sqlite/TableQuery.h"
#include "runtime/Log.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/reflection/Describe.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Stopwatch.h"

using namespace Korrin::Models;
using SQLite::SQLiteConnection;
using SQLite::SQLiteOpenFlags;

namespace {

Ptr<SQLite::ISQLiteConnection> Open(const std::string& path)
{
    return New<SQLiteConnection>(path, SQLiteOpenFlags::Default, true);
}

/// Real time, as the reads take no game time.
Stopwatch Started()
{
    return Stopwatch::StartNew(Stopwatch::Source::Real);
}

}

// An absolute path is taken as it is, so the fields can also point outside the data folder.
std::string DBPerformanceTester::PathOf(const std::string& relative) const
{
    return Path::IsAbsolute(relative) ? relative : Path::Join(Application::Settings().DataFolder, relative);
}

// Callers must return on false before they touch the connection. The message carries the step's
// label and is reported without a fault.
bool DBPerformanceTester::Connected(const Ptr<SQLite::ISQLiteConnection>& connection, const char* what)
{
    if (!connection)
        Found(fmt::format("{} asks for the databases: run ConnectDatabase first", what));
    return connection != nullptr;
}

void DBPerformanceTester::MakeTestDatabases()
{
    // Old files are deleted with all they hold, so that repeated runs do not pile up rows. The
    // folder is created first because the database file is created inside it. This step belongs
    // before ConnectDatabase, which would otherwise hold the files open.
    for (const std::string& path : {PathOf(UserDatabase), PathOf(AppDatabase)}) {
        Directory::Create(Path::DirectoryName(path));
        if (File::Exists(path))
            File::Delete(path);
    }
    const auto user = Open(PathOf(UserDatabase));
    user->CreateTable<DB::UserUnlockItem>();
    std::vector<Ptr<DB::UserUnlockItem>> items;
    // The ids run from 100 to 1100. Indexes divisible by 3 give 334 "Product" rows and leave 667
    // of the other type, and the 101 ids divisible by 10 lose their type in the update below.
    for (int index = 0; index < 1001; ++index) {
        const auto item = New<DB::UserUnlockItem>();
        item->UnlockType = index % 3 == 0 ? "Product" : "YouCustomization";
        item->UnlockId = 100 + index;
        item->SubmitedCount = index % 7;
        items.push_back(item);
    }
    user->InsertAll(items);
    // Empty columns, which a column-by-column read leaves at their defaults.
    user->Execute("UPDATE user_unlock_item SET unlock_type = NULL WHERE unlock_id % 10 = 0");
    user->Close();

    const auto app = Open(PathOf(AppDatabase));
    app->CreateTable<DB::Contest>();
    std::vector<Ptr<DB::Contest>> contests;
    // With the default Brand, 101 and 102 pass the blacklist filter, but only 101 is still
    // running, as 102 ended three days ago; 103 is blacklisted and 201 belongs to another brand.
    // TestAddRange should thus report 2 contests, 1 of them running.
    const struct {
        int Id;
        const char* Brand;
        bool BlackListed;
        int DaysLeft;
    } Rows[] = {
        {101, "vessa", false, 5}, {102, "vessa", false, -3}, {103, "vessa", true, 9}, {201, "weltmar", false, 4}};
    for (const auto& row : Rows) {
        const auto contest = New<DB::Contest>();
        contest->ContestId = row.Id;
        contest->Brand = row.Brand;
        contest->IsBlackListed = row.BlackListed;
        contest->Title = fmt::format("Contest {}", row.Id);
        contest->EndTime = Clock::Now().AddDays(row.DaysLeft);
        contests.push_back(contest);
    }
    app->InsertAll(contests);
    app->Close();
    Found(fmt::format("made {} unlock items and {} contests", items.size(), contests.size()));
}

void DBPerformanceTester::ConnectDatabase()
{
    _conn = Open(PathOf(UserDatabase));
    for (const char* pragma : {"PRAGMA journal_mode;", "PRAGMA journal_mode = MEMORY;", "PRAGMA temp_store = MEMORY;"})
        _conn->Query(pragma);
    _appconn = Open(PathOf(AppDatabase));
    Found("connected to the player database and the game data");
}

void DBPerformanceTester::DisconnectDatabase()
{
    if (!_conn)
        return;
    _conn->Close();
    // Null makes Connected turn away later reads of the player database and lets a second
    // disconnect return at once.
    _conn = nullptr;
}

void DBPerformanceTester::DoQueryOld()
{
    if (!Connected(_conn, "Do Query old"))
        return;
    auto watch = Started();
    const auto items = _conn->Table<DB::UserUnlockItem>().ToList();
    // Stopped before logging and reporting, so the time covers the query and the making of the
    // objects.
    watch.Stop();
    Log::Info("Query Time:{}", watch.ElapsedMilliseconds());
    Found(fmt::format("the typed read gave {} unlock items", items.size()));
}

void DBPerformanceTester::SetCol(SQLite::MappedRow& row, const SQLite::SqlValue& value, const SQLite::Column& column)
{
    // A skipped value leaves the field as New made it, which is why DoQuery's comparison looks at
    // no date.
    if (column.HoldsDate() || column.HoldsBytes())
        return;
    column.SetValue(row, value);
}

void DBPerformanceTester::DoQuery()
{
    if (!Connected(_conn, "Do Query"))
        return;
    auto watch = Started();
    const SQLite::TableMapping& mapping = DB::UserUnlockItem::Schema();
    // Values are matched to the mapping by position, so the file's columns must stand in the
    // mapping's order; in another order they would land in the wrong fields.
    const auto values = _conn->Query(fmt::format("select * from \"{}\"", mapping.TableName()));
    std::vector<Ptr<DB::UserUnlockItem>> items;
    int unset = 0;
    for (const SQLite::SqlValues& rowValues : values) {
        const auto item = New<DB::UserUnlockItem>();
        // Bounded by both sizes: a row of five values against a mapping of four columns drops the
        // fifth instead of reading past the end.
        for (std::size_t index = 0; index < rowValues.size() && index < mapping.Columns().size(); ++index) {
            // Nulls are counted and skipped, so the field keeps its default. With the test
            // databases, the 101 cleared types are among them.
            if (rowValues[index].IsNull()) {
                ++unset;
                continue;
            }
            SetCol(*item, rowValues[index], mapping.Columns()[index]);
        }
        items.push_back(item);
    }
    // The clock stops before the typed read further down, which serves the comparison and must not
    // count towards this method's time.
    watch.Stop();
    Log::Info("Query Time(2):{}", watch.ElapsedMilliseconds());
    Log::Info("NumRows:{}", items.size());
    // An empty table has no first row to ask for its size, hence the test here and again in the
    // report.
    if (!values.empty())
        Log::Info("Num Columns:{}", values.front().size());
    // The typed read is the reference: both must give the same rows, but for the dates left unset here.
    const auto typed = _conn->Table<DB::UserUnlockItem>().ToList();
    // Sizes are compared first, and the loop runs only while same holds, so typed is never indexed
    // past its end. Rows are paired by position, not by id, and the first difference ends the
    // loop.
    bool same = typed.size() == items.size();
    for (std::size_t index = 0; same && index < items.size(); ++index)
        same = typed[index]->UserUnlockItemId == items[index]->UserUnlockItemId &&
               typed[index]->UnlockType.Get() == items[index]->UnlockType.Get() &&
               typed[index]->UnlockId.Get() == items[index]->UnlockId.Get() &&
               typed[index]->SubmitedCount.Get() == items[index]->SubmitedCount.Get();
    Found(fmt::format("the column-by-column read gave {} unlock items of {} columns, {} empty values left at their "
                      "defaults{}",
                      items.size(), values.empty() ? 0 : values.front().size(), unset,
                      same ? ", as the typed read" : ", unlike the typed read"),
          !same);
}

const OrderedMap<int, Ptr<DB::Contest>>& DBPerformanceTester::ContestDictionary()
{
    // Emptied before the query, so that a query that throws leaves no old contests behind. The new
    // map is built aside and moved in when complete.
    _contestDictionary = {};
    OrderedMap<int, Ptr<DB::Contest>> contests;
    // Brand is bound to the placeholder, so quotes in it cannot break the statement. Should two
    // rows share an id, the later one wins; without a connection the map stays empty.
    if (_appconn)
        for (const auto& contest : _appconn->Query<DB::Contest>("SELECT * FROM contest WHERE brand = ?;", {Brand}))
            contests.insert_or_assign(contest->ContestId, contest);
    _contestDictionary = std::move(contests);
    // The reference is to the member, which the next call refills, so callers should not keep it
    // across calls.
    return _contestDictionary;
}

std::vector<Ptr<DB::Contest>> DBPerformanceTester::GetAllList()
{
    // The list holds its own pointers to the contests, so it stays usable after the dictionary is
    // refilled.
    std::vector<Ptr<DB::Contest>> list;
    for (const auto& [id, contest] : ContestDictionary())
        if (!contest->IsBlackListed)
            list.push_back(contest);
    return list;
}

void DBPerformanceTester::TestAddRange()
{
    if (!Connected(_appconn, "Test AddRange"))
        return;
    auto watch = Started();
    std::vector<Ptr<DB::Contest>> list;
    // The timed span includes a database read, since GetAllList fetches the contests anew.
    const auto all = GetAllList();
    std::vector<Ptr<DB::Contest>> running;
    // Taken once, so that all contests are measured against the same moment.
    const DateTime now = Clock::Now();
    std::ranges::copy_if(all, std::back_inserter(running), [&](const auto& contest) { return contest->EndTime > now; });
    list.insert(list.end(), all.begin(), all.end());
    watch.Stop();
    Log::Info("AddRange Query Time:{}", watch.ElapsedMilliseconds());
    Log::Info("Year:{}", DateTime::MaxValue().Year());
    Found(fmt::format("{} contests of the brand \"{}\" are not blacklisted, {} of them still running", list.size(),
                      Brand, running.size()));
}

void DBPerformanceTester::ModifyAppDB()
{
    if (!Connected(_appconn, "Test modify contests"))
        return;
    const auto contests = _appconn->Table<DB::Contest>().ToList();
    // Remembered before the scope replaces it, so that the check at the end has something to
    // compare with.
    const auto gameConnection = Vessa::Data::IDataAccessObject::CurrentConnection();
    {
        // The rows save into the game data only while the scope lasts; the game's own connection comes back after.
        const Vessa::Data::ConnectionScope scope(_appconn);
        for (const auto& contest : contests)
            contest->Save();
    }
    // Must stay outside the inner block: the scope gives the connection back when it is destroyed
    // there, and a check inside would still see _appconn and report a fault.
    const bool restored = Vessa::Data::IDataAccessObject::CurrentConnection() == gameConnection;
    Found(fmt::format("saved {} contests into the game data; {}", contests.size(),
                      restored ? "the game's connection is back" : "the game's connection was not put back"),
          !restored);
}

// SetCol, ContestDictionary and GetAllList are helpers of the listed steps and are not listed
// themselves.
DESCRIBE(DBPerformanceTester)
{
    Base<DevTester>();
    FIELDS(UserDatabase, AppDatabase, Brand);
    METHODS(ConnectDatabase, DisconnectDatabase, DoQuery, DoQueryOld, TestAddRange, ModifyAppDB, MakeTestDatabases);
}
