/*
 * Runs stress and recovery tests on downloads, zip reading, preferences, statistics and SQLite
 * databases, each started as a separate command. `MakeTestFiles` lays out the files that the
 * bundle and database tests read, so it goes first; the tests then either run on the calling
 * thread or queue work on a lazily made pool. Work items hold the `Shared` block rather than the
 * component, and count there what they did. A batch begins with `StartBatch` and ends when the
 * countdown reaches zero; `WaitForTheBatches` waits for that and `CheckCounts` judges the totals.
 * Results are reported through `Found`, whose second argument, where given, is true when the
 * outcome is not the expected one.
 */
#include "devtools/testers/DebugComponent.h"

#include "data/DatabaseManager.h"
#include "engine/Application.h"
#include "engine/RealTimeHold.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sqlite/DatabaseFile.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "foundation/sqlite/TableQuery.h"
#include "foundation/zip/ZipFileFactory.h"
#include "kits/binding/ServiceContainer.h"
#include "net/download/HTTPRequestFileDownloader.h"
#include "runtime/Log.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/MemoryStream.h"
#include "runtime/io/Path.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "runtime/threading/ThreadPool.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Stopwatch.h"
#include "services/analytics/StatisticsService.h"

#include <cstdio>

using namespace Vessa::IO::Compression;
using Vessa::Net::FileDownloader::FileDownloader;
using Vessa::Net::FileDownloader::IsTransportFailure;
using Vessa::Net::FileDownloader::States;
namespace FileDownloaderFactory = Vessa::Net::FileDownloader::FileDownloaderFactory;

namespace Debugging {

namespace {
/// Bytes that the zip checks read at a time.
constexpr int ZipBufferSize = 131072;
}

Signal<> DebugComponent::PlayModeChanged;
DebugComponent::State DebugComponent::_current = DebugComponent::State::Stopped;

// Both statics are built once, on the first call, so the returned reference stays valid while the
// program runs. `Columns` has to stand first, because `Table` is built from it.
const SQLite::TableMapping& DebugComponent::PrefsKeyValue::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"key", &PrefsKeyValue::Key, PrimaryKey},
        {"string_value", &PrefsKeyValue::StringValue},
    };
    static const SQLite::TableMapping Table("prefs_key_value", Columns);
    return Table;
}

// Held by shared pointer in each work item that needs it, so a late item still finds it after the
// component is gone. `counterlock` guards the counter, the two times and `Batches`; `TestDictLock`
// guards only the dictionary; the atomics need neither. No code takes both locks at once, so there
// is no locking order to keep.
struct DebugComponent::Shared {
    std::shared_ptr<TesterFindings> Findings;
    std::atomic<int> ExceptionCount = 0;
    std::atomic<int> MessageCount = 0;

    std::mutex counterlock;
    int counter = 0;
    DateTime start = Clock::UtcNow();
    DateTime end = start;
    int Batches = 0;

    std::mutex TestDictLock;
    std::map<std::string, std::string> TestDict;

    std::atomic<int> ZipProblems = 0;
    std::atomic<int> Downloads = 0;
    std::atomic<int> WholeDownloads = 0;
    std::atomic<int> Attempts = 0;

    // Called once for each finished file, whatever its outcome. Only the call that brings the
    // counter to exactly zero ends the batch: with three files that is the third call. A call made
    // without a batch takes the counter from 0 to -1 and ends nothing, which is how the unthreaded
    // zip checks can use `VerifyZip` too.
    void DecCounter()
    {
        std::lock_guard lock(counterlock);
        if (--counter != 0)
            return;
        end = Clock::UtcNow();
        ++Batches;
        Log::Info("Time:{}", (end - start).TotalSeconds());
    }

    /// Extracts every entry into memory; a damaged archive is said so. The file counts as finished in any case.
    void VerifyZip(const std::string& path)
    {
        // A missing or empty file is passed over and is no zip problem, yet it still reaches the
        // countdown below; otherwise the batch would never come to its end.
        if (File::Exists(path) && File::Length(path) > 0) {
            try {
                const auto zip = ZipFileFactory::Read(InflateMethod::RareDedoziri, path);
                zip->SetBufferSize(ZipBufferSize);
                // Raised only when a whole archive is extracted at once, so this check per entry sees none.
                const auto slow = zip->ExtractProgress.Subscribe(
                    [](ExtractProgressEventArgs&) { CurrentThread::Sleep(std::chrono::milliseconds(10)); });
                const auto buffer = New<MemoryStream>();
                for (const auto& entry : zip->Entries()) {
                    // One buffer serves all entries. Setting its length to zero drops the previous
                    // entry, so the memory in use follows the largest entry and not the whole
                    // archive.
                    buffer->SetLength(0);
                    entry->Extract(*buffer);
                    CurrentThread::Sleep(std::chrono::milliseconds(2));
                }
                zip->Dispose();
            } catch (const std::exception& error) {
                Log::Info("Zip has problem!!!");
                Log::Info("{}", FullText(error));
                // Counted before `DecCounter`, so that whoever sees the batch ended also sees the
                // problem in the total.
                ++ZipProblems;
            }
        }
        DecCounter();
    }
};

