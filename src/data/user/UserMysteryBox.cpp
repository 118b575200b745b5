/*
 * Maps a mystery box to its table and works out how its content is shown. The stored type name is
 * first turned into a reward type; currencies then have a fixed picture and name here, while other
 * contents are looked up by element type and ContentId.
 */
#include "data/user/UserMysteryBox.h"

#include "data/IUserDataLookup.h"
#include "runtime/Log.h"

namespace Korrin::Models::DB {

namespace {

// Currencies and None have no element type and give NotSpecified.
UnlockTypeEnum ElementTypeOf(MysteryBoxTypeEnum type)
{
    switch (type) {
    case MysteryBoxTypeEnum::Item: return UnlockTypeEnum::Item;
    case MysteryBoxTypeEnum::Furniture: return UnlockTypeEnum::Furniture;
    case MysteryBoxTypeEnum::Wallpaper: return UnlockTypeEnum::Wallpaper;
    case MysteryBoxTypeEnum::FloorTile: return UnlockTypeEnum::FloorTile;
    case MysteryBoxTypeEnum::Pose: return UnlockTypeEnum::Pose;
    case MysteryBoxTypeEnum::Expression: return UnlockTypeEnum::Expression;
    default: return UnlockTypeEnum::NotSpecified;
    }
}

struct CurrencyLook {
    const char* Thumbnail;
    const char* Name;
};

// An empty result means that the content is not a currency, which sends the callers to the lookup.
// The sizes of a currency share one look: LowCash and HighCash both give "coin".
std::optional<CurrencyLook> CurrencyLookOf(MysteryBoxTypeEnum type)
{
    switch (type) {
    case MysteryBoxTypeEnum::LowCash:
    case MysteryBoxTypeEnum::MediumCash:
    case MysteryBoxTypeEnum::HighCash: return CurrencyLook{"coin", " cash"};
    case MysteryBoxTypeEnum::LowGem:
    case MysteryBoxTypeEnum::HighGem: return CurrencyLook{"gem", "gem"};
    case MysteryBoxTypeEnum::Ticket: return CurrencyLook{"ticket", "ticket"};
    case MysteryBoxTypeEnum::XP: return CurrencyLook{"bigstar_shadow", " XP"};
    default: return std::nullopt;
    }
}

}

const SQLite::TableMapping& UserMysteryBox::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"user_mystery_box_id", &UserMysteryBox::UserMysteryBoxId, AutoKey},
        {"content_type", &UserMysteryBox::ContentTypeName},
        {"content_id", &UserMysteryBox::ContentId},
        {"amount", &UserMysteryBox::Amount},
        {"state", &UserMysteryBox::State, Indexed},
    };
    static const SQLite::TableMapping Table("user_mystery_box", Columns);
    return Table;
}

MysteryBoxTypeEnum UserMysteryBox::RewardType() const
{
    const auto type = MysteryBoxRewardType::FindRewardType(ContentTypeName);
    if (type)
        return *type;
    // Logged on each call, so asking for both the picture and the name of such a box warns twice.
    Log::Warning("Cannot specify type from UserMysteryBox: {}", UserMysteryBoxId);
    return MysteryBoxTypeEnum::None;
}

std::string UserMysteryBox::GetThumbnail(IUserDataLookup& userDataService) const
{
    const auto type = RewardType();
    const auto currency = CurrencyLookOf(type);
    // A box of type None also takes the lookup branch, with NotSpecified as the element type.
    return currency ? currency->Thumbnail : userDataService.GetThumbnail(ElementTypeOf(type), ContentId);
}

std::string UserMysteryBox::DisplayName(IUserDataLookup& userDataService) const
{
    const auto type = RewardType();
    const auto currency = CurrencyLookOf(type);
    return currency ? currency->Name : userDataService.DisplayName(ElementTypeOf(type), ContentId);
}

}
