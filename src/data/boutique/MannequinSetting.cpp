#include "data/boutique/MannequinSetting.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& MannequinSetting::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"mannequin_setting_id", &MannequinSetting::MannequinSettingId, AutoKey},
        {"furniture_id", &MannequinSetting::FurnitureId, Indexed},
        {"list_type", &MannequinSetting::ListType, Indexed},
        {"definition_type", &MannequinSetting::DefinitionType, Indexed},
        {"definition_id", &MannequinSetting::DefinitionId},
    };
    static const SQLite::TableMapping Table("mannequin_setting", Columns);
    return Table;
}

}