namespace {

/// Downloads one file to its end, trying again after a transient failure; the new downloader goes on from what the
/// file holds.
void DownloadUrl(const std::shared_ptr<DebugComponent::Shared>& shared, const std::string& url,
                 const std::string& target)
{
    // The pauses between tries take real time too, which the run's clock must not outpace.
    const RealTimeHold hold;
    // Set by the error handler during `Download` and kept once set. An error that is no transport
    // failure, such as a refusal by the server, would come back on each try, so it ends the loop
    // after the attempt that met it.
    bool failedForGood = false;
    States state = States::Idle;
    do {
        // Each try gets a new downloader on the same target file. The loop ends on a whole file,
        // on a lasting error, or when the work item is cancelled; there is no limit on the number
        // of tries, so during a long outage only cancelling ends it.
        const auto downloader = FileDownloaderFactory::Create(url, target);
        const auto errors = downloader->OnError.Subscribe([&](FileDownloader&, std::exception_ptr error) {
            failedForGood = failedForGood || !IsTransportFailure(error);
        });
        ++shared->Attempts;
        downloader->Download();
        state = downloader->State();
        if (state != States::Complete && !failedForGood)
            CurrentThread::Sleep(std::chrono::milliseconds(100));
    } while (state != States::Complete && !failedForGood && !WorkItem::IsCurrentCanceled());
    // The totals are raised before the countdown, so a batch seen as ended already has all its
    // downloads counted. A cancelled or refused file counts as a download too, only not as a whole
    // one.
    ++shared->Downloads;
    shared->WholeDownloads += state == States::Complete ? 1 : 0;
    shared->DecCounter();
}

/// A value as an SQL literal: NULL stays NULL, numbers stay numbers, texts are quoted and bytes written in hex, so
/// that the copy holds what the source held.
std::string Literal(const SQLite::SqlValue& value)
{
    // The branch is chosen at compile time for each type the value can hold. Seventeen significant
    // digits are enough to read a double back exactly. A whole number such as 5.0 comes out as 5,
    // which a REAL column stores as a real again.
    return std::visit(
        [](const auto& content) -> std::string {
            using T = std::decay_t<decltype(content)>;
            if constexpr (std::same_as<T, std::monostate>)
                return "NULL";
            else if constexpr (std::same_as<T, int64_t>)
                return std::to_string(content);
            else if constexpr (std::same_as<T, double>)
                // SQL has no word for an infinity, but reads a number too large for a double as one.
                return std::isinf(content) ? (content > 0 ? "9e999" : "-9e999") : fmt::format("{:.17g}", content);
            else if constexpr (std::same_as<T, SQLite::Blob>) {
                // Two hex digits for each byte, with leading zeros: the bytes 1, 0, 39 become
                // X'010027'. Neither a zero byte nor a quote character can then end the literal
                // early.
                std::string hex = "X'";
                for (const auto byte : content)
                    hex += fmt::format("{:02X}", static_cast<unsigned>(byte));
                return hex + "'";
            } else if constexpr (std::same_as<T, std::string>)
                return "'" + Strings::Replace(content, "'", "''") + "'";
            else
                return "'" + Strings::Replace(SQLite::SqlValue(content).AsText(), "'", "''") + "'";
        },
        value.Get());
}

// A name as an SQL identifier, with inner double quotes doubled: a"b becomes "a""b". Names that
// are SQL keywords or hold spaces work as well.
std::string Quoted(const std::string& name)
{
    return "\"" + Strings::Replace(name, "\"", "\"\"") + "\"";
}

// Bounds the length of one INSERT. The 1001 rows that `MakeTestFiles` writes go over in three
// statements, of 500, 500 and 1 rows.
constexpr int TuplesPerStatement = 500;

}

DebugComponent::DebugComponent() : DevTester("DebugComponent"), _shared(std::make_shared<Shared>())
{
    // Lets a work item report its result through `Shared`, without touching the component.
    _shared->Findings = SharedFindings();
}

DebugComponent::~DebugComponent()
{
    // Within a destructor the call reaches this class's own `OnDestroy`, whatever a derived class
    // overrides. It may have run before, so whatever is added there must bear a second run.
    OnDestroy();
}

