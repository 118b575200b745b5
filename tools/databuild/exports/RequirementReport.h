#pragma once

#include "data/Rows.h"
#include "foundation/sqlite/ISQLiteConnection.h"

namespace Korrin::CSVImporters {

/// Stored contest requirements as English sentences, so that designers can read back what their sheet became.
class RequirementReport {
public:
    explicit RequirementReport(SQLite::ISQLiteConnection& connection) : _connection(connection) {}

    /// Throws when a condition names a row that does not exist.
    std::string GenerateRequirementMessage(const DB::ContestRequirement& requirement);
    /// Every contest's requirements. A contest that fails is logged and cut short.
    std::string AllMessages();
    /// The same, written to the log as one entry.
    void PrintAllMessages();

private:
    std::string Head(const DB::ContestRequirement& requirement);
    /// Empty for the id 0 and for a label that adds no words.
    std::string Element(const std::string& label, int id, bool ofFurniture);
    std::string ItemName(int itemId);

    SQLite::ISQLiteConnection& _connection;
};

}
