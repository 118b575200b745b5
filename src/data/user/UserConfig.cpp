/*
 * Binds settings to the user_config table as pairs of text; key has no flag that would make it
 * unique.
 */
#include "data/user/UserConfig.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserConfig::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"user_config_id", &UserConfig::UserConfigId, AutoKey},
        {"key", &UserConfig::Key},
        {"value", &UserConfig::Value},
    };
    static const SQLite::TableMapping Table("user_config", Columns);
    return Table;
}

}
