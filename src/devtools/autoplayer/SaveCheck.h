#pragma once

#include "runtime/Ptr.h"

#include <string>
#include <vector>

namespace SQLite {
class ISQLiteConnection;
}
namespace Vessa::Data {
class IDataAccessObject;
}
class UserDataService;

/// Compares the rows that the game holds with the save as the next launch reads it, column by column and through
/// SQLite's own comparison, so that a change the game made but never wrote shows as a difference.
class SaveCheck {
public:
    /// One line per row that the save lacks or holds otherwise, naming the table, the key and the columns.
    static std::vector<std::string> Differences(SQLite::ISQLiteConnection& save,
                                                const std::vector<Ptr<Vessa::Data::IDataAccessObject>>& rows);
    /// The player's rows that a boutique's play changes: the player, slots, furniture, boutiques, inventory, products
    /// and their stock, what is unlocked, and the characters.
    static std::vector<Ptr<Vessa::Data::IDataAccessObject>> PlayerRows(UserDataService& player);
    /// Opens the file at `path` read-only, as a relaunch would find it.
    static std::vector<std::string> DifferencesFromFile(const std::string& path,
                                                        const std::vector<Ptr<Vessa::Data::IDataAccessObject>>& rows);
};