int DebugComponent::ExceptionCount() const
{
    return _shared->ExceptionCount;
}

int DebugComponent::MessageCount() const
{
    return _shared->MessageCount;
}

// The counts are cleared before the hook is set, so they cover only lines written from here on.
// The hook takes neither lock of `Shared`, and must not: `DecCounter` and the dictionary items
// write to the log while they hold one.
void DebugComponent::OnCreate()
{
    _shared->ExceptionCount = 0;
    _shared->MessageCount = 0;
    _logHook = Log::Written().Subscribe([shared = _shared](const LogEntry& entry) {
        ++shared->MessageCount;
        if (entry.Kind == LogKind::Exception)
            ++shared->ExceptionCount;
    });
}

// The hook is let go before the pool is shut down, so what the last work items log is no longer
// counted.
void DebugComponent::OnDestroy()
{
    _logHook = {};
    ShutDownTesterPool(_stp);
}

// Makes the pool on first use, with no lock around it, so it is to be called from the component's
// own thread and not from a work item. The checks that only wait look at `_stp` directly, so as
// not to make a pool just to find it idle.
ThreadPool& DebugComponent::STP()
{
    if (!_stp)
        _stp = NewTesterPool("DebugComponent", 8, ThreadPriority::Normal);
    return *_stp;
}

std::string DebugComponent::InData(const std::string& relative) const
{
    return Path::Join(Application::Settings().DataFolder, relative);
}

std::string DebugComponent::Secure(const std::string& name) const
{
    return Path::Join(InData(SecureDocuments), name);
}

// Plain joining, with no slash added: `DownloadFolder` has to bring one at both ends, as its
// default does.
std::string DebugComponent::Address(const std::string& name) const
{
    return Application::Settings().BackendUrl + DownloadFolder + name;
}

// Gives the paths of the bundles in a folder under the data folder, or an empty list if the folder
// does not exist. Sorting makes the order independent of how the directory lists its files;
// `VerifyFirstZip` and `TestRareDedoziri` depend on it.
std::vector<std::string> DebugComponent::BundlesIn(const std::string& folder) const
{
    std::vector<std::string> bundles;
    if (Directory::Exists(InData(folder)))
        for (const std::string& file : Directory::Files(InData(folder)))
            if (file.ends_with(".bun"))
                bundles.push_back(file);
    std::ranges::sort(bundles);
    return bundles;
}

// Must come before the batch's first item is queued, since it overwrites the counter and would
// wipe out any countdown already made. With no files the counter is 0 from the start: waiting ends
// at once and no batch is added to `Batches`.
void DebugComponent::StartBatch(int files)
{
    std::lock_guard lock(_shared->counterlock);
    _shared->counter = files;
    _shared->start = Clock::UtcNow();
}

