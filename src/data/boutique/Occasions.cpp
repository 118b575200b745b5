#include "data/boutique/Occasions.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Occasions::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"occasion_id", &Occasions::OccasionId, PrimaryKey},
        {"occasion_name", &Occasions::OccasionName},
        {"level", &Occasions::Level},
        {"starts_deactivated", &Occasions::StartsDeactivated},
        {"boutiqueId", &Occasions::BoutiqueId},
        {"weight", &Occasions::Weight},
        {"occasion_reward_factor", &Occasions::OccasionRewardfactor},
        {"icon_rgb", &Occasions::IconRGB},
        {"unlock_quest_id", &Occasions::UnlockQuestId, Indexed},
    };
    static const SQLite::TableMapping Table("occasions", Columns);
    return Table;
}

}
