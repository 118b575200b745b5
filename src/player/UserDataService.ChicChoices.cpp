/*
 * Reads the chic choice tables and the player's own chic choice rows, and saves one of those
 * player rows. Each getter runs its query when called and keeps nothing between calls, so code
 * that needs the same rows again and again does better to hold on to them.
 */
#include "player/UserDataService.State.h"

#include "data/economy/ChicChoice.h"
#include "data/economy/ChicChoiceContent.h"
#include "data/economy/ChicChoiceTab.h"
#include "data/user/UserChicChoice.h"

Ptr<DB::ChicChoice> UserDataService::GetChicChoice(int chicChoiceId)
{
    return Table<DB::ChicChoice>().Where(&DB::ChicChoice::ChicChoiceId, chicChoiceId).FirstOrDefault();
}

Ptr<DB::ChicChoice> UserDataService::GetChicChoiceBySku(const std::string& sku)
{
    return Table<DB::ChicChoice>().Where(&DB::ChicChoice::Sku, sku).FirstOrDefault();
}

RowList<DB::ChicChoice> UserDataService::GetChicChoiceList()
{
    return Table<DB::ChicChoice>().ToList();
}

RowList<DB::ChicChoice> UserDataService::GetChicChoiceListByParentChoice(int parentChoiceId)
{
    return Table<DB::ChicChoice>().Where(&DB::ChicChoice::ParentChicChoiceId, parentChoiceId).ToList();
}

RowList<DB::ChicChoiceTab> UserDataService::GetChicChoiceTabIEnumerable(const std::vector<int>& ids)
{
    // One query covers the whole id list. The rows come in the order the database gives them,
    // which need not be that of the ids.
    return Table<DB::ChicChoiceTab>().Where(SQLite::Field(&DB::ChicChoiceTab::ChicChoiceTabId).In(ids)).ToList();
}

RowList<DB::ChicChoiceContent> UserDataService::GetChicChoiceContentIEnumerable(int chicChoiceId)
{
    return Table<DB::ChicChoiceContent>().Where(&DB::ChicChoiceContent::ChicChoiceId, chicChoiceId).ToList();
}

RowList<DB::UserChicChoice> UserDataService::GetChicChoiceObjectList()
{
    return Table<DB::UserChicChoice>().ToList();
}

Ptr<DB::UserChicChoice> UserDataService::GetChicChoiceObject(int chicChoiceId)
{
    return Table<DB::UserChicChoice>().Where(&DB::UserChicChoice::ChicChoiceId, chicChoiceId).FirstOrDefault();
}

void UserDataService::UpdateChicChoiceThemeObject(const Ptr<DB::UserChicChoice>& row)
{
    // A null row is skipped, so the result of a lookup can be passed in unchecked.
    if (row)
        row->Save();
}