void DebugComponent::MakeTestFiles()
{
    for (const char* folder : {"06d2a142", "TestDownload"})
        Directory::Create(InData(folder));
    // Only the names of these copies are used later: `DownloadAlot` builds an address and a target
    // from each. A bundle that is not among the resources is left out and not counted.
    int names = 0;
    for (const char* bundle : {"bundle_info.bun", "boutiques.bun", "pictures.bun"})
        if (const auto shipped = Resources::FindFile(bundle)) {
            File::Copy(*shipped, Path::Join(InData("06d2a142"), bundle), true);
            ++names;
        }

    Directory::Create(InData(SecureDocuments));
    const std::string user = Secure("user.db");
    // A file left by an earlier run already has the table, and CREATE TABLE would fail on it.
    SQLite::DatabaseFile::Delete(user);
    {
        const auto database = New<SQLite::SQLiteConnection>(user, true);
        database->Execute(
            "CREATE TABLE looks (look_id INTEGER PRIMARY KEY, name TEXT, price REAL, note TEXT, mark BLOB)");
        database->Execute("CREATE INDEX looks_by_name ON looks (name)");
        // The rows cover the values that are hard to copy as text: quotes within texts, NULL in
        // each third note, an infinite price in row 7, and bytes with a zero and a 39, the code of
        // the single quote. One transaction spares a commit for each of the 1001 inserts.
        database->RunInTransaction([&] {
            for (int index = 0; index < 1001; ++index)
                database->Execute("INSERT INTO looks VALUES (?, ?, ?, ?, ?)",
                                  {index, fmt::format("Odette's look {}", index),
                                   index == 7 ? std::numeric_limits<double>::infinity() : index * 1.25,
                                   index % 3 == 0 ? SQLite::SqlValue() : SQLite::SqlValue("it's new"),
                                   SQLite::Blob{static_cast<std::uint8_t>(index % 256), 0, 39}});
        });
        database->Close();
    }

    const std::string broken = Secure("playerPrefs-broken.db");
    // The repaired copy goes too, so that `TestRepairDatabase` does not count rows from an earlier
    // run.
    for (const std::string& file : {broken, Secure("playerPrefs-fix.db")})
        SQLite::DatabaseFile::Delete(file);
    int indexPage = 0;
    int pageSize = 0;
    {
        const auto preferences = New<SQLite::SQLiteConnection>(broken, true);
        preferences->CreateTable<PrefsKeyValue>();
        preferences->RunInTransaction([&] {
            for (int index = 0; index < 40; ++index)
                preferences->Execute("INSERT INTO prefs_key_value VALUES (?, ?)",
                                     {fmt::format("Special:{}", index), std::to_string(index)});
        });
        // SQLite backs a text primary key with an index of its own, which is the one found here.
        // Its page number and the page size have to be read now, while the file is still whole.
        indexPage = preferences->ExecuteScalar<int>("SELECT rootpage FROM sqlite_master WHERE type = 'index'");
        pageSize = preferences->ExecuteScalar<int>("PRAGMA page_size");
        // Closed before the file is read and rewritten as raw bytes, so that all pages are on disk
        // and no connection works on the old ones.
        preferences->Close();
    }
    // The key's index is spoilt, and the table itself stays readable.
    Bytes bytes = File::ReadAllBytes(broken);
    // SQLite numbers its pages from 1. With root page 3 and pages of 4096 bytes the index starts
    // at byte 8192, and the loop changes bytes 8200 to 12287. The first 8 bytes of the page, as
    // long as a leaf page's header, are left as they are.
    const auto from = static_cast<std::size_t>(indexPage - 1) * static_cast<std::size_t>(pageSize);
    for (std::size_t at = from + 8; at < from + static_cast<std::size_t>(pageSize) && at < bytes.size(); ++at)
        bytes[at] ^= 0x5A;
    File::WriteAllBytes(broken, bytes);

    Directory::Create(InData(DamagedBundles));
    ZipWriter archive;
    archive.AddText("notes.txt", std::string(20000, 'a') + "Spring collection");
    archive.AddText("stock.csv", std::string(30000, 'b'));
    archive.Save(Path::Join(InData(DamagedBundles), "a-sound.bun"));
    Bytes zip = File::ReadAllBytes(Path::Join(InData(DamagedBundles), "a-sound.bun"));
    // A zip entry starts with 30 fixed bytes and its name, here 9 characters, so the start of the
    // first entry stays readable. The change runs to byte 399, or to the end of a shorter archive.
    for (std::size_t at = 60; at < 400 && at < zip.size(); ++at)
        zip[at] ^= 0x33;
    // The names make the sound bundle sort before the damaged one, so the inflater test reads one
    // through before it meets the other.
    File::WriteAllBytes(Path::Join(InData(DamagedBundles), "b-damaged.bun"), zip);
    Found(fmt::format("made {} names to fetch, a player database, a damaged preferences file and two bundles", names));
}

void DebugComponent::TestThreadedPreferences()
{
    const auto preferences = Vessa::IO::Preferences::Instance();
    if (!preferences) {
        Found("no preferences store to write to");
        return;
    }
    // `DoPrefs` is copied as each item is queued, so changing it later does not affect items
    // already waiting. While it is false the items still pass through the pool but write nothing.
    for (int index = 0; index < LoopCount; ++index)
        STP().Queue([preferences, index, write = DoPrefs] {
            if (!write)
                return;
            TesterFindings::Print(fmt::format("Insert to preferences:Special:{}", index));
            preferences->SetString(fmt::format("Special:{}", index), std::to_string(index));
        });
}

void DebugComponent::TestThreadedStats()
{
    const auto statistics = ServiceContainer::TryResolve<Korrin::Services::StatisticsService>();
    if (!statistics) {
        Found("no statistics service");
        return;
    }
    Log::Info("Stats service ok!!");
    for (int index = 0; index < LoopCount; ++index)
        STP().Queue([statistics] { statistics->LogLoadingStart(); });
}

// Each item reports a different quest number: with a `LoopCount` of 10 they run from 4000 to 4009,
// in whatever order the workers take them.
void DebugComponent::TestStats()
{
    const auto statistics = ServiceContainer::Resolve<Korrin::Services::StatisticsService>();
    for (int index = 0; index < LoopCount; ++index)
        STP().Queue([statistics, index] { statistics->LogNewQuestAvailable(4000 + index); });
}

