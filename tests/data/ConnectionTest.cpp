/*
 * Exercises the SQLite layer against a real file in a temporary folder, from table creation and
 * migration through queries, transactions and units of work to concurrent writers. The fixture
 * opens the connection, creates two tables and makes the connection the current one, which is how
 * rows made by MakeSlot reach the file when they call Create, Save or Remove. Tests that care
 * about commits read back through a second connection, which sees committed rows alone. Two small
 * record types further down declare indexes and collations that the fixture's tables do not have.
 */
#include "data/UnitOfWork.h"
#include "data/contests/ContestBeta.h"
#include "data/contests/ServerContestRecordSample.h"
#include "data/contests/ServerUserSample.h"
#include "data/user/UserSlot.h"
#include "data/user/UserUnlockItem.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "runtime/Collections.h"
#include "support/Folders.h"

#include <gtest/gtest.h>
#include <regex>
#include <thread>

using namespace SQLite;
using DB::UserSlot;
using DB::UserUnlockItem;
using Vessa::Data::IDataAccessObject;

namespace {

class Connection : public testing::Test {
protected:
    // The members below are initialised before this body runs, so the file is already open when
    // the tables are created.
    Connection()
    {
        Db->CreateTable<UserSlot, UserUnlockItem>();
        IDataAccessObject::SetCurrentConnection(Db);
    }

    static Ptr<UserSlot> MakeSlot(int id, int productId = 0)
    {
        auto slot = New<UserSlot>();
        slot->SlotId = id;
        slot->ProductId = productId;
        return slot;
    }

    static std::vector<int> Ids(const TableQuery<UserSlot>& query) { return Mapped(query.ToList(), &UserSlot::SlotId); }
    // Opens a fresh connection to the same file, so rows of a transaction still open on Db do not
    // show up here.
    std::vector<int> StoredIds() { return Ids(New<SQLiteConnection>(Path)->Table<UserSlot>()); }

    // The order of these three members matters: the path is built from the folder and the
    // connection from the path. Destruction runs the other way, so the fixture lets go of its
    // connection before the folder goes.
    TemporaryFolder Folder;
    std::string Path = Folder / "test.db";
    // With true, dates are stored as ticks; a connection opened with false writes them as text.
    Ptr<SQLiteConnection> Db = New<SQLiteConnection>(Path, true);
};

using ConnectionThreads = Connection;

}

TEST_F(Connection, DeclaresTablesAndIndexesInTheStoredForm)
{
    const auto sqlOf = [&](const char* name) {
        return Db->ExecuteScalar<std::string>("select sql from sqlite_master where name = ?", {name});
    };
    EXPECT_EQ(sqlOf("user_slot"),
              "CREATE TABLE \"user_slot\"(\n\"slot_id\" integer primary key not null ,\n\"product_id\" integer ,\n"
              "\"receive_time\" float ,\n\"requires_purchasing\" integer )");
    // The index is named after its table and its column, joined by an underscore.
    EXPECT_EQ(sqlOf("user_slot_product_id"), R"(CREATE INDEX "user_slot_product_id" on "user_slot"("product_id"))");
}

TEST_F(Connection, AddsMissingColumnsEvenAfterAWrite)
{
    Db->DropTable<UserSlot>();
    Db->Execute("create table user_slot (slot_id integer primary key, later text)");
    Db->Execute("insert into user_slot values (4, 'kept')");
    // The hand-made table has no product_id, so the loaded object keeps its default of 0.
    EXPECT_EQ(Db->Get<UserSlot>(4)->ProductId, 0);

    Db->CreateTable<UserSlot>();
    MakeSlot(4, 9)->Save();
    EXPECT_EQ(Db->Get<UserSlot>(4)->ProductId, 9);
    // The value in a column the class does not know survives, which shows that Save updated row 4
    // in place and did not replace it.
    EXPECT_EQ(Db->ExecuteScalar<std::string>("select later from user_slot"), "kept");
}

