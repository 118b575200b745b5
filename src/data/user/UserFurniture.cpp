/*
 * Maps a placed piece of furniture to its table and hands out the queue of shoppers at it. The
 * queue, like the attached Furniture and Product, has no column, so it lives only as long as the
 * object in memory.
 */
#include "data/user/UserFurniture.h"

#include "data/RowServices.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserFurniture::Schema()
{
    using enum SQLite::ColumnFlags;
    // The key is the row's own id and not FurnitureId, so the same furniture can stand in several
    // places, each with its own stock.
    static const std::vector<SQLite::Column> Columns{
        {"user_furniture_id", &UserFurniture::UserFurnitureId, AutoKey},
        {"furniture_id", &UserFurniture::FurnitureId, Indexed},
        {"product_id", &UserFurniture::ProductId, Indexed},
        {"furniture_color_id", &UserFurniture::FurnitureColorId, Indexed},
        {"quantity", &UserFurniture::Quantity},
        {"max_quantity", &UserFurniture::MaxQuantity},
        {"offline_coin_gain", &UserFurniture::OfflineCoinGain},
        {"next_clean_up_time", &UserFurniture::NextCleanUpTime},
        {"position_x", &UserFurniture::PositionX},
        {"position_y", &UserFurniture::PositionY},
        {"position_z", &UserFurniture::PositionZ},
        {"rotation_y", &UserFurniture::RotationY},
        {"attached_to_id", &UserFurniture::AttachedToId},
        {"is_wall_attached_to", &UserFurniture::IsWallAttachedTo},
        {"texture_tiling_and_offset_x", &UserFurniture::TextureTilingAndOffsetX},
        {"texture_tiling_and_offset_y", &UserFurniture::TextureTilingAndOffsetY},
        {"texture_tiling_and_offset_z", &UserFurniture::TextureTilingAndOffsetZ},
        {"texture_tiling_and_offset_w", &UserFurniture::TextureTilingAndOffsetW},
        {"user_boutique_id", &UserFurniture::UserBoutiqueId, Indexed},
    };
    static const SQLite::TableMapping Table("user_furniture", Columns);
    return Table;
}

// The first call that finds a factory makes the queue, and later calls return that same one.
// Without a factory the result is null and nothing is remembered, so the next call tries again.
Ptr<CharacterQueue<CharacterAIModelComponent>> UserFurniture::CharacterQueue()
{
    // Without the simulation there are no shoppers, and so no queue.
    if (const auto& make = RowServices::Get().NewCharacterQueue; !_characterQueue && make)
        _characterQueue = make();
    return _characterQueue;
}

}
