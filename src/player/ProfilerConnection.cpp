/*
 * Records each table lookup made between StartLog and StopLog, with the place in the source that
 * asked for it, and writes the list out on demand. The wrapped connection's lock guards both the
 * flag and the list.
 */
#include "player/ProfilerConnection.h"

#include "runtime/io/File.h"

void ProfilerConnection::StartLog()
{
    const auto lock = Lock();
    _isLogging = true;
}

void ProfilerConnection::StopLog()
{
    const auto lock = Lock();
    _isLogging = false;
}

void ProfilerConnection::ListAccess(const std::string& path)
{
    const auto lock = Lock();
    std::string text;
    for (const auto& [table, place] : _accesses) {
        text += fmt::format("\nTable Access:{}\nLocation:{}\nLocation:{}:{}\n\n", table, place.function_name(),
                            place.file_name(), place.line());
    }
    File::WriteAllText(path, text);
}

Ptr<SQLite::ISQLiteConnection> ProfilerConnection::ConnectionForTable(const SQLite::TableMapping& table,
                                                                      const std::source_location& place)
{
    // The mutex is recursive, so the wrapped connection may lock it again on this thread during
    // the call below.
    const auto lock = Lock();
    if (_isLogging)
        _accesses.push_back({table.TableName(), place});
    return _inner->ConnectionForTable(table, place);
}
