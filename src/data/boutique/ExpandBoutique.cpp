/*
 * Ties the expand_boutique columns to the fields of ExpandBoutique, in one mapping built on first
 * use and shared afterwards.
 */
#include "data/boutique/ExpandBoutique.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& ExpandBoutique::Schema()
{
    using enum SQLite::ColumnFlags;
    // The boutique_id column carries no Indexed flag here, unlike in boutique_default_furniture,
    // so this mapping declares no index for finding a boutique's levels.
    static const std::vector<SQLite::Column> Columns{
        {"expand_boutique_id", &ExpandBoutique::ExpandBoutiqueId, PrimaryKey},
        {"boutique_id", &ExpandBoutique::BoutiqueId},
        {"boutique_level", &ExpandBoutique::BoutiqueLevel},
        {"boutique_prefab", &ExpandBoutique::BoutiquePrefab},
        {"unlock_level", &ExpandBoutique::UnlockLevel},
        {"coin_cost", &ExpandBoutique::CoinCost},
        {"gem_cost", &ExpandBoutique::GemCost},
        {"size_x", &ExpandBoutique::SizeX},
        {"size_y", &ExpandBoutique::SizeY},
        {"tiles_at_this_level", &ExpandBoutique::TilesAtThisLevel},
        {"walls_at_this_level", &ExpandBoutique::WallsAtThisLevel},
    };
    static const SQLite::TableMapping Table("expand_boutique", Columns);
    return Table;
}

}
