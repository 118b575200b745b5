/*
 * Declares the booster row and the enum of its types, which are joined by name: the text in
 * TypeName is compared with the names that DESCRIBE_ENUM registers.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Enum.h"

namespace Korrin::Models::DB {

// The spelling of an enumerator is data: renaming one stops rows with the old name from matching.
enum class BoosterType {
    Undefine,
    RushOrderAll,
    RushOrderSingle,
    QuickSellAll,
    QuickSellSingle,
    Coupon,
    Sale,
    XP,
    ProductDesignCoin,
    ProductOrderCoin,
    ProductDesignGem,
    ProductOrderGem
};
// Must list the enumerators above; the lookup walks this description.
DESCRIBE_ENUM(BoosterType, Undefine, RushOrderAll, RushOrderSingle, QuickSellAll, QuickSellSingle, Coupon, Sale, XP,
              ProductDesignCoin, ProductOrderCoin, ProductDesignGem, ProductOrderGem)

/// A kind of booster, measured in percent or in minutes.
class Booster : public Vessa::Data::ActiveRecord<Booster> {
public:
    static const SQLite::TableMapping& Schema();

    int BoosterId = 0;
    std::string TypeName;
    std::string DisplayName;
    std::string Description;
    int Percent = 0;
    int Minute = 0;
    int CategoryId = 0;
    bool IsVideo = false;

    /// Undefine unless TypeName is exactly the name of a type.
    DB::BoosterType BoosterType() const;
    // Booster 7 gives "Images/2x/Booster/7.png".
    std::string BoosterImagePath() const { return fmt::format("Images/2x/Booster/{}.png", BoosterId); }
};

}
