/*
 * Maps the contest_requirement_content table, in which each row is one condition and
 * contest_requirement_id names the requirement it belongs to.
 */
#include "data/contests/ContestRequirementContent.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& ContestRequirementContent::Schema()
{
    using enum SQLite::ColumnFlags;
    // Label is stored as text and tells what kind of thing the two ids refer to.
    static const std::vector<SQLite::Column> Columns{
        {"contest_requirement_content_id", &ContestRequirementContent::ContestRequirementContentId, AutoKey},
        {"contest_requirement_id", &ContestRequirementContent::ContestRequirementId, Indexed},
        {"label", &ContestRequirementContent::Label},
        {"int_value", &ContestRequirementContent::IntValue},
        {"int_value_or", &ContestRequirementContent::IntValueOr},
    };
    static const SQLite::TableMapping Table("contest_requirement_content", Columns);
    return Table;
}

}
