#pragma once

#include "data/IAssetTag.h"
#include "data/IUnlockableElement.h"
#include "data/Rows.h"
#include "runtime/Ptr.h"
#include "runtime/time/DateTime.h"

/// Anything that the dress-up screen lists. Unless it says otherwise, it stands for the item of GetItemId: that is
/// what it unlocks and whose thumbnail, tags and files it has (none, when the game data lacks the item).
class IDressupObject : public IUnlockableElement {
public:
    // Set by the screens while they are open.
    bool IsShowingInfo = false;
    /// The price factor earned by watching a video; 0 for none.
    float DiscountVideo = 0;

    virtual int GetSortId() const = 0;
    virtual std::string GetName() const = 0;
    virtual int GetItemId() const { return 0; }
    virtual bool IsProduct() const { return false; }
    virtual int GetProductId() const { return 0; }

    virtual int GetUnlockLevel() const { return 0; }
    virtual int GetMinVipLevel() const { return 0; }
    virtual int GetUnlockQuestId() const { return 0; }
    virtual int GetQuestEventId() const { return 0; }
    /// The day on which it is a daily special; unset when it never is.
    virtual DateTime GetDailyLimitedDate() const { return {}; }

    virtual std::string GetThumbnail() const;
    virtual ColorTagIds GetColorTagIds() const;
    virtual FeatureTagIds GetFeatureTagIds() const;
    /// Whether all of its files are on the device. A yes is remembered.
    bool IsObjectDownloaded() const;

    UnlockTypeEnum GetUnlockType() const override { return UnlockTypeEnum::Item; }
    int GetUnlockId() const override { return GetItemId(); }

protected:
    Ptr<DB::Item> FindItem() const;
    virtual bool HasFiles() const;

private:
    mutable bool _isDownloaded = false;
};

/// A pose or an expression: a look of the figure, of which she wears one of each kind at a time, and not a garment.
inline bool IsPoseOrExpression(const IDressupObject& object)
{
    return object.GetUnlockType() == UnlockTypeEnum::Pose || object.GetUnlockType() == UnlockTypeEnum::Expression;
}
