#pragma once

#include "runtime/Enum.h"

namespace SeasonPass {

/// The kinds of reward that the timed events give. The numbers are those of the published files.
enum class RewardType {
    None,
    Cash,
    Gem,
    Booster,
    Ticket,
    Product,
    Furniture,
    Wallpaper,
    FloorTile,
    Look,
    Pose,
    Expression,
    Prop,
    Occasion
};
DESCRIBE_ENUM(RewardType, None, Cash, Gem, Booster, Ticket, Product, Furniture, Wallpaper, FloorTile, Look, Pose,
              Expression, Prop, Occasion)

/// The kind of that name, in any case; None for an unknown one.
inline RewardType RewardTypeOf(std::string_view name)
{
    return TryParseEnum<RewardType>(name, LetterCase::Any).value_or(RewardType::None);
}

/// One reward slot of a track: below the player's progress, waiting for its claim, or granted for good.
enum class RewardState { Locked, Claim, Claimed };
DESCRIBE_ENUM(RewardState, Locked, Claim, Claimed)

}
