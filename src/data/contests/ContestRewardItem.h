#pragma once

#include "data/IDressupObject.h"

namespace Korrin::Models::DB {

/// The item that a contest gives, in the shape that dress-up lists, prices and unlocks. It is no row of a table.
class ContestRewardItem : public Object, public IDressupObject {
public:
    ContestRewardItem(int contestId, int itemId, std::string name, bool isDownloaded = true)
        : ContestId(contestId), ItemId(itemId), Name(std::move(name)), IsDownloaded(isDownloaded)
    {
    }

    const int ContestId;
    const int ItemId;
    const std::string Name;
    /// What its maker knew; IsObjectDownloaded looks for itself.
    const bool IsDownloaded;

    Ptr<DB::Item> Item() const { return FindItem(); }

    int GetSortId() const override { return ContestId; }
    std::string GetName() const override { return Name; }
    int GetItemId() const override { return ItemId; }
    bool RequiresPurchaseInDressup() const override { return true; }
};

}
