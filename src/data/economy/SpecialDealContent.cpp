/*
 * Maps the special_deal_content table, which serves both store deals and VIP levels, and tells the
 * two apart by the stored content type.
 */
#include "data/economy/SpecialDealContent.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& SpecialDealContent::Schema()
{
    using enum SQLite::ColumnFlags;
    // special_deal_id fills ContentDealId, and a 3 there can mean deal 3 or VIP level 3. A search
    // by this column has to check DealContentType as well.
    static const std::vector<SQLite::Column> Columns{
        {"special_deal_content_id", &SpecialDealContent::SpecialDealContentId, AutoKey},
        {"special_deal_id", &SpecialDealContent::ContentDealId, Indexed},
        {"content_type", &SpecialDealContent::ContentTypeName},
        {"unlock_type", &SpecialDealContent::UnlockType},
        {"unlock_id", &SpecialDealContent::UnlockId},
        {"quantity", &SpecialDealContent::Quantity},
        {"chic_choice_id", &SpecialDealContent::ChicChoiceId},
    };
    static const SQLite::TableMapping Table("special_deal_content", Columns);
    return Table;
}

SpecialDealContent::ContentType SpecialDealContent::DealContentType() const
{
    // Matches "vip" anywhere in the text, in lower case; other text, even empty, counts as a
    // special deal.
    return ContentTypeName.find("vip") != std::string::npos ? ContentType::VIP : ContentType::SPECIAL_DEAL;
}

}