// A column whose name damage garbled keeps its values: where the table has an unknown name of the same length in the
// column's place, the column is named again instead of added empty beside it. A name that is plainly another stays.
TEST_F(Connection, AColumnWhoseNameWasGarbledIsNamedAgainWithItsValues)
{
    Db->Execute("insert into user_slot (slot_id, product_id, receive_time) values (4, 700, 12.5)");
    // SQLite refuses direct updates of sqlite_master unless this is switched on.
    Db->Execute("PRAGMA writable_schema = ON");
    // Both names have ten characters. Only the table's own entry is changed; the index's entry
    // still says product_id.
    Db->Execute("update sqlite_master set sql = replace(sql, '\"product_id\" integer', '\"prodoct_id\" integer') "
                "where name = 'user_slot'");
    Db->Execute("PRAGMA writable_schema = OFF");
    // An open connection goes on using the schema it has already parsed, so the file is reopened
    // to have the edited text read.
    Db->Close();
    Db = New<SQLiteConnection>(Path, true);
    Db->CreateTable<UserSlot>();
    EXPECT_EQ(Db->Get<UserSlot>(4)->ProductId, 700);
    // The check also compares indexes with their tables, so the index on the renamed column must
    // still agree with its rows.
    EXPECT_EQ(Db->ExecuteScalar<std::string>("PRAGMA integrity_check"), "ok");

    Db->DropTable<UserSlot>();
    // The name unrelated has nine characters against ten for product_id, so it is not taken for a
    // garbled form. The column stays as it is and product_id is added beside it, reading as 0.
    Db->Execute("create table user_slot (slot_id integer primary key, unrelated integer)");
    Db->Execute("insert into user_slot values (5, 3)");
    Db->CreateTable<UserSlot>();
    EXPECT_EQ(Db->Get<UserSlot>(5)->ProductId, 0);
    EXPECT_EQ(Db->ExecuteScalar<int>("select unrelated from user_slot"), 3);
}

TEST_F(Connection, ReadsDatesAsTicksOrTextWhicheverWroteThem)
{
    const DateTime date(2024, 3, 9, 14, 5, 7);
    const auto row = New<UserUnlockItem>();
    // Quotes, a semicolon and a comment mark would break the statement if the value were pasted
    // into its text.
    row->UnlockType = "it's \"quoted\"; --";
    row->LastSubmitedGameTime = date;
    Db->Insert(*row);
    New<SQLiteConnection>(Path, false)->Insert(*row);
    // These become rows 3 and 4: a text that is no date, and NULL.
    Db->Execute("insert into user_unlock_item (last_submited_game_time) values ('soon'), (null)");

    // Insert writes the new key back into the object, so after two insertions it holds the second
    // one.
    EXPECT_EQ(row->UserUnlockItemId, 2);
    const auto cells = Db->Query("select last_submited_game_time from user_unlock_item");
    EXPECT_EQ(cells.at(0).at(0), SqlValue(date.Ticks()));
    EXPECT_EQ(cells.at(1).at(0), SqlValue("2024-03-09 14:05:07"));
    const auto rows = Db->Table<UserUnlockItem>().ToList();
    EXPECT_EQ(Mapped(rows, [](const auto& read) { return read->LastSubmitedGameTime.Get(); }),
              (std::vector<DateTime>{date, date, {}, {}}));
    EXPECT_EQ(rows.at(0)->UnlockType.Get(), row->UnlockType.Get());

    // Neither a text that is no date nor NULL is read into a date: the row keeps what it held.
    const TableMapping& mapping = UserUnlockItem::Schema();
    for (const int id : {3, 4}) {
        // The callback hands out the same object both times, so the id is overwritten while the
        // date set before the insertions must stay.
        Db->ReadRows(mapping, mapping.GetByPrimaryKeySql(), {id}, {[&]() -> MappedRow& { return *row; }});
        EXPECT_EQ(row->UserUnlockItemId, id);
        EXPECT_EQ(row->LastSubmitedGameTime.Get(), date) << id;
    }
}

