#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Enum.h"

namespace Korrin::Models::DB {

enum class MysteryBoxTypeEnum {
    None,
    Item,
    Furniture,
    Wallpaper,
    FloorTile,
    Pose,
    LowCash,
    MediumCash,
    HighCash,
    LowGem,
    HighGem,
    Ticket,
    XP,
    Expression
};
DESCRIBE_ENUM(MysteryBoxTypeEnum, None, Item, Furniture, Wallpaper, FloorTile, Pose, LowCash, MediumCash, HighCash,
              LowGem, HighGem, Ticket, XP, Expression)

/// A kind of reward that a mystery box can hold, with its weight in the draw.
class MysteryBoxRewardType : public Vessa::Data::ActiveRecord<MysteryBoxRewardType> {
public:
    static const SQLite::TableMapping& Schema();

    int MysteryBoxRewardTypeId = 0;
    std::string Name;
    int Weight = 0;

    /// None, with a warning, for an unknown name.
    MysteryBoxTypeEnum RewardType() const;

    /// The name under which the tables hold a kind.
    static std::string GetRewardTypeName(MysteryBoxTypeEnum rewardType);
    /// The kind of that name, whatever its case.
    static std::optional<MysteryBoxTypeEnum> FindRewardType(std::string_view name);
};

}
