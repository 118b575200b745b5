/*
 * Binds chic choices to the user_chic_choice table and tells from the current time whether one is
 * over.
 */
#include "data/user/UserChicChoice.h"

#include "foundation/time/TimeManager.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserChicChoice::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"user_chic_choice_id", &UserChicChoice::UserChicChoiceId, AutoKey},
        {"chic_choice_id", &UserChicChoice::ChicChoiceId},
        {"start_date", &UserChicChoice::StartDate},
        {"end_date", &UserChicChoice::EndDate},
        {"is_purchased", &UserChicChoice::IsPurchased},
        {"has_read", &UserChicChoice::HasRead},
    };
    static const SQLite::TableMapping Table("user_chic_choice", Columns);
    return Table;
}

bool UserChicChoice::IsOutdated() const
{
    // The end is exclusive: at exactly EndDate the choice is already outdated. StartDate is not
    // looked at, so a choice that has yet to begin is not outdated.
    return TimeManager::Instance()->CurrentTime() >= EndDate;
}

}
