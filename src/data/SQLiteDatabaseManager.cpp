/*
 * Opens the main database from a working copy in the secure document folder and attaches further
 * databases to the same connection. Connect makes the working copy when it is absent, while
 * ResetAndConnect replaces it with the shipped file. Both copy the attachments if asked to, then
 * open. Disconnect ends the transaction, detaches and closes, in that order, with events raised
 * around the work.
 */
#include "data/SQLiteDatabaseManager.h"

#include "foundation/diagnostics/VessaDebugTrace.h"
#include "foundation/io/StoragePath.h"
#include "foundation/sqlite/DatabaseFile.h"
#include "foundation/sqlite/ISQLiteConnection.h"
#include "runtime/io/File.h"
#include "runtime/text/Strings.h"

namespace Vessa::Data {

namespace {

using IO::StoragePath;

std::string WorkingCopyOf(const std::string& name)
{
    return StoragePath::Instance()->GetSecureDocumentPath(name);
}

// Logs a failure and reports it as false, so that one failed step of closing does not stop the
// next.
bool Attempt(std::string_view failureText, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        VessaDebugTrace::TaggedError("SQLiteDatabaseManager", failureText, error.what());
        return false;
    }
}

}

void SQLiteDatabaseManager::Connect()
{
    // An existing working copy is kept, since it holds the changes made in earlier sessions.
    if (!File::Exists(WorkingCopyOf(Name)))
        CopyShippedFile();
    CopyAttachedFiles();
    Open();
}

void SQLiteDatabaseManager::ResetAndConnect()
{
    // The connection must be closed before the file beneath it is replaced.
    Disconnect();
    CopyShippedFile();
    CopyAttachedFiles();
    Open();
}

void SQLiteDatabaseManager::Disconnect()
{
    const auto connection = _connection;
    if (!connection)
        return;
    // Raised while the connection is still open and before the lock is taken, so handlers can
    // still use it.
    Disconnecting.Raise();
    {
        const auto lock = connection->Lock();
        // A failed commit may have ended the transaction by itself, so its state is asked again
        // before rolling back.
        if (connection->IsInTransaction() && !Attempt("Commit {0}", [&] { connection->Commit(); }) &&
            connection->IsInTransaction())
            Attempt("Rollback {0}", [&] { connection->Rollback(); });
        // Comes after the transaction has ended, because SQLite refuses to detach a database that
        // one is using. The first failure skips the remaining names, but closing is still tried.
        Attempt("When detach {0}", [&] {
            for (const std::string& name : AttachmentNames)
                connection->Execute("DETACH DATABASE ?", {AliasOf(name)});
        });
        // A commit that fails here leaves the connection open rather than closing it on a transaction.
        Attempt("When close {0}", [&] {
            connection->Commit();
            connection->Close();
        });
    }
    // Cleared even if a step above failed, so a second Disconnect returns at once.
    _connection = nullptr;
    Disconnected.Raise();
}

void SQLiteDatabaseManager::Remove()
{
    RemoveUserDB();
    for (const std::string& name : AttachmentNames)
        SQLite::DatabaseFile::Delete(WorkingCopyOf(name));
}

void SQLiteDatabaseManager::RemoveUserDB()
{
    SQLite::DatabaseFile::Delete(WorkingCopyOf(Name));
}

std::string SQLiteDatabaseManager::AliasOf(std::string_view fileName)
{
    std::string alias;
    // Joins the pieces with a capital on each, as a name without points: "user.db" becomes
    // "UserDb".
    for (const std::string& piece : Strings::Split(fileName, '.', Strings::Empty::Remove))
        alias += Strings::ToUpper(Strings::Substring(piece, 0, 1)) + Strings::Substring(piece, 1);
    return alias;
}

Data::LoadDatabaseFrom SQLiteDatabaseManager::LoadDatabaseFrom = Data::LoadDatabaseFrom::StreamingAssets;

void SQLiteDatabaseManager::CopyShippedFile()
{
    const std::string source = StoragePath::Instance()->GetApplicationStreamingAssetsPath(Name);
    const std::string target = WorkingCopyOf(Name);
    try {
        SQLite::DatabaseFile::Copy(source, target);
    } catch (const FileError&) {
        throw FileError("Copy {0} to {1} failed", source, target);
    }
}

void SQLiteDatabaseManager::CopyAttachedFiles()
{
    if (!CopyAttachments)
        return;
    for (const std::string& name : AttachmentNames) {
        const std::string source = StoragePath::Instance()->GetStreamingAssetsPath(name);
        const std::string target = WorkingCopyOf(name);
        try {
            SQLite::DatabaseFile::Copy(source, target);
        } catch (const FileError&) {
            throw FileError("Copy {0} to {1} failed", source, target);
        }
    }
}

void SQLiteDatabaseManager::Open()
{
    const auto connection = CreateConnection(WorkingCopyOf(Name));
    // Handlers run before anything is attached, so they can reach only the main database.
    OnPrimaryDBConnected.Raise(connection);
    for (const std::string& name : AttachmentNames) {
        // SQLite would make an empty file, which would then be taken for the real one at every start.
        const std::string path =
            CopyAttachments ? WorkingCopyOf(name) : StoragePath::Instance()->GetStreamingAssetsPath(name);
        if (!File::Exists(path))
            throw SQLite::SQLiteException(SQLite::Result::CannotOpen, "unable to open database: " + path);
        // Disconnect detaches by the same AliasOf, so both must derive the name alike.
        connection->Execute("ATTACH DATABASE ? AS ?", {path, AliasOf(name)});
    }
    // Stored only once each attachment has succeeded; an exception above leaves the member
    // unchanged and Connected unraised.
    _connection = connection;
    Connected.Raise(connection);
}

}