TEST_F(Connection, QueriesNarrowWithoutChangingTheirSource)
{
    // Ids 1 to 5 get the products 1, 0, 1, 0, 1.
    for (int id = 1; id <= 5; ++id)
        MakeSlot(id, id % 2)->Create();
    // Shared by the expectations below: narrowing returns a new query, so each of them starts
    // again from the five rows.
    const auto all = Db->Table<UserSlot>();
    const Field id(&UserSlot::SlotId);

    EXPECT_EQ(Ids(all.Where(&UserSlot::ProductId, 1).Where(id > 1)), (std::vector{3, 5}));
    // The 9 matches no row, and the negated comparison adds 5 to the 2 and 4 found by the list.
    EXPECT_EQ(Ids(all.Where(id.In(std::vector{4, 2, 9}) || !(id < 5))), (std::vector{2, 4, 5}));
    // Sorted by product and then by falling id, the rows are 4, 2, 5, 3, 1; skipping one and
    // taking two leaves 2 and 5.
    EXPECT_EQ(Ids(all.OrderBy(&UserSlot::ProductId).OrderByDescending(&UserSlot::SlotId).Skip(1).Take(2)),
              (std::vector{2, 5}));
    EXPECT_EQ(Ids(all.Skip(4)), std::vector{5});
    EXPECT_EQ(all.Where(id != nullptr).Count(), 5);
    // An empty list matches no row and is still a valid condition.
    EXPECT_FALSE(all.Where(id.In(std::vector<int>{})).FirstOrDefault());
    // Positions count from 0, so 5 is one past the last row.
    EXPECT_THROW(all.ElementAt(5), StateError);
    // SlotState is a member without a column in the table, so it cannot be sorted by.
    EXPECT_THROW(all.OrderBy(&UserSlot::SlotState), ArgumentError);
    std::vector<int> visited;
    // The filter leaves 5, 4, 3 in falling order, and the skip drops the 5.
    all.Where(id > 2).OrderByDescending(&UserSlot::SlotId).Skip(1).Deferred([&](const Ptr<UserSlot>& slot) {
        visited.push_back(slot->SlotId);
    });
    EXPECT_EQ(visited, (std::vector{4, 3}));
    EXPECT_EQ(Db->Get<UserSlot>(Field(&UserSlot::ProductId) == 1 && id > 3)->SlotId, 5);
    // Find answers a miss with an empty pointer where Get throws.
    EXPECT_FALSE(Db->Find<UserSlot>(id > 5));
    EXPECT_THROW(Db->Get<UserSlot>(id > 5), StateError);

    Db->Close();
    // A second Close must do no harm. A query built earlier still depends on the connection and
    // throws once that is closed.
    Db->Close();
    EXPECT_THROW(all.Count(), SQLiteException);
}

