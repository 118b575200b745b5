/*
 * Maps the table booster to the members of Booster, and turns the stored type name into an enum
 * value when asked.
 */
#include "data/economy/Booster.h"

#include "runtime/Enum.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Booster::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"booster_id", &Booster::BoosterId, PrimaryKey},
        {"type_name", &Booster::TypeName},
        {"display_name", &Booster::DisplayName},
        {"Description", &Booster::Description},
        {"percent", &Booster::Percent},
        {"minute", &Booster::Minute},
        {"category_id", &Booster::CategoryId},
        {"is_video", &Booster::IsVideo},
    };
    static const SQLite::TableMapping Table("booster", Columns);
    return Table;
}

// Inside the class, BoosterType means this method, which hides the enum; hence the DB:: before the
// enum's name.
BoosterType Booster::BoosterType() const
{
    // By its name only: a number or a list of names in the column is no type.
    for (const auto type : EnumMembers<DB::BoosterType>())
        if (EnumName(type) == TypeName)
            return type;
    // A name in another case ends here too: "coupon" does not match Coupon.
    return DB::BoosterType::Undefine;
}

}
