#pragma once

#include "player/UserDataService.h"

#include <set>
#include <string>
#include <vector>

struct sqlite3;

/// Watches the save while it lives: the tables that each commit wrote to, in order. A payment and what it buys belong
/// in one of them. It must go before the save is closed.
class Commits {
public:
    explicit Commits(const Ptr<UserDataService>& data);
    ~Commits();
    Commits(const Commits&) = delete;
    Commits& operator=(const Commits&) = delete;

    const std::vector<std::set<std::string>>& Tables() const { return _commits; }
    /// The tables written with the first commit that changed the player's coins or gems; empty if none did.
    std::set<std::string> WithThePayment() const;

private:
    static void Written(void* self, int operation, const char* database, const char* table, long long row);
    static int Committed(void* self);
    static void RolledBack(void* self);

    sqlite3* _handle;
    std::set<std::string> _open;
    std::vector<std::set<std::string>> _commits;
};

/// Makes each commit of the save that wrote to one of the tables fail while it lives, as a full disk does when the
/// log cannot grow at the commit; the rest commit as usual. It must go before the save is closed, and it takes the
/// save's hooks from a Commits.
class RefusedCommits {
public:
    RefusedCommits(const Ptr<UserDataService>& data, std::set<std::string> tables);
    ~RefusedCommits();
    RefusedCommits(const RefusedCommits&) = delete;
    RefusedCommits& operator=(const RefusedCommits&) = delete;

    /// How many commits failed so far.
    int Refused() const { return _refused; }

private:
    static void Written(void* self, int operation, const char* database, const char* table, long long row);
    static int Committed(void* self);
    static void RolledBack(void* self);

    sqlite3* _handle;
    std::set<std::string> _tables;
    bool _touched = false;
    int _refused = 0;
};
