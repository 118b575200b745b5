#include "data/boutique/FloorTile.h"

#include "data/DownloadCheck.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& FloorTile::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"floor_tile_id", &FloorTile::FloorTileId, PrimaryKey},
        {"boutique_id", &FloorTile::BoutiqueId, Indexed},
        {"tile_order", &FloorTile::TileOrder},
        {"display_name", &FloorTile::DisplayName},
        {"collection_id", &FloorTile::CollectionId},
        {"deal_id", &FloorTile::DealId},
        {"coin_cost", &FloorTile::CoinCost},
        {"gem_cost", &FloorTile::GemCost},
        {"unlock_level", &FloorTile::UnlockLevel},
        {"unlock_quest_id", &FloorTile::UnlockQuestId, Indexed},
        {"display_order", &FloorTile::DisplayOrder},
        {"thumbnail_id", &FloorTile::ThumbnailId},
        {"is_hidden", &FloorTile::IsHidden},
        {"color_tag_id_1", &FloorTile::ColorTagId1},
        {"color_tag_id_2", &FloorTile::ColorTagId2},
        {"color_tag_id_3", &FloorTile::ColorTagId3},
        {"feature_tag_id_1", &FloorTile::FeatureTagId1},
        {"feature_tag_id_2", &FloorTile::FeatureTagId2},
        {"feature_tag_id_3", &FloorTile::FeatureTagId3},
        {"feature_tag_id_4", &FloorTile::FeatureTagId4},
        {"feature_tag_id_5", &FloorTile::FeatureTagId5},
        {"feature_tag_id_6", &FloorTile::FeatureTagId6},
        {"quest_event_id", &FloorTile::QuestEventId},
    };
    static const SQLite::TableMapping Table("floor_tile", Columns);
    return Table;
}

bool FloorTile::IsObjectDownloaded() const
{
    _isDownloaded = _isDownloaded || AreFilesDownloaded({FloorTileThumbnail()});
    return _isDownloaded;
}

}
