/*
 * Asks the save, one record and one column at a time, whether it holds the same values as the
 * game's memory. PlayerRows gathers the records and DifferencesFromFile opens the file, while
 * Differences builds its queries from each record's own table mapping. An empty result means that
 * every compared column agreed.
 */
#include "devtools/autoplayer/SaveCheck.h"

#include "data/ActiveRecord.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserData.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserFurnitureInventory.h"
#include "data/user/UserProduct.h"
#include "data/user/UserSlot.h"
#include "data/user/UserUnlockItem.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "player/UserDataService.h"
#include "runtime/ObservableList.h"

#include <fmt/format.h>

using Vessa::Data::IDataAccessObject;

namespace {

/// A text column reads NULL as empty, so an empty text agrees with NULL.
std::string SameAs(const std::string& column)
{
    // IS, unlike =, gives a plain 0 or 1 when a side is NULL. A stored NULL agrees with '' from
    // the game but not with 'a'.
    return fmt::format("(\"{0}\" IS ?1 OR (\"{0}\" IS NULL AND ?1 = ''))", column);
}

}

std::vector<std::string> SaveCheck::Differences(SQLite::ISQLiteConnection& save,
                                                const std::vector<Ptr<IDataAccessObject>>& rows)
{
    std::vector<std::string> differences;
    for (const Ptr<IDataAccessObject>& row : rows) {
        const SQLite::TableMapping& mapping = row->Mapping();
        const SQLite::Column* key = mapping.PK();
        // A row without a primary key cannot be found again in the save, so it is passed over.
        if (!key)
            continue;
        const SQLite::SqlValue keyValue = key->GetValue(*row);
        const std::string where = fmt::format("FROM \"{}\" WHERE \"{}\" IS ?2", mapping.TableName(), key->Name);
        // Counting first tells a missing row from a differing one. The query uses only ?2, so a
        // null fills the place of ?1.
        if (save.ExecuteScalarValue(fmt::format("SELECT count(*) {}", where), {nullptr, keyValue}).AsLong() == 0) {
            differences.push_back(fmt::format("{} {} is not in the save", mapping.TableName(), keyValue.AsText()));
            continue;
        }
        std::vector<std::string> columns;
        for (const SQLite::Column& column : mapping.Columns()) {
            // The key has already matched in the WHERE clause, and a column that is never read
            // cannot affect the next launch.
            if (&column == key || column.Has(SQLite::NeverRead))
                continue;
            const SQLite::SqlValue value = column.GetValue(*row);
            const auto same =
                save.ExecuteScalarValue(fmt::format("SELECT {} {}", SameAs(column.Name), where), {value, keyValue});
            if (same.AsLong() != 1) {
                // Fetched only after a mismatch, for the message; NULL is spelled out so that it
                // differs from an empty text.
                const auto stored =
                    save.ExecuteScalarValue(fmt::format("SELECT \"{}\" {}", column.Name, where), {nullptr, keyValue});
                columns.push_back(fmt::format("{} is {} in the game but {} in the save", column.Name, value.AsText(),
                                              stored.IsNull() ? "NULL" : stored.AsText()));
            }
        }
        // All differing columns of a row share one line, so a row adds at most one entry.
        if (!columns.empty())
            differences.push_back(
                fmt::format("{} {}: {}", mapping.TableName(), keyValue.AsText(), fmt::join(columns, ", ")));
    }
    return differences;
}

std::vector<Ptr<IDataAccessObject>> SaveCheck::PlayerRows(UserDataService& player)
{
    std::vector<Ptr<IDataAccessObject>> rows{player.UserData()};
    for (const auto& slot : player.UserSlotList())
        rows.push_back(slot);
    for (const auto& furniture : player.UserFurnitureList())
        rows.push_back(furniture);
    for (const auto& boutique : player.UserBoutiqueList())
        rows.push_back(boutique);
    // Only the values are records; the dictionary's key is not needed, as Differences takes the
    // key from the record itself.
    for (const auto& [id, inventory] : player.UserInventoryDictionary())
        rows.push_back(inventory);
    for (const auto& [id, product] : player.UserAssetDict())
        rows.push_back(product);
    for (const auto& [key, unlocked] : player.UserUnlockItemDict())
        rows.push_back(unlocked);
    for (const auto& character : player.UserCharacterList())
        rows.push_back(character);
    return rows;
}

std::vector<std::string> SaveCheck::DifferencesFromFile(const std::string& path,
                                                        const std::vector<Ptr<IDataAccessObject>>& rows)
{
    // Read-only, so the comparison can neither create nor change the file it judges.
    SQLite::SQLiteConnection save(path, SQLite::SQLiteOpenFlags::ReadOnly, true);
    auto differences = Differences(save, rows);
    save.Close();
    return differences;
}
