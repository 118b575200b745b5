#pragma once

#include "foundation/sqlite/TableMapping.h"
#include "runtime/Ptr.h"

namespace SQLite {
class ISQLiteConnection;
}

namespace Vessa::Data {

class UnitOfWork;

/// A row that saves itself, through the current unit of work or else straight to the current connection.
/// Without a connection nothing is written and nothing is reported. Rows have identity and cannot be copied.
class IDataAccessObject : public Object, public SQLite::MappedRow {
public:
    IDataAccessObject(const IDataAccessObject&) = delete;
    IDataAccessObject& operator=(const IDataAccessObject&) = delete;

    /// Inserts at once, committing the current unit of work if there is one.
    void Create();
    /// With a current unit of work, these two write nothing until it commits.
    void Save();
    void Remove();

    /// These bypass the unit of work, and tell whether a row changed.
    bool Insert();
    bool Update();
    bool Delete();

    // Both are held weakly.
    static Ptr<SQLite::ISQLiteConnection> CurrentConnection();
    static void SetCurrentConnection(const Ptr<SQLite::ISQLiteConnection>& connection);
    static Ptr<UnitOfWork> CurrentUnitOfWork();
    static void SetCurrentUnitOfWork(const Ptr<UnitOfWork>& unitOfWork);

protected:
    IDataAccessObject() = default;
};

/// The base of a row class, which adds its fields and `static const SQLite::TableMapping& Schema()`.
template <class Row> class ActiveRecord : public IDataAccessObject {
public:
    const SQLite::TableMapping& Mapping() const final { return Row::Schema(); }
};

/// While it lives, the rows that this thread updates or inserts are noted. After the transaction that wrote them failed
/// (a full disk, say) and was rolled back, `Restore` reads each updated row back from the file, announcing what
/// changes, so that what the game shows and holds agrees with the save again; the rows inserted meanwhile are no
/// longer in the file, and `Restore` hands them over, so that their owners drop them as well. A listener's error while
/// a row is read back is logged, and that row and the rest are read back whole all the same.
class [[nodiscard]] RowChangeLog {
public:
    RowChangeLog();
    RowChangeLog(const RowChangeLog&) = delete;
    RowChangeLog& operator=(const RowChangeLog&) = delete;
    ~RowChangeLog();

    /// The rows inserted meanwhile, which the rollback took out of the file.
    std::vector<Ptr<IDataAccessObject>> Restore(SQLite::ISQLiteConnection& connection);

private:
    friend class IDataAccessObject;
    void Note(const Ptr<IDataAccessObject>& row);
    void NoteInsert(const Ptr<IDataAccessObject>& row);

    RowChangeLog* _outer;
    std::vector<WeakPtr<IDataAccessObject>> _updated;
    std::vector<WeakPtr<IDataAccessObject>> _inserted;
};

/// While it lives, rows save themselves to another connection, outside any unit of work.
class [[nodiscard]] ConnectionScope {
public:
    explicit ConnectionScope(const Ptr<SQLite::ISQLiteConnection>& connection);
    ConnectionScope(const ConnectionScope&) = delete;
    ConnectionScope& operator=(const ConnectionScope&) = delete;
    ~ConnectionScope();

private:
    WeakPtr<SQLite::ISQLiteConnection> _outerConnection;
    WeakPtr<UnitOfWork> _outerUnitOfWork;
};

}