// Queues an insert and a removal for each key. The pool may run the removal first, in which case
// the key stays, so any size from 0 to `LoopCount` is a proper result. What is tested is that many
// threads can work on the map under its lock.
void DebugComponent::TestDictionary()
{
    {
        std::lock_guard lock(_shared->TestDictLock);
        _shared->TestDict = {};
    }
    for (int index = 0; index < LoopCount; ++index) {
        STP().Queue([shared = _shared, index] {
            std::lock_guard lock(shared->TestDictLock);
            shared->TestDict.insert_or_assign(std::to_string(index), std::to_string(index));
            Log::Info("Added");
        });
        STP().Queue([shared = _shared, index] {
            std::lock_guard lock(shared->TestDictLock);
            if (shared->TestDict.erase(std::to_string(index)) > 0)
                Log::Info("Removed");
        });
    }
}

void DebugComponent::CheckDictionary()
{
    if (_stp && !_stp->WaitForIdle(std::chrono::seconds(30)))
        Log::Warning("The pool was still busy after 30 seconds");
    std::size_t count = 0;
    {
        std::lock_guard lock(_shared->TestDictLock);
        count = _shared->TestDict.size();
    }
    Log::Info("Dict count:{}", count);
    // Each index gives one key, so more entries than `LoopCount` would mean a broken map. The
    // `std::max` matters for a negative `LoopCount`, which would turn into a huge number when
    // converted to an unsigned type.
    Found(fmt::format("Dict count:{}", count), count > static_cast<std::size_t>(std::max(LoopCount, 0)));
}

void DebugComponent::WeirdTesting()
{
    if (!Scene::FindWithTag("DialogCamera")) {
        Log::Info("Lost it?!?!");
        Found("Lost it?!?!");
    }
}

// Copies the player database through SQL text alone: first the schema, then the rows as literals,
// then a comparison of both files. Without a player database it ends with no finding.
void DebugComponent::DBOps()
{
    const std::string source = Secure("user.db");
    if (!File::Exists(source))
        return;
    const auto database = New<SQLite::SQLiteConnection>(source, true);
    std::vector<SQLite::SqlValues> indexes, tables;
    for (SQLite::SqlValues& row :
         database->Query("SELECT type,name,sql,tbl_name FROM sqlite_master UNION SELECT type,name,sql,tbl_name FROM "
                         "sqlite_temp_master;")) {
        // The columns are type, name, sql and the table's name. `sqlite_sequence` is left out
        // because SQLite makes it itself, along with the first AUTOINCREMENT table, and refuses a
        // CREATE TABLE for it.
        if (row[0].AsText() == "index")
            indexes.push_back(std::move(row));
        else if (row[0].AsText() == "table" && row[3].AsText() != "sqlite_sequence")
            tables.push_back(std::move(row));
    }
    const std::string clonePath = Secure("user-clone.db");
    SQLite::DatabaseFile::Delete(clonePath);
    const auto clone = New<SQLite::SQLiteConnection>(clonePath, true);
    // Tables come before indexes, since an index can only be made on a table that exists. An entry
    // without SQL text is an index that SQLite made for a key; it appears in the clone by itself
    // when its table is created.
    clone->RunInTransaction([&] {
        for (const auto& list : {tables, indexes})
            for (const SQLite::SqlValues& entry : list)
                if (!entry[2].IsNull())
                    clone->Execute(entry[2].AsText());
    });

    // Covers reading the source as well as writing the clone, but not the creation of the tables.
    auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    int statements = 0;
    clone->RunInTransaction([&] {
        for (const SQLite::SqlValues& table : tables) {
            const std::string name = table[3].AsText();
            std::vector<std::string> columns;
            for (const SQLite::SqlValues& column : database->Query(fmt::format("PRAGMA table_info({});", Quoted(name))))
                columns.push_back(Quoted(column[1].AsText()));
            const auto rows = database->Query(fmt::format("SELECT * from {};", Quoted(name)));
            std::vector<std::string> tuples;
            // Writes the collected rows as one INSERT and empties the list. It is called for each
            // full list and once more after the last row; that last call finds nothing for an
            // empty table or a row count divisible by 500, and an INSERT without values would be a
            // syntax error.
            const auto flush = [&] {
                if (tuples.empty())
                    return;
                clone->Execute(fmt::format("INSERT OR REPLACE INTO {} ({}) VALUES {}", Quoted(name),
                                           Strings::Join(",", columns), Strings::Join(",", tuples)));
                tuples.clear();
                ++statements;
            };
            for (const SQLite::SqlValues& row : rows) {
                std::vector<std::string> values;
                for (const SQLite::SqlValue& value : row)
                    values.push_back(Literal(value));
                tuples.push_back("(" + Strings::Join(",", values) + ")");
                if (tuples.size() == TuplesPerStatement)
                    flush();
            }
            flush();
        }
    });
    watch.Stop();
    Log::Info("Time:{}", watch.ElapsedMilliseconds());
    // Every table, row for row, as the source holds it.
    std::vector<std::string> different;
    // Ordering by rowid gives both results the same order, so they can be compared as a whole. It
    // requires tables that have a rowid.
    for (const SQLite::SqlValues& table : tables) {
        const std::string select = fmt::format("SELECT * FROM {} ORDER BY rowid", Quoted(table[3].AsText()));
        if (database->Query(select) != clone->Query(select))
            different.push_back(table[3].AsText());
    }
    clone->Close();
    database->Close();
    Found(
        fmt::format("copied {} tables and {} indexes in {} statements{}", tables.size(), indexes.size(), statements,
                    different.empty() ? ", each as it was" : ", unlike the source: " + Strings::Join(", ", different)),
        !different.empty());
}

