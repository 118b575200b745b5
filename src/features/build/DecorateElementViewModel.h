#pragma once

#include "features/build/DecorateSubview.h"
#include "ui/framework/viewmodels/BaseViewModel.h"
#include "world/IDecorationElement.h"

class BuildViewModel;

/// One cell of the decorate catalogue. The catalogue keeps a few and refills them as the list scrolls: it puts a
/// decoration into `DisplayObject` and calls `UpdateElement`, which rewrites everything from it.
class DecorateElementViewModel : public BaseViewModel {
public:
    using Callback = std::function<void(const Ptr<DecorateElementViewModel>&)>;
    using UnlockCallback = std::function<void(const Ptr<IDecorationElement>&)>;

    /// The feature tags that mark a decoration as new, and as on offer for a time.
    static constexpr int NewItemTagId = 116;
    static constexpr int TimeLimitedTagId = 118;

    DecorateElementViewModel(const Ptr<BuildViewModel>& parent, Callback onSelected, UnlockCallback onUnlock);

    Ptr<IDecorationElement> DisplayObject;

    Property<std::string> Thumbnail{this, "Thumbnail"};
    Property<int> StockAvailable{this, "StockAvailable"};
    Property<bool> IsGemItem{this, "IsGemItem"};
    Property<bool> IsGemUnlockItem{this, "IsGemUnlockItem"};
    /// The code of the only boutique that offers it; empty for every boutique.
    Property<std::string> UniqueboutiqueName{this, "UniqueboutiqueName"};
    Property<int> Cost{this, "Cost"};
    Property<DecorateElementState> State{this, "State", DecorateElementState::Locked};
    Property<int> UnlockLevel{this, "UnlockLevel"};
    Property<int> UnlockQuestId{this, "UnlockQuestId"};
    Property<std::string> LockMessage{this, "LockMessage"};
    Property<bool> IsSelected{this, "IsSelected"};
    /// The count of walls or cells that carry a chosen surface; set by the catalogue.
    Property<bool> IsExistingCountShow{this, "IsExistingCountShow"};
    Property<int> ExistingCount{this, "ExistingCount"};
    Property<bool> IsMaxStock{this, "IsMaxStock"};
    /// The small picture of its maker; empty for none.
    Property<std::string> CollectionSpriteName{this, "CollectionSpriteName"};
    /// The maker's name, written under the decoration's own; empty with the picture.
    Property<std::string> CollectionName{this, "CollectionName"};
    Property<bool> IsNewItem{this, "IsNewItem"};
    Property<bool> IsTimeLimited{this, "IsTimeLimited"};
    /// Its content is still to come, though the player could already use it.
    bool IsDownloading = false;
    Property<bool> ShowUnlockButton{this, "ShowUnlockButton"};
    Property<int> UnlockCost{this, "UnlockCost"};
    /// For developers.
    Property<std::string> CheatInfo{this, "CheatInfo"};

    Command OnSelectedCommand{this, [this] { _onSelected(Self(this)); }};
    Command UnlockCommand{this, [this] { _onUnlock(DisplayObject); }};

    void UpdateElement();
    /// `UpdateElement`, and the maximum state that it never gives by itself.
    void UpdateStockAvailable();
    void RefreshThumbnail();

    /// "SF" to "NY" for boutiques 1 to 5; empty for any other.
    static std::string BoutiqueLabel(int boutiqueId);

private:
    bool IsQuestGateOpen() const;
    DecorateElementState DecideState(bool isQuestGateOpen) const;
    void UpdateUnlockPrice();
    bool CanBeUsed() const;

    WeakPtr<BuildViewModel> _parent;
    Callback _onSelected;
    UnlockCallback _onUnlock;
};
