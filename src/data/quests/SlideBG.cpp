/*
 * Binds dialog backgrounds to the slide_bg table and turns the stored gradient step into a shading
 * strength.
 */
#include "data/quests/SlideBG.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& SlideBG::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"slide_bg_id", &SlideBG::SlideBGId, PrimaryKey},
        {"level", &SlideBG::Level},
        {"display_name", &SlideBG::DisplayName, Indexed},
        {"gradient", &SlideBG::Gradient},
    };
    static const SQLite::TableMapping Table("slide_bg", Columns);
    return Table;
}

float SlideBG::GradientValue() const
{
    static constexpr std::array Values{0.3f, 0.6f, 0.9f, 1.2f};
    // Steps count from 1 and the array from 0, so 1 gives 0.3 and 4 gives 1.2. Anything else, such
    // as 0 or 5, gives 0 and does not reach the array.
    return Gradient >= 1 && Gradient <= std::ssize(Values) ? Values.at(Gradient - 1) : 0;
}

}
