#pragma once

#include "data/Rows.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

#include <functional>

/// A product as a tile of its own, with its order cost and time, locked below its level; it reports a tap with its
/// row. The catalogue lists its products through the product cell instead.
class AssetElementViewModel : public BaseViewModel {
public:
    using Callback = std::function<void(const Ptr<DB::Product>&)>;

    AssetElementViewModel(const Ptr<BaseViewModel>& parent, int assetId, Callback onAssetSelected);
    static Ptr<AssetElementViewModel> Create(const Ptr<BaseViewModel>& parent, int assetId, Callback onAssetSelected);

    Ptr<DB::Product> Asset;
    Callback OnAssetSelected;
    Property<bool> Locked{this, "Locked"};
    Property<bool> HasStockedBefore{this, "HasStockedBefore"};
    Property<bool> IsWearing{this, "IsWearing"};
    Property<std::string> SpriteName{this, "SpriteName"};
    /// Seconds, at the player's VIP level.
    Property<int> OrderTime{this, "OrderTime"};
    /// Neither put on a rack yet nor locked; told again whenever either changes.
    ComputedProperty<bool> DisplayNeverOrdered{this, "DisplayNeverOrdered", &AssetElementViewModel::NeverOrdered};
    Command SelectAssetCommand{this, &AssetElementViewModel::SelectAsset};

    /// "Lvl 5".
    std::string LockMessage() const;
    /// Asks the player's data again whether it has been stocked and whether it is locked.
    void Refresh();

private:
    bool NeverOrdered() const { return !HasStockedBefore && !Locked; }
    bool IsLockedByLevel() const;
    void SelectAsset();

    std::vector<Subscription> _watching;
};
