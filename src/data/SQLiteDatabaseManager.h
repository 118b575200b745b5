#pragma once

#include "runtime/Enum.h"
#include "runtime/Signal.h"

#include <string>
#include <vector>

namespace SQLite {
class ISQLiteConnection;
}

namespace Vessa::Data {

/// Where the attached game data is read from: the writable copy in the streaming-assets folder, or, for a debug build
/// that tries out freshly built game data, the shipped file itself.
enum class LoadDatabaseFrom { StreamingAssets = 0, StreamingAssetsBase = 1 };
DESCRIBE_ENUM(LoadDatabaseFrom, StreamingAssets, StreamingAssetsBase)

/// Owns the connection to a database in the secure documents folder, with others attached to it from the writable
/// streaming-assets folder ("app.db" as "AppDb"). Main thread only.
class SQLiteDatabaseManager : public Object {
public:
    std::string Name;
    std::vector<std::string> AttachmentNames;

    /// Before anything is attached.
    Signal<const Ptr<SQLite::ISQLiteConnection>&> OnPrimaryDBConnected;
    Signal<const Ptr<SQLite::ISQLiteConnection>&> Connected;
    /// The last chance for other threads to finish with the connection.
    Signal<> Disconnecting;
    Signal<> Disconnected;

    /// Empty while disconnected.
    const Ptr<SQLite::ISQLiteConnection>& Connection() const { return _connection; }
    bool IsConnected() const { return _connection != nullptr; }

    /// Copies the shipped file when there is no working copy; throws FileError when that leaves none.
    /// An earlier connection is not closed: it lasts as long as someone holds it.
    void Connect();
    /// Replaces the working copy by the shipped file first.
    void ResetAndConnect();
    /// Commits what is open and closes. The connection's failures are traced, not thrown.
    void Disconnect();

    /// These delete the working copies, of all files or of the primary one. Disconnect first.
    void Remove();
    void RemoveUserDB();

    virtual void Upgrade() {}

    static std::string AliasOf(std::string_view fileName);

    /// A developer scene's debugger sets it; the connection does not read it.
    static Data::LoadDatabaseFrom LoadDatabaseFrom;
    /// Whether each connection first copies the attachments into the secure documents folder, over what is there,
    /// and attaches the copies. Off: they are attached where they are.
    static inline bool CopyAttachments = false;

protected:
    virtual Ptr<SQLite::ISQLiteConnection> CreateConnection(const std::string& path) = 0;

private:
    void CopyShippedFile();
    void CopyAttachedFiles();
    void Open();

    Ptr<SQLite::ISQLiteConnection> _connection;
};

}