TEST_F(Connection, AQueryWritesItsLimitAndOffsetIntoTheStatementAndBindsTheRest)
{
    const auto all = Db->Table<UserSlot>();
    const Field id(&UserSlot::SlotId);
    // SQLite has no offset without a limit, so a lone Skip writes limit -1, which means no limit.
    // Comparison with nullptr is written with is and a bound null, because = never holds for NULL.
    const struct {
        SQLite::Condition Statement;
        std::string Sql;
        SqlValues Arguments;
    } cases[] = {
        {all.Skip(5).ToSql(), R"(select * from "user_slot" limit -1  offset 5)", {}},
        {all.Take(2).Skip(1).ToSql(), R"(select * from "user_slot" limit 2 offset 1)", {}},
        {all.Where(id.In(std::vector{4, 2, 9})).Where(Field(&UserSlot::ProductId) == nullptr).ToSql("count(*)"),
         R"(select count(*) from "user_slot" where (("slot_id" in (?,?,?)) and ("product_id" is ?)))",
         {4, 2, 9, nullptr}},
        {all.OrderByDescending(&UserSlot::ReceiveTime).Take(1).ToSql(),
         R"(select * from "user_slot" order by "receive_time" desc limit 1)",
         {}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(each.Statement.Sql, each.Sql);
        EXPECT_EQ(each.Statement.Arguments, each.Arguments) << each.Sql;
    }
    // Ordering against null is refused while the condition is being built, before any query
    // exists.
    try {
        (void)(id < nullptr);
        ADD_FAILURE();
    } catch (const NotSupportedError& error) {
        EXPECT_STREQ(error.what(), "Cannot compile Null-BinaryExpression with type LessThan");
    }
}

TEST_F(Connection, PreparesEachStatementOnce)
{
    // Covers a transaction, an insertion, a filtered query, an update, a lookup by key and a
    // deletion.
    const auto round = [&](int id) {
        Db->RunInTransaction([&] { MakeSlot(id)->Create(); });
        Db->Table<UserSlot>().Where(&UserSlot::SlotId, id).First()->Save();
        Db->Get<UserSlot>(id)->Remove();
    };
    // The first round prepares what is needed; the nineteen after it differ only in their bound id
    // and must add nothing to the count.
    round(0);
    const int prepared = Db->PreparedCount();
    for (int id = 1; id < 20; ++id)
        round(id);
    EXPECT_EQ(Db->PreparedCount(), prepared);
}

TEST_F(Connection, AFailedStepThrowsUnlessThePartialRowsAreAskedFor)
{
    MakeSlot(1)->Create();
    MakeSlot(2)->Create();
    // For slot 1 the argument is -9223372036854775807, whose absolute value just fits in 64 bits.
    // For slot 2 it is one lower, has no positive counterpart, and SQLite reports an integer
    // overflow.
    const char* failsAtSecondRow = "select *, abs(-9223372036854775806 - slot_id) from user_slot";
    // Rows cut short must not pass for all of them: a caller would take the missing ones for absent.
    EXPECT_THROW(Db->Query(failsAtSecondRow), SQLiteException);
    EXPECT_THROW(Db->Query<UserSlot>(failsAtSecondRow), SQLiteException);
    // The partial form returns the row read before the failure together with the result code that
    // ended the reading.
    const auto partial = Db->QueryPartial(failsAtSecondRow);
    EXPECT_EQ(partial.Rows.size(), 1u);
    EXPECT_NE(partial.End, Result::Done);
    EXPECT_THROW(Db->ExecuteScalar<int>("select abs(-9223372036854775807 - 1)"), SQLiteException);
}

TEST_F(Connection, AFailureInANestedTransactionUndoesTheOuterOne)
{
    Db->BeginTransaction();
    MakeSlot(1)->Create();
    EXPECT_THROW(Db->BeginTransaction(), StateError);
    // Key 1 is already taken by the outer transaction's row. The failure rolls back everything, so
    // that row is gone as well.
    EXPECT_THROW(Db->RunInTransaction([] { MakeSlot(1)->Create(); }), SQLiteException);
    EXPECT_FALSE(Db->IsInTransaction());

    const std::string savePoint = Db->SaveTransactionPoint();
    EXPECT_TRUE(std::regex_match(savePoint, std::regex("S[0-9]{1,5}D0"))) << savePoint;
    MakeSlot(2)->Create();
    Db->RollbackTo(savePoint);
    // Rolling back to the save point also forgets its name, so it can no longer be released.
    EXPECT_THROW(Db->Release(savePoint), ArgumentError);
    MakeSlot(3)->Create();
    // Slot 3 being visible from another connection proves that no transaction was left open around
    // it.
    EXPECT_EQ(StoredIds(), std::vector{3});

    // A key already there stops the insertion part way: the rows before it go too, and no transaction stays open.
    EXPECT_THROW(Db->InsertAll(std::vector{MakeSlot(4), MakeSlot(3), MakeSlot(5)}), SQLiteException);
    EXPECT_FALSE(Db->IsInTransaction());
    EXPECT_EQ(StoredIds(), std::vector{3});
}

TEST_F(Connection, LaterSavesAreKeptAfterABusyCommit)
{
    // Without a wait, a blocked commit fails at once instead of holding up the test.
    Db->SetBusyTimeout(TimeSpan::Zero());
    const auto reader = New<SQLiteConnection>(Path);
    reader->BeginTransaction();
    // The read makes the reader take its shared lock, which its open transaction then holds and
    // which keeps Db from committing.
    reader->Table<UserSlot>().Count();

    EXPECT_THROW(Db->RunInTransaction([] { MakeSlot(1)->Create(); }), SQLiteException);
    Db->BeginTransaction();
    MakeSlot(2)->Create();
    EXPECT_THROW(Db->Commit(), SQLiteException);
    // RunInTransaction cleans up after a failed commit, but a bare Commit leaves the transaction
    // open, and the caller must roll it back or try again.
    EXPECT_EQ(Db->TransactionDepth(), 1);
    Db->Rollback();

    reader->Commit();
    MakeSlot(3)->Create();
    // If either failure had left the depth wrong, slot 3 would sit in an unfinished transaction
    // and be missing here.
    EXPECT_EQ(StoredIds(), std::vector{3});
}

TEST_F(Connection, AUnitOfWorkWritesNothingUntilItCommits)
{
    const auto changed = MakeSlot(1);
    const auto deleted = MakeSlot(2);
    // No unit of work is current yet, so these two rows are written straight away.
    changed->Create();
    deleted->Create();
    const auto unit = New<Vessa::Data::UnitOfWork>();
    unit->SetConnection(Db);
    // From here on Save and Remove merely mark the object in the unit.
    IDataAccessObject::SetCurrentUnitOfWork(unit);

    changed->ProductId = 7;
    changed->Save();
    deleted->Remove();
    // A mark excludes conflicting ones: a deleted slot cannot be saved, nor a changed one be
    // marked as new.
    EXPECT_THROW(deleted->Save(), StateError);
    EXPECT_THROW(unit->MarkNew(changed), StateError);
    EXPECT_THROW(unit->Rollback(), NotSupportedError);
    EXPECT_EQ(Db->Get<UserSlot>(1)->ProductId, 0);

    // Create commits the unit, so the update of slot 1 and the deletion of slot 2 are written
    // along with the new row.
    MakeSlot(3)->Create();
    EXPECT_EQ(StoredIds(), (std::vector{1, 3}));
    EXPECT_EQ(Db->Get<UserSlot>(1)->ProductId, 7);
}

// An update that fails after the inserts were written takes them back with it, so the new rows must stay marked too.
TEST_F(Connection, AUnitOfWorkWhoseCommitFailsKeepsEveryMarkForTheNext)
{
    const auto changed = MakeSlot(1);
    changed->Create();
    // Stands in for a failure in the middle of a commit: any update that sets the product to 99 is
    // aborted.
    Db->Execute("create trigger refuse before update on user_slot when new.product_id = 99 "
                "begin select raise(abort, 'refused'); end");
    const auto unit = New<Vessa::Data::UnitOfWork>();
    unit->SetConnection(Db);
    IDataAccessObject::SetCurrentUnitOfWork(unit);

    changed->ProductId = 99;
    changed->Save();
    // Create triggers the commit, which inserts slot 2 and then fails on the update of slot 1.
    EXPECT_THROW(MakeSlot(2)->Create(), SQLiteException);
    EXPECT_EQ(StoredIds(), std::vector{1});

    Db->Execute("drop trigger refuse");
    // Nothing is marked again in between, so both rows can only come from marks that outlived the
    // failed commit.
    unit->Commit();
    IDataAccessObject::SetCurrentUnitOfWork(nullptr);
    EXPECT_EQ(StoredIds(), (std::vector{1, 2}));
    EXPECT_EQ(Db->Get<UserSlot>(1)->ProductId, 99);
}

TEST_F(ConnectionThreads, EachThreadGetsItsOwnRowIdsAndTransactions)
{
    Db->StopSyncing();
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        // The thread number is captured by copy because the loop goes on changing its variable.
        threads.emplace_back([&, thread] {
            for (int i = 0; i < 50; ++i) {
                const auto row = New<UserUnlockItem>();
                // Unique across the threads since i stays below 100: thread 2 gives its row 7 the
                // value 207.
                row->UnlockId = thread * 100 + i;
                i % 2 ? row->Create() : Db->RunInTransaction([row] { row->Create(); });
                // Had a thread been given the row id of another's insertion, this lookup would
                // find a different UnlockId.
                EXPECT_EQ(Db->Get<UserUnlockItem>(row->UserUnlockItemId)->UnlockId, thread * 100 + i);
            }
        });
    }
    // Destroying a jthread joins it, so the count is taken after the last write: 4 times 50 rows.
    threads.clear();
    EXPECT_EQ(Db->Table<UserUnlockItem>().Count(), 200);
}

