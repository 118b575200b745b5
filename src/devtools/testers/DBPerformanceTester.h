#pragma once

#include "devtools/testers/DevTester.h"
#include "runtime/OrderedMap.h"
#include "runtime/Ptr.h"

namespace SQLite {
class Column;
class ISQLiteConnection;
class MappedRow;
class SqlValue;
}
namespace Korrin::Models::DB {
class Contest;
}

/// Times ways of reading the player database and the game data, opened on their own beside the game's database
/// manager: a typed read against one that fills rows column by column, a brand's contests gathered into a list,
/// and a rewrite of every contest row.
class DBPerformanceTester : public DevTester {
public:
    DBPerformanceTester() : DevTester("DBPerformanceTester") {}

    /// Relative to the data folder.
    std::string UserDatabase = "LocalData/SecureDocuments/user.db";
    std::string AppDatabase = "LocalData/SecureDocuments/StreamingAssets/app.db";
    std::string Brand = "vessa";

    void ConnectDatabase();
    void DisconnectDatabase();
    void DoQuery();
    void DoQueryOld();
    void TestAddRange();
    void ModifyAppDB();
    /// Writes both databases with the game's own tables and a few rows, some with empty columns, for a run with
    /// nobody at the keys.
    void MakeTestDatabases();

    /// Passes one value to the row's field by the column's kind; dates and bytes are left unset.
    static void SetCol(SQLite::MappedRow& row, const SQLite::SqlValue& value, const SQLite::Column& column);
    /// The brand's contests by id, read anew each time.
    const OrderedMap<int, Ptr<Korrin::Models::DB::Contest>>& ContestDictionary();
    std::vector<Ptr<Korrin::Models::DB::Contest>> GetAllList();

private:
    std::string PathOf(const std::string& relative) const;
    /// Says so when the databases are not open.
    bool Connected(const Ptr<SQLite::ISQLiteConnection>& connection, const char* what);

    Ptr<SQLite::ISQLiteConnection> _conn;
    Ptr<SQLite::ISQLiteConnection> _appconn;
    OrderedMap<int, Ptr<Korrin::Models::DB::Contest>> _contestDictionary;
};
