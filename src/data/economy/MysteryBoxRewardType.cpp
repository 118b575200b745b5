/*
 * Maps the reward kinds of mystery boxes and translates between their stored names and
 * MysteryBoxTypeEnum. Both directions go through the Names array, where the position of a name is
 * the number of its enumerator.
 */
#include "data/economy/MysteryBoxRewardType.h"

#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/text/Strings.h"

namespace Korrin::Models::DB {

namespace {

// Must keep the order of MysteryBoxTypeEnum, and lower case, because lookups lower the name they
// are given. Floor tiles are "floor_tile" here, so the enumerator's own spelling, FloorTile, is
// not found.
constexpr std::array Names{"none",       "item",     "furniture", "wallpaper", "floor_tile", "pose", "lowcash",
                           "mediumcash", "highcash", "lowgem",    "highgem",   "ticket",     "xp",   "expression"};

}

const SQLite::TableMapping& MysteryBoxRewardType::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"mystery_box_reward_type_id", &MysteryBoxRewardType::MysteryBoxRewardTypeId, AutoKey},
        {"name", &MysteryBoxRewardType::Name},
        {"weight", &MysteryBoxRewardType::Weight},
    };
    static const SQLite::TableMapping Table("mystery_box_reward_type", Columns);
    return Table;
}

MysteryBoxTypeEnum MysteryBoxRewardType::RewardType() const
{
    const auto type = FindRewardType(Name);
    // A row named "none" is a known kind and gives None without the warning.
    if (!type)
        Log::Warning("Cannot specify type from MysteryBox: {}", MysteryBoxRewardTypeId);
    return type.value_or(MysteryBoxTypeEnum::None);
}

std::string MysteryBoxRewardType::GetRewardTypeName(MysteryBoxTypeEnum rewardType)
{
    const auto index = static_cast<size_t>(rewardType);
    // A number outside the array falls back to index 0, "none". A negative one becomes a huge
    // size_t and ends there too.
    return Names.at(index < Names.size() ? index : 0);
}

std::optional<MysteryBoxTypeEnum> MysteryBoxRewardType::FindRewardType(std::string_view name)
{
    // "LowCash" is lowered to "lowcash", found at index 6 and cast to LowCash.
    const int index = IndexOf(Names, Strings::ToLower(name));
    return index < 0 ? std::nullopt : std::optional(static_cast<MysteryBoxTypeEnum>(index));
}

}
