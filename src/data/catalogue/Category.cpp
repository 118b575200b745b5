#include "data/catalogue/Category.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Category::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"category_id", &Category::CategoryId, PrimaryKey},
        {"parent_category_id", &Category::ParentCategoryId, Indexed},
        {"sprite_name", &Category::SpriteName},
        {"display_name", &Category::DisplayName},
        {"order", &Category::Order},
        {"unlock_level", &Category::UnlockLevel},
        {"only_for_you", &Category::OnlyForYou},
        {"can_dressup", &Category::CanDressup},
        {"meta_category_id", &Category::MetaCategoryId},
        {"dressup_unlock_level", &Category::DressupUnlockLevel},
        {"ui_tab_group", &Category::UITabGroup},
    };
    static const SQLite::TableMapping Table("category", Columns);
    return Table;
}

CategoryUITabGroupEnum Category::UITabGroupEnum() const
{
    const bool isKnown = UITabGroup >= 1 && UITabGroup <= static_cast<int>(CategoryUITabGroupEnum::BEAUTY);
    return isKnown ? static_cast<CategoryUITabGroupEnum>(UITabGroup) : CategoryUITabGroupEnum::NONE;
}

void Category::OnLoaded()
{
    if (CategoryId == Bikinis)
        UITabGroup = static_cast<int>(CategoryUITabGroupEnum::FASHION);
}

}