namespace {

/// Shelves, found by their place on a floor and by their label whatever its case.
class Shelf : public Vessa::Data::ActiveRecord<Shelf> {
public:
    static const TableMapping& Schema()
    {
        // The two columns of shelf_spot give orders opposite to their positions in the table, so
        // that the test can tell which of the two decides. The floor column is in two indexes, its
        // own and shelf_spot.
        static const std::vector<Column> Columns{
            {"shelf_id", &Shelf::ShelfId, AutoKey},
            Column("label", &Shelf::Label)
                .Collate("nocase")
                .MaxLength(32)
                .Index({.Name = "shelf_label", .Unique = true}),
            Column("place", &Shelf::Place).Index({.Name = "shelf_spot", .Order = 2}),
            Column("floor", &Shelf::Floor, Indexed).Index({.Name = "shelf_spot", .Order = 1}),
        };
        static const TableMapping Table("shelf", Columns);
        return Table;
    }

    int ShelfId = 0;
    std::string Label;
    int Place = 0;
    int Floor = 0;
};

/// One index, whose columns disagree on whether it is unique.
class Crate : public Vessa::Data::ActiveRecord<Crate> {
public:
    static const TableMapping& Schema()
    {
        // Only the first column asks for a unique index, and creating the table must reject that.
        static const std::vector<Column> Columns{
            Column("crate_id", &Crate::CrateId, PrimaryKey).Index({.Name = "crate_both", .Unique = true}),
            Column("size", &Crate::Size).Index({.Name = "crate_both"}),
        };
        static const TableMapping Table("crate", Columns);
        return Table;
    }