void DebugComponent::TestRepairDatabase()
{
    const std::string broken = Secure("playerPrefs-broken.db");
    if (!File::Exists(broken))
        return;
    Log::Info("It exists!!");
    const auto damaged = New<SQLite::SQLiteConnection>(broken, true);
    std::string report;
    bool sound = false;
    // For a sound file SQLite answers with the single row "ok", otherwise with rows that describe
    // the damage. If no "ok" comes, the file is taken as damaged.
    for (const SQLite::SqlValues& row : damaged->QueryPartial("PRAGMA integrity_check;").Rows)
        for (const SQLite::SqlValue& value : row) {
            report += "IC:" + value.AsText() + "\n";
            sound = sound || value.AsText() == "ok";
        }
    Log::Info("Ret:\n{}", report);
    int64_t readTime = 0;
    int64_t fixTime = 0;
    std::size_t rescued = 0;
    int written = -1;
    try {
        if (!sound) {
            auto reading = Stopwatch::StartNew(Stopwatch::Source::Real);
            // Reads the table itself, which does not need the spoilt index on the key. From the
            // file of `MakeTestFiles` a full rescue gives 40 rows.
            const auto rows = damaged->Table<PrefsKeyValue>().ToList();
            readTime = reading.ElapsedMilliseconds();
            rescued = rows.size();
            auto fixing = Stopwatch::StartNew(Stopwatch::Source::Real);
            const auto fix = New<SQLite::SQLiteConnection>(Secure("playerPrefs-fix.db"), true);
            fix->CreateTable<PrefsKeyValue>();
            fix->RunInTransaction([&] {
                // A spoilt index cannot vouch for unique keys. If two rescued rows share a key the
                // later one wins, so 41 rows read would leave 40 written, and the finding below
                // would report the difference.
                for (const auto& row : rows)
                    fix->Insert(*row, "OR REPLACE");
            });
            written = fix->ExecuteScalar<int>("SELECT count(*) FROM prefs_key_value");
            fix->Close();
            fixTime = fixing.ElapsedMilliseconds();
        }
    } catch (const std::exception& error) {
        // The repair of a damaged file may fail in any way; the test then ends without its figures.
        Log::Info("The repair ended early: {}", error.what());
        damaged->Close();
        return;
    }
    damaged->Close();
    Log::Info("Fix time:{}:{}", readTime, fixTime);
    // For a sound file nothing was written: `written` is still -1 and does not enter the finding.
    Found(sound
              ? "the preferences file is sound, no fix written"
              : fmt::format("the damaged preferences file gave {} lines, {} of them in the fix file", rescued, written),
          !sound && written != static_cast<int>(rescued));
}

// Stops at the first bundle it cannot read. `remaining` still includes that bundle: after
// `a-sound.bun` it drops from 2 to 1, so the finding for `b-damaged.bun` says 1 left. Unlike
// `VerifyZip`, it touches neither the countdown nor the zip problem total.
void DebugComponent::TestRareDedoziri()
{
    const auto files = BundlesIn(DamagedBundles);
    Log::Info("Num files:{}", files.size());
    auto remaining = files.size();
    for (const std::string& file : files) {
        TesterFindings::Print("Doing:" + file);
        try {
            const auto zip = ZipFileFactory::Read(InflateMethod::RareDedoziri, file);
            zip->SetBufferSize(ZipBufferSize);
            const auto buffer = New<MemoryStream>();
            for (const auto& entry : zip->Entries()) {
                buffer->SetLength(0);
                entry->Extract(*buffer);
            }
            zip->Dispose();
        } catch (const std::exception& error) {
            Log::Info("The inflater stopped at a damaged bundle: {}", FullText(error));
            // The reader traces the entry that it cannot read; this one was damaged on purpose.
            Faults::Take();
            Found(fmt::format("the inflater stopped at {}, {} left", Path::FileName(file), remaining));
            return;
        }
        TesterFindings::Print(fmt::format("Remaining:{}", --remaining));
    }
    Found(fmt::format("the inflater read all {} bundles", files.size()));
}

