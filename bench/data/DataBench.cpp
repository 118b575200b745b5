/*
 * Times reading the item table through the connection's mapped rows against plain SQLite calls,
 * and looking up single items through the user data service. Each benchmark fills a temporary
 * database of its own before its timed loop starts. The hand-written read steps one prepared
 * statement again and again; the mapped benchmark alternates both reads and reports their ratio.
 * The lookup benchmark keeps its time at 500 rows as the reference for 50,000, so the small table
 * has to run first.
 */
#include "data/catalogue/Item.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "player/UserDataService.h"
#include "runtime/io/TemporaryDirectory.h"

#include "Reference.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int LargeTable = 50'000;

// The rows go in under one transaction, so filling 50,000 of them costs one commit instead of one
// per row. Ids run from 1 to count without gaps, and the lookup benchmark relies on that when it
// computes ids.
class ItemTable {
public:
    explicit ItemTable(int count) : Connection(New<SQLite::SQLiteConnection>(_folder / "app.db"))
    {
        Connection->CreateTable<DB::Item>();
        Connection->BeginTransaction();
        for (int id = 1; id <= count; ++id) {
            const auto item = New<DB::Item>();
            item->ItemId = id;
            item->ItemName = fmt::format("Summer dress with flowers {}", id);
            item->AssetType = "vorn";
            // Cycles through 0 to 69: item 69 gets 69, item 70 gets 0, item 71 gets 1.
            item->CategoryId = id % 70;
            item->AppLibrary3DAssetId = id * 3;
            Connection->Insert(*item);
        }
        Connection->Commit();
    }

private:
    // Must stay declared above the connection: members are built in this order, and the database
    // path comes from the folder. Destruction runs the other way, so the folder goes last.
    TemporaryDirectory _folder;

public:
    const Ptr<SQLite::SQLiteConnection> Connection;
};

// A NULL column gives a null pointer and a length of 0, hence an empty view. The view points into
// memory SQLite owns and is stale after the next step or reset of the statement.
std::string_view TextOf(sqlite3_stmt* statement, int column)
{
    // The text is fetched before its length, because this call may convert the value to UTF-8 and
    // the byte count must be that of the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

/// Every row of the statement, each column set by hand: what the mapped read is measured against.
RowList<DB::Item> ReadByHand(sqlite3_stmt* statement)
{
    RowList<DB::Item> items;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        DB::Item* item = items.emplace_back(New<DB::Item>()).get();
        // Columns are read by position, 0 to 32, in the order "select *" returns them. A column
        // added, removed or moved in the table shifts the numbers after it. A NULL integer reads
        // as 0.
        item->ItemId = sqlite3_column_int(statement, 0);
        item->ItemName = TextOf(statement, 1);
        item->CategoryId = sqlite3_column_int(statement, 2);
        item->AssetType = TextOf(statement, 3);
        item->JsonData = TextOf(statement, 4);
        item->JsonType = TextOf(statement, 5);
        item->AppLibraryJsonAssetId = sqlite3_column_int(statement, 6);
        item->AppLibrary3DAssetId = sqlite3_column_int(statement, 7);
        item->AppLibrary3DTextureId = sqlite3_column_int(statement, 8);
        item->AppLibrary3DTemplateId = sqlite3_column_int(statement, 9);
        item->MetaCategoryId = sqlite3_column_int(statement, 10);
        item->ColorTagId1 = sqlite3_column_int(statement, 11);
        item->ColorTagId2 = sqlite3_column_int(statement, 12);
        item->ColorTagId3 = sqlite3_column_int(statement, 13);
        item->FeatureTagId1 = sqlite3_column_int(statement, 14);
        item->FeatureTagId2 = sqlite3_column_int(statement, 15);
        item->FeatureTagId3 = sqlite3_column_int(statement, 16);
        item->FeatureTagId4 = sqlite3_column_int(statement, 17);
        item->FeatureTagId5 = sqlite3_column_int(statement, 18);
        item->FeatureTagId6 = sqlite3_column_int(statement, 19);
        item->RenderQueue = sqlite3_column_int(statement, 20);
        item->ConflictLayerId1 = sqlite3_column_int(statement, 21);
        item->ConflictLayerId2 = sqlite3_column_int(statement, 22);
        item->ConflictLayerId3 = sqlite3_column_int(statement, 23);
        item->ConflictLayerId4 = sqlite3_column_int(statement, 24);
        // Only a stored 1 counts as true; 0, NULL and other numbers give false.
        item->IsAwardItem = sqlite3_column_int(statement, 25) == 1;
        item->IsLimitedBrandItem = sqlite3_column_int(statement, 26) == 1;
        item->BrandId = sqlite3_column_int(statement, 27);
        item->CollectionId = sqlite3_column_int(statement, 28);
        item->DealId = sqlite3_column_int(statement, 29);
        item->ParentCategoryId = sqlite3_column_int(statement, 30);
        item->ItemType = TextOf(statement, 31);
        item->ChicChoiceId = sqlite3_column_int(statement, 32);
    }
    // Rewinds the statement, so that the next call starts at the first row again; the benchmarks
    // pass the same statement in every iteration.
    sqlite3_reset(statement);
    return items;
}

