/*
 * Lets a row of test_asset stand in wherever dress-up expects an IDressupObject. The ids and the
 * hidden flag come from the row; the other overrides return constants, since the table has no
 * columns for them.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/IDressupObject.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// An item that the artists want to try in dress-up.
class TestAsset : public Vessa::Data::ActiveRecord<TestAsset>, public IDressupObject {
public:
    static const SQLite::TableMapping& Schema();

    int TestAssetId = 0;
    int ItemId = 0;
    std::string AssetType;
    bool IsHidden = false;

    // Sorts by the row's own key, so the order does not depend on the item ids.
    int GetSortId() const override { return TestAssetId; }
    int GetUnlockLevel() const override { return 1; }
    int GetItemId() const override { return ItemId; }
    std::string GetName() const override { return ""; }
    std::string GetThumbnail() const override { return ""; }
    ColorTagIds GetColorTagIds() const override { return {}; }
    FeatureTagIds GetFeatureTagIds() const override { return {}; }
    bool GetIsHidden() const override { return IsHidden; }

protected:
    bool HasFiles() const override { return true; }
};

}
