#include "data/ActiveRecord.h"

#include "data/UnitOfWork.h"
#include "foundation/sqlite/ISQLiteConnection.h"
#include "runtime/Log.h"

#include <utility>

namespace Vessa::Data {

namespace {

std::mutex currentMutex;
WeakPtr<SQLite::ISQLiteConnection> currentConnection;
WeakPtr<UnitOfWork> currentUnitOfWork;
thread_local RowChangeLog* currentLog = nullptr;

}

void IDataAccessObject::Create()
{
    if (const auto unit = CurrentUnitOfWork()) {
        unit->MarkNew(Self(this));
        unit->Commit();
    } else {
        Insert();
    }
}

void IDataAccessObject::Save()
{
    if (const auto unit = CurrentUnitOfWork())
        unit->MarkDirty(Self(this));
    else
        Update();
}

void IDataAccessObject::Remove()
{
    if (const auto unit = CurrentUnitOfWork())
        unit->MarkDeleted(Self(this));
    else
        Delete();
}

bool IDataAccessObject::Insert()
{
    const auto connection = CurrentConnection();
    if (!connection || connection->Insert(*this) <= 0)
        return false;
    if (currentLog)
        currentLog->NoteInsert(Self(this));
    return true;
}

bool IDataAccessObject::Update()
{
    const auto connection = CurrentConnection();
    if (connection && currentLog)
        currentLog->Note(Self(this));
    return connection && connection->Update(*this) > 0;
}

bool IDataAccessObject::Delete()
{
    const auto connection = CurrentConnection();
    return connection && connection->Delete(*this) > 0;
}

Ptr<SQLite::ISQLiteConnection> IDataAccessObject::CurrentConnection()
{
    const std::scoped_lock lock(currentMutex);
    return currentConnection.Lock();
}

void IDataAccessObject::SetCurrentConnection(const Ptr<SQLite::ISQLiteConnection>& connection)
{
    const std::scoped_lock lock(currentMutex);
    currentConnection = connection;
}

Ptr<UnitOfWork> IDataAccessObject::CurrentUnitOfWork()
{
    const std::scoped_lock lock(currentMutex);
    return currentUnitOfWork.Lock();
}

void IDataAccessObject::SetCurrentUnitOfWork(const Ptr<UnitOfWork>& unitOfWork)
{
    const std::scoped_lock lock(currentMutex);
    currentUnitOfWork = unitOfWork;
}

RowChangeLog::RowChangeLog() : _outer(currentLog)
{
    currentLog = this;
}

RowChangeLog::~RowChangeLog()
{
    currentLog = _outer;
}

void RowChangeLog::Note(const Ptr<IDataAccessObject>& row)
{
    if (!row)
        return;
    for (const auto& noted : _updated)
        if (noted.Lock() == row)
            return;
    _updated.push_back(row);
}

void RowChangeLog::NoteInsert(const Ptr<IDataAccessObject>& row)
{
    if (row)
        _inserted.push_back(row);
}

std::vector<Ptr<IDataAccessObject>> RowChangeLog::Restore(SQLite::ISQLiteConnection& connection)
{
    std::vector<Ptr<IDataAccessObject>> gone;
    for (const auto& noted : _inserted)
        if (const auto row = noted.Lock())
            gone.push_back(row);
    _inserted.clear();
    // Taken out before the first is read back: a listener told of a row read back may write another, which is noted
    // here meanwhile, and the list would grow under the loop.
    for (const auto& noted : std::exchange(_updated, {})) {
        const auto row = noted.Lock();
        if (!row || !row->Mapping().PK() || std::ranges::find(gone, row) != gone.end())
            continue;
        const auto& mapping = row->Mapping();
        const auto readBack = [&](bool announce) {
            connection.ReadRows(mapping, mapping.GetByPrimaryKeySql(), {mapping.PK()->GetValue(*row)},
                                {[&]() -> SQLite::MappedRow& { return *row; }, {}, announce});
        };
        try {
            readBack(true);
        } catch (const std::exception& error) {
            // A listener that failed when told of a column stopped none of the row, whose other columns were read
            // and told all the same; the rows after it are read back too, or memory would keep what the file no
            // longer holds. Read again silently, a row whose read fails is the file's own failure, and is thrown.
            readBack(false);
            Log::Error("Telling of the row of {} read back after a failed commit went wrong: {}", mapping.TableName(),
                       error.what());
        }
    }
    // What listeners wrote meanwhile went in commits of their own.
    _updated.clear();
    return gone;
}

ConnectionScope::ConnectionScope(const Ptr<SQLite::ISQLiteConnection>& connection)
    : _outerConnection(IDataAccessObject::CurrentConnection()), _outerUnitOfWork(IDataAccessObject::CurrentUnitOfWork())
{
    IDataAccessObject::SetCurrentConnection(connection);
    IDataAccessObject::SetCurrentUnitOfWork(nullptr);
}

ConnectionScope::~ConnectionScope()
{
    IDataAccessObject::SetCurrentConnection(_outerConnection.Lock());
    IDataAccessObject::SetCurrentUnitOfWork(_outerUnitOfWork.Lock());
}

}
