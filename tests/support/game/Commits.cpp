/*
 * Follows the transactions on the save's SQLite connection through its update, commit and rollback
 * hooks. In both classes Written gathers what the open transaction touches, Committed settles it
 * and RolledBack drops it. Commits records the tables, while RefusedCommits fails the commit if a
 * listed table is among them. The hooks hold a bare pointer to the object, so its destructor takes
 * them off.
 */
#include "support/game/Commits.h"

#include "foundation/sqlite/SQLiteConnection.h"

#include <algorithm>
#include <sqlite3.h>
#include <stdexcept>

namespace {

sqlite3* HandleOf(const Ptr<UserDataService>& data)
{
    const auto connection = data->Connection().As<SQLite::SQLiteConnection>();
    if (!connection)
        throw std::logic_error("the player has no save to watch");
    return connection->Handle();
}

}

Commits::Commits(const Ptr<UserDataService>& data) : _handle(HandleOf(data))
{
    sqlite3_update_hook(_handle, &Commits::Written, this);
    sqlite3_commit_hook(_handle, &Commits::Committed, this);
    sqlite3_rollback_hook(_handle, &Commits::RolledBack, this);
}

Commits::~Commits()
{
    sqlite3_update_hook(_handle, nullptr, nullptr);
    sqlite3_commit_hook(_handle, nullptr, nullptr);
    sqlite3_rollback_hook(_handle, nullptr, nullptr);
}

std::set<std::string> Commits::WithThePayment() const
{
    // _commits is in commit order, so the earliest one that wrote to user_data is found, and later
    // ones are ignored.
    const auto paid = std::ranges::find_if(_commits, [](const auto& tables) { return tables.contains("user_data"); });
    return paid == _commits.end() ? std::set<std::string>{} : *paid;
}

void Commits::Written(void* self, int, const char*, const char* table, long long)
{
    // The hook runs for each row, but the set keeps a table once: ten rows written to one table
    // leave one name.
    static_cast<Commits*>(self)->_open.insert(table);
}

int Commits::Committed(void* self)
{
    auto& commits = *static_cast<Commits*>(self);
    // A commit for which no row change was reported adds no entry. The exchange also empties _open
    // for the next transaction.
    if (!commits._open.empty())
        commits._commits.push_back(std::exchange(commits._open, {}));
    return 0;
}

void Commits::RolledBack(void* self)
{
    static_cast<Commits*>(self)->_open.clear();
}

RefusedCommits::RefusedCommits(const Ptr<UserDataService>& data, std::set<std::string> tables)
    : _handle(HandleOf(data)), _tables(std::move(tables))
{
    // SQLite keeps one hook of each kind per connection, so these replace those of a Commits. The
    // destructor leaves none set rather than putting the earlier ones back.
    sqlite3_update_hook(_handle, &RefusedCommits::Written, this);
    sqlite3_commit_hook(_handle, &RefusedCommits::Committed, this);
    sqlite3_rollback_hook(_handle, &RefusedCommits::RolledBack, this);
}

RefusedCommits::~RefusedCommits()
{
    sqlite3_update_hook(_handle, nullptr, nullptr);
    sqlite3_commit_hook(_handle, nullptr, nullptr);
    sqlite3_rollback_hook(_handle, nullptr, nullptr);
}

void RefusedCommits::Written(void* self, int, const char*, const char* table, long long)
{
    auto& commits = *static_cast<RefusedCommits*>(self);
    commits._touched = commits._touched || commits._tables.contains(table);
}

int RefusedCommits::Committed(void* self)
{
    // A hook that answers other than 0 turns the commit into a rollback, which SQLite reports as a failure.
    auto& commits = *static_cast<RefusedCommits*>(self);
    // The flag is cleared whichever way the commit goes, so one transaction's writes cannot refuse
    // the next.
    if (!std::exchange(commits._touched, false))
        return 0;
    ++commits._refused;
    return 1;
}

void RefusedCommits::RolledBack(void* self)
{
    static_cast<RefusedCommits*>(self)->_touched = false;
}