void DebugComponent::TestDownloaderThreaded()
{
    const std::string target = InData("TestDownload/" + ThreadedFilename);
    // A single item runs all the loops one after another, so no two downloads write to the same
    // target. Everything it needs is copied in, so it does not depend on the component's life.
    STP().Queue([shared = _shared, url = Address(ThreadedFilename), target, loops = LoopCount] {
        int complete = 0;
        for (int loop = 0; loop < loops; ++loop) {
            // Removes the file of the previous loop, since a download would otherwise go on from
            // what is there instead of fetching the whole file.
            if (File::Exists(target))
                File::Delete(target);
            const auto downloader = FileDownloaderFactory::Create(url, target);
            const auto errors = downloader->OnError.Subscribe([](FileDownloader&, std::exception_ptr error) {
                Log::Info("Exception happened in downloading the file:{}", FullText(error));
            });
            downloader->Download();
            while (downloader->State() != States::Complete && downloader->State() != States::Cancelled &&
                   downloader->State() != States::Failed)
                CurrentThread::Sleep(std::chrono::milliseconds(1));
            Log::Info("Done:{}", EnumName(downloader->State()));
            complete += downloader->State() == States::Complete ? 1 : 0;
        }
        shared->Findings->Found(fmt::format("the worker downloaded its file whole {} times of {}", complete, loops),
                                complete != loops);
    });
}

// Returns as soon as the routine is started; the finding comes when its last download has ended.
// `RoutineOf` hands out the same routine to a caller that wants to wait for it.
void DebugComponent::TestDownloader()
{
    StartRoutine(DownloadInTurn());
}

// The client's download blocks until it ends, and waits for work of the pools, which the main thread must not hold
// up: each download runs on a worker, and the loop waits a frame at a time for it.
Routine DebugComponent::DownloadInTurn()
{
    int complete = 0;
    // Fixed at the start, so a change to `LoopCount` during the run does not alter the number of
    // loops or the finding. A negative value means no loops.
    const int loops = std::max(LoopCount, 0);
    for (int loop = 0; loop < loops; ++loop) {
        const std::string target = InData("TestDownload/" + filename);
        // With `DoFileDelete` off, the later loops find the file of the first one still in place
        // and go on from it, so they do not repeat the full transfer.
        if (DoFileDelete && File::Exists(target))
            File::Delete(target);
        const auto downloader = FileDownloaderFactory::Create(Address(filename), target);
        downloader->OnError.Add([](FileDownloader&, std::exception_ptr error) {
            TesterFindings::Print("FileDownloader error!!");
            Log::Info("Exception happened in downloading the file:{}", FullText(error));
        });
        downloader->OnProgressChanged.Add([](FileDownloader& running) {
            TesterFindings::Print(fmt::format("FileDownloader progress!!:{}:{}", running.TotalLength.load(),
                                              running.DownloadedLength.load()));
            Log::Info("Progress changed:{}:{}", running.DownloadedLength.load(), running.TotalLength.load());
        });
        downloader->OnComplete.Add([](FileDownloader&) { TesterFindings::Print("FileDownloader on complete"); });
        TesterFindings::Print("FileDownloader starting the download");
        const auto work = STP().Queue([downloader] { downloader->Download(); });
        // Both ends have to be checked: an item cancelled before it ran may never be completed,
        // and the routine would wait for it without end.
        while (!work->IsCompleted() && !work->IsCanceled())
            co_yield Nothing{};
        TesterFindings::Print("FileDownloader waiting");
        Log::Info("Done:{}", EnumName(downloader->State()));
        complete += downloader->State() == States::Complete ? 1 : 0;
    }
    Found(fmt::format("{} downloads of {}, {} complete", loops, filename, complete), complete != loops);
}

// Fetches each name found in "06d2a142" as an item of its own. `DownloadUrl` counts down once for
// each, so the number given to `StartBatch` must equal the number of items queued.
void DebugComponent::DownloadAlot()
{
    const auto files = BundlesIn("06d2a142");
    Log::Info("Num files:{}", files.size());
    // Under the lock: workers of an earlier batch may still be counting down.
    StartBatch(static_cast<int>(files.size()));
    Directory::Create(InData(DownloadTarget));
    for (const std::string& file : files) {
        const std::string name = Path::FileName(file);
        STP().Queue([shared = _shared, url = Address(name), target = Path::Join(InData(DownloadTarget), name)] {
            DownloadUrl(shared, url, target);
        });
    }
}

