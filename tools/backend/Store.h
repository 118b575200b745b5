#pragma once

#include "runtime/formats/Json.h"

#include <memory>

struct sqlite3;

namespace LocalBackend {

/// The server's SQLite file. One thread uses it at a time.
class Store {
public:
    /// A read-only store never creates the file nor changes how it is kept.
    explicit Store(const std::string& path, bool readOnly = false);

    /// Runs one statement with its values bound as texts or nulls, and gives the rows as tables. Throws FileError.
    std::vector<Json> Run(std::string_view sql, const std::vector<Json>& values = {});

private:
    void Check(int result) const;

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> _database;
};

}
