/*
 * Reads the treasures' names and descriptions into a list of records and describes the table such
 * records belong to. The importer only fills the list and stores no row itself.
 */
#include "databuild/importers/LocalizedEndlessTreasureImporter.h"

namespace Vessa::Skarn::Localization {

const SQLite::TableMapping& EndlessTreasure::Schema()
{
    using enum SQLite::ColumnFlags;
    // Both statics are built on the first call and shared by later ones, the columns first because
    // the table is made from them.
    static const std::vector<SQLite::Column> Columns{
        {"endless_treasure_id", &EndlessTreasure::EndlessTreasureId, PrimaryKey},
        {"name", &EndlessTreasure::Name},
        {"description", &EndlessTreasure::Description},
    };
    static const SQLite::TableMapping Table("endless_treasure", Columns);
    return Table;
}

void EndlessTreasureImporter::ImportRecord(const Korrin::CSVImporters::Record& record)
{
    const auto treasure = New<EndlessTreasure>();
    try {
        record.ReadFormulas({{"EndlessTreasureId", treasure->EndlessTreasureId}});
        treasure->Name = record.Text("Name-en");
        treasure->Description = record.Text("Description-en");
        // Six cells, from Name-zh-TW to Description-CN, are read and their text dropped; an Error
        // from one of them still leaves the line out.
        for (const auto* language : {"zh-TW", "BRPT", "CN"})
            for (const auto* column : {"Name-", "Description-"})
                (void)record.Text(std::string(column) + language);
    } catch (const Error& error) {
        _log.Error("Qoxa Localization - EndlessTreasure: {}", treasure->EndlessTreasureId);
        _log.Error("{}", error.what());
        return;
    }
    EndlessTreasureList.push_back(treasure);
}

}
