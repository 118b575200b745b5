#include "support/game/Commits.h"

#include "foundation/sqlite/SQLiteConnection.h"

#include <algorithm>
#include <sqlite3.h>
#include <stdexcept>

Commits::Commits(const Ptr<UserDataService>& data)
{
    const auto connection = data->Connection().As<SQLite::SQLiteConnection>();
    if (!connection)
        throw std::logic_error("the player has no save to watch");
    _handle = connection->Handle();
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
    const auto paid = std::ranges::find_if(_commits, [](const auto& tables) { return tables.contains("user_data"); });
    return paid == _commits.end() ? std::set<std::string>{} : *paid;
}

void Commits::Written(void* self, int, const char*, const char* table, long long)
{
    static_cast<Commits*>(self)->_open.insert(table);
}

int Commits::Committed(void* self)
{
    auto& commits = *static_cast<Commits*>(self);
    if (!commits._open.empty())
        commits._commits.push_back(std::exchange(commits._open, {}));
    return 0;
}

void Commits::RolledBack(void* self)
{
    static_cast<Commits*>(self)->_open.clear();
}
