/*
 * Maps the table chic_choice_tab to the members of ChicChoiceTab, and requests a tab's pictures
 * through the LoadAssets hook.
 */
#include "data/economy/ChicChoiceTab.h"

#include "data/RowServices.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& ChicChoiceTab::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"chic_choice_tab_id", &ChicChoiceTab::ChicChoiceTabId, PrimaryKey},
        {"title", &ChicChoiceTab::Title},
        {"order", &ChicChoiceTab::Order},
    };
    static const SQLite::TableMapping Table("chic_choice_tab", Columns);
    return Table;
}

void ChicChoiceTab::Download() const
{
    // The lists pair up by position, one base for each picture. The result is dropped, so a caller
    // learns nothing of a failure.
    if (const auto& load = RowServices::Get().LoadAssets)
        load({"", ""}, {ImagePath(), SelectImagePath()}, [](bool) {});
}

}
