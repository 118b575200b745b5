/*
 * Maps the contest_requirement table, whose contest_id ties several requirements to one contest
 * and is indexed for that lookup.
 */
#include "data/contests/ContestRequirement.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& ContestRequirement::Schema()
{
    using enum SQLite::ColumnFlags;
    // The fulfilment counts, IsMetRequirement and Conditions have no column, so a freshly loaded
    // requirement starts unmet and without conditions until they are filled in separately.
    static const std::vector<SQLite::Column> Columns{
        {"contest_requirement_id", &ContestRequirement::ContestRequirementId, AutoKey},
        {"contest_id", &ContestRequirement::ContestId, Indexed},
        {"requirement_type", &ContestRequirement::RequirementType},
        {"quantity", &ContestRequirement::Quantity},
        {"need_unique", &ContestRequirement::NeedUnique},
        {"allow_reuse", &ContestRequirement::AllowReuse},
        {"dressup_quantity", &ContestRequirement::DressupQuantity},
        {"boutique_id", &ContestRequirement::BoutiqueId},
        {"boutique_id_or", &ContestRequirement::BoutiqueIdOr},
        {"message", &ContestRequirement::Message},
        {"mannequin_id", &ContestRequirement::MannequinId},
        {"meta_category_id", &ContestRequirement::MetaCategoryId},
        {"meta_category_id_or", &ContestRequirement::MetaCategoryIdOr},
    };
    static const SQLite::TableMapping Table("contest_requirement", Columns);
    return Table;
}

}
