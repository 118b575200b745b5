/*
 * Maps the general_config table, whose rows are settings held as a key and a text value.
 */
#include "data/economy/GeneralConfig.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& GeneralConfig::Schema()
{
    using enum SQLite::ColumnFlags;
    // The key column carries no Indexed flag, and general_config_id is the row's key.
    static const std::vector<SQLite::Column> Columns{
        {"general_config_id", &GeneralConfig::GeneralConfigId, AutoKey},
        {"key", &GeneralConfig::Key},
        {"value", &GeneralConfig::Value},
    };
    static const SQLite::TableMapping Table("general_config", Columns);
    return Table;
}

}