    int CrateId = 0;
    int Size = 0;
};

}

// Named indexes take their columns in the table's order, whatever order they give; a text column has its length and
// collation.
TEST_F(Connection, NamedIndexesSpanColumnsInTheTablesOrderAndTextColumnsTheirCollation)
{
    Db->CreateTable<Shelf>();
    const auto sqlOf = [&](const char* name) {
        return Db->ExecuteScalar<std::string>("select sql from sqlite_master where name = ?", {name});
    };
    EXPECT_EQ(sqlOf("shelf"), "CREATE TABLE \"shelf\"(\n\"shelf_id\" integer primary key autoincrement not null ,\n"
                              "\"label\" varchar(32) collate nocase ,\n\"place\" integer ,\n\"floor\" integer )");
    EXPECT_EQ(sqlOf("shelf_spot"), R"(CREATE INDEX "shelf_spot" on "shelf"("place","floor"))");
    EXPECT_EQ(sqlOf("shelf_floor"), R"(CREATE INDEX "shelf_floor" on "shelf"("floor"))") << "the column's own";
    EXPECT_EQ(sqlOf("shelf_label"), R"(CREATE UNIQUE INDEX "shelf_label" on "shelf"("label"))");

    Db->Execute("insert into shelf (label, place, floor) values ('Window', 1, 2)");
    // The unique index takes over the column's nocase collation, so the two spellings collide.
    EXPECT_THROW(Db->Execute("insert into shelf (label, place, floor) values ('WINDOW', 3, 4)"), SQLiteException)
        << "unique whatever the case";
    // Equality follows the column's collation too, so the lower-case label finds the row stored as
    // Window.
    EXPECT_EQ(Db->ExecuteScalar<int>("select place from shelf where label = 'window'"), 1);

    try {
        Db->CreateTable<Crate>();
        ADD_FAILURE() << "the columns of the index disagree";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "All the columns in an index must have the same value for their Unique property");
    }
}

// The contest server's sample tables and the earlier contest table keep their layout on a real file.
TEST_F(Connection, TheSampleContestTablesRoundTripTheirRows)
{
    Db->CreateTable<DB::ContestBeta, DB::ServerContestRecordSample, DB::ServerUserSample>();
    for (const auto& [table, columns] :
         {std::pair{"contest_beta", 33}, {"server_contest_record_sample", 11}, {"server_user_sample", 6}})
        EXPECT_EQ(Db->Query(fmt::format("pragma table_info(\"{}\")", table)).size(), size_t(columns)) << table;

    auto user = New<DB::ServerUserSample>();
    user->DeviceMd5Id = "5d41402abc4b2a76";
    user->Name = "Ines";
    Db->Insert(*user);
    EXPECT_GT(user->TableId, 0) << "the key is chosen by the file";
    auto record = New<DB::ServerContestRecordSample>();
    record->SubmittedImagePath = "Contest/entries/7.png";
    record->WinCount = 3;
    Db->Insert(*record);
    const auto stored = Db->Get<DB::ServerContestRecordSample>(record->RecordId);
    EXPECT_EQ(stored->SubmittedImagePath, "Contest/entries/7.png");
    EXPECT_EQ(stored->WinCount, 3);
    EXPECT_EQ(Db->Get<DB::ServerUserSample>(user->TableId)->DeviceMd5Id, "5d41402abc4b2a76");

    auto beta = New<DB::ContestBeta>();
    beta->MoodboardBgId = 12;
    beta->FashionBgId = 13;
    beta->Brand = "Maison";
    Db->Insert(*beta);
    EXPECT_EQ(Db->Get<DB::ContestBeta>(beta->ContestId)->Brand, "Maison");
    // The paths are put together from the two background ids, 12 and 13, and not from the
    // contest's key.
    EXPECT_EQ(beta->MoodboardBg(), "Contest/moodboard/12.png") << "named by its own id";
    EXPECT_EQ(beta->FashionBg(), "Contest/fashion/13.png");
}