void DebugComponent::TestDownloadedFilesThreaded()
{
    const auto files = BundlesIn("TestDownload");
    Log::Info("Num files:{}", files.size());
    StartBatch(static_cast<int>(files.size()));
    for (const std::string& file : files)
        STP().Queue([shared = _shared, file] { shared->VerifyZip(file); });
}

void DebugComponent::TestDownloadedFiles()
{
    const auto files = BundlesIn("TestDownload");
    Log::Info("Num files:{}", files.size());
    // The problem total is never set back, so only its growth belongs to this run. A threaded
    // check running at the same time would add its problems to the difference.
    const int before = _shared->ZipProblems;
    for (const std::string& file : files)
        _shared->VerifyZip(file);
    Log::Info("Done testing");
    const int problems = _shared->ZipProblems - before;
    Found(fmt::format("read {} downloaded bundles, {} with a problem", files.size(), problems), problems > 0);
}

// Checks only the first bundle by name and reports no finding of its own; a problem shows in the
// log and in the total that `CheckCounts` reads.
void DebugComponent::VerifyFirstZip()
{
    const auto files = BundlesIn("TestDownload");
    Log::Info("Num files:{}", files.size());
    if (!files.empty())
        _shared->VerifyZip(files.front());
    Log::Info("Done testing");
}

// Gives a routine for the commands whose work goes on over several frames, so that the caller can
// wait for its end; for any other name there is none.
std::optional<Routine> DebugComponent::RoutineOf(const std::string& command)
{
    if (command == "WaitForTheBatches")
        return WaitForTheBatches();
    if (command == "TestDownloader")
        return DownloadInTurn();
    return std::nullopt;
}

// Looks every half second, at most 120 times, so it gives up after about a minute without a word;
// `CheckCounts` then shows the files left. The lock is released before each yield, as the workers
// need it to count down. Zero or less counts as done, since checks outside a batch can take the
// counter below zero.
Routine DebugComponent::WaitForTheBatches()
{
    for (int wait = 0; wait < 120; ++wait) {
        {
            std::lock_guard lock(_shared->counterlock);
            if (_shared->counter <= 0)
                break;
        }
        co_yield WaitSeconds{0.5f};
    }
}

void DebugComponent::CheckCounts()
{
    if (_stp && !_stp->WaitForIdle(std::chrono::seconds(60)))
        Log::Warning("The pool was still busy after 60 seconds");
    int left = 0;
    int batches = 0;
    {
        std::lock_guard lock(_shared->counterlock);
        left = _shared->counter;
        batches = _shared->Batches;
    }
    // With `ExpectWhole` set, each download must be whole, however many attempts it took. Without
    // it none may be whole and each must have ended after one attempt: three refused files give 3
    // downloads, 0 whole and 3 attempts, while a fourth attempt would be reported. The totals
    // cover the component's whole life, so a zip problem from an earlier test counts here too.
    Found(fmt::format("{} batches ended, {} files still counted; {} downloads, {} whole, in {} attempts; {} damaged "
                      "zips",
                      batches, left, _shared->Downloads.load(), _shared->WholeDownloads.load(),
                      _shared->Attempts.load(), _shared->ZipProblems.load()),
          left > 0 || _shared->ZipProblems > 0 ||
              (ExpectWhole ? _shared->Downloads != _shared->WholeDownloads
                           : _shared->WholeDownloads > 0 || _shared->Attempts != _shared->Downloads));
    // Tests the hook itself: the tests write to the log, so a count of zero means that no line
    // reached it.
    Found(fmt::format("the log hook counted lines, {} of them exceptions", ExceptionCount()), MessageCount() == 0);
}

}

DESCRIBE(Debugging::DebugComponent)
{
    Base<DevTester>();
    FIELDS(filename, ThreadedFilename, DoFileDelete, isPaused, DoPrefs, LoopCount, DownloadFolder, DownloadTarget,
           DamagedBundles, SecureDocuments, ExpectWhole);
    // `WaitForTheBatches` is not listed, being a private routine that is reached by its name
    // through `RoutineOf`.
    METHODS(TestThreadedPreferences, TestPreferencesPauseResume, TestThreadedStats, TestStats, TestDictionary,
            CheckDictionary, WeirdTesting, DBOps, TestRepairDatabase, TestRareDedoziri, TestDownloaderThreaded,
            TestDownloader, DownloadAlot, TestDownloadedFilesThreaded, TestDownloadedFiles, VerifyFirstZip,
            MakeTestFiles, CheckCounts);
}
