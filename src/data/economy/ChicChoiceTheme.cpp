/*
 * Maps the chic_choice_theme table to ChicChoiceTheme, pairing column names with fields in one
 * mapping that callers share.
 */
#include "data/economy/ChicChoiceTheme.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& ChicChoiceTheme::Schema()
{
    using enum SQLite::ColumnFlags;
    // The start and end days map straight to DateTime fields, unlike the seasonal dates of
    // SpecialDeal, which are kept as text and parsed on demand.
    static const std::vector<SQLite::Column> Columns{
        {"chic_choice_theme_id", &ChicChoiceTheme::ChicChoiceThemeId, PrimaryKey},
        {"tab", &ChicChoiceTheme::Tab},
        {"tags", &ChicChoiceTheme::Tags},
        {"start_day", &ChicChoiceTheme::StartDay},
        {"end_day", &ChicChoiceTheme::EndDay},
        {"duration", &ChicChoiceTheme::Duration},
        {"gem", &ChicChoiceTheme::Gem},
        {"cash", &ChicChoiceTheme::Cash},
        {"ticket", &ChicChoiceTheme::Ticket},
        {"hours_since_install", &ChicChoiceTheme::HoursSinceInstall},
    };
    static const SQLite::TableMapping Table("chic_choice_theme", Columns);
    return Table;
}

}
