/*
 * Maps the mystery_set_content table, whose rows are the elements that make up mystery
 * collections.
 */
#include "data/economy/MysterySetContent.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& MysterySetContent::Schema()
{
    using enum SQLite::ColumnFlags;
    // The index on mystery_set_id serves the lookup of a collection's elements: several rows can
    // carry the id of the same MysterySet.
    static const std::vector<SQLite::Column> Columns{
        {"mystery_set_content_id", &MysterySetContent::MysterySetContentId, AutoKey},
        {"mystery_set_id", &MysterySetContent::MysterySetId, Indexed},
        {"content_type", &MysterySetContent::ContentTypeName},
        {"content_id", &MysterySetContent::ContentId},
        {"quantity", &MysterySetContent::Quantity},
        {"ticket_cost", &MysterySetContent::TicketCost},
    };
    static const SQLite::TableMapping Table("mystery_set_content", Columns);
    return Table;
}

}