void LoadItemsByHand(benchmark::State& state)
{
    const ItemTable table(LargeTable);
    sqlite3_stmt* statement = nullptr;
    // Prepared once outside the loop, so the timing covers stepping and filling rows but not
    // parsing the SQL.
    sqlite3_prepare_v2(table.Connection->Handle(), "select * from item", -1, &statement, nullptr);
    const double seconds = Reference::Loop(state, [&] { benchmark::DoNotOptimize(ReadByHand(statement)); });
    // The statement belongs to the table's connection and has to be finalized before that is
    // closed at the end of the function.
    sqlite3_finalize(statement);
    Reference::Keep(state, "LoadItemsByHand", seconds);
}
BENCHMARK(LoadItemsByHand)->Unit(benchmark::kMillisecond);

/// The mapped read and the rows read by hand in turns, each iteration one of each, so that whatever else the machine
/// does falls on both alike; the ratio is of their sums, by the processor time of this thread. The benchmark's own
/// times are of the mapped reads alone.
void LoadItemsMapped(benchmark::State& state)
{
    const ItemTable table(LargeTable);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(table.Connection->Handle(), "select * from item", -1, &statement, nullptr);
    // Taken after the table is filled, so the difference reported below leaves out statements
    // prepared during setup.
    const int preparedBefore = table.Connection->PreparedCount();
    double mapped = 0;
    double byHand = 0;
    for (auto _ : state) {
        state.PauseTiming();
        double start = Reference::SecondsBy(Reference::Timed::Thread);
        benchmark::DoNotOptimize(ReadByHand(statement));
        byHand += Reference::SecondsBy(Reference::Timed::Thread) - start;
        state.ResumeTiming();
        start = Reference::SecondsBy(Reference::Timed::Thread);
        benchmark::DoNotOptimize(table.Connection->Table<DB::Item>().ToList());
        mapped += Reference::SecondsBy(Reference::Timed::Thread) - start;
    }
    sqlite3_finalize(statement);
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["prepared"] = table.Connection->PreparedCount() - preparedBefore;
    // With 30 ms summed for the mapped reads and 20 ms for those by hand this gives 1.5, the
    // highest ratio the label allows.
    state.counters["ratio"] = byHand > 0 ? mapped / byHand : 0;
    state.counters["reference_ms"] = byHand / iterations * 1e3;
    state.SetLabel("target ratio <= 1.5, prepared <= 1, against the rows read by hand in the same loop");
}
BENCHMARK(LoadItemsMapped)->Unit(benchmark::kMillisecond);

/// Five hundred items, spread over the whole table, as a list on the screen asks for them.
void CachedLookup(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const ItemTable table(count);
    const auto service = New<UserDataService>();
    service->SetConnection(table.Connection);
    // Asked for once ahead of the loop, so the work of a first call is not timed.
    service->ItemList();
    int turn = 0;
    // The step is count / 500. With 500 rows it is 1 and the ids are 1, 2, up to 500; with 50,000
    // it is 100 and they are 1, 101, up to 49,901. Both sizes thus look up 500 different ids in
    // turn.
    const double seconds =
        Reference::Loop(state, [&] { benchmark::DoNotOptimize(service->GetItem(1 + turn++ % 500 * (count / 500))); });
    if (count == 500)
        Reference::Keep(state, "CachedLookup/500", seconds);
    else
        Reference::Compare(state, "CachedLookup/500", seconds, "target ratio near 1: the same at 500 and 50000");
}
BENCHMARK(CachedLookup)->Arg(500)->Arg(LargeTable);

}
