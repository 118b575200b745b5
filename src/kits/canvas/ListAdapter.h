#pragma once

#include "kits/widgets/Element.h"

#include <map>

namespace Ui {
class ScrollView;
}

namespace Canvas {

class ListArea;

/// One copy of the item template, which shows one item after another.
class ItemHolder : public Object {
public:
    Handle<SceneObject> Root;
    int ItemIndex = -1;

    /// Once, when Root is there and active.
    virtual void CollectViews() {}
};

/// Shows a long list through as many holders as are visible. Derive from it and
/// name the class on a <List>. Items are as long as the template and as wide as
/// the list. They are bound late in a frame, in increasing order.
class ListAdapter : public Ui::Element {
public:
    /// In the first frame, after the list has its size.
    Signal<> Initialized;
    /// For those who fetch ahead; a negative capacity is none.
    int PreFetchedItemsCount = 0;
    int TotalCapacity = -1;

    bool IsInitialized() const { return _initialized; }
    int ItemCount() const { return _count; }
    /// Every visible item is bound afresh, at once if the list is initialised.
    /// ItemStore calls it.
    void ResetItems(int count);
    /// -1 when none is visible.
    int FirstVisibleIndex() const { return _visible.empty() ? -1 : _visible.begin()->first; }
    int LastVisibleIndex() const { return _visible.empty() ? -1 : _visible.rbegin()->first; }
    std::vector<Ptr<ItemHolder>> VisibleHolders() const;
    /// Empty when the item is not visible.
    Ptr<ItemHolder> HolderOf(int index) const;
    /// Puts an item at a place in the view, from 0 (its start) to 1, as far as
    /// the ends allow.
    void ScrollTo(int index, float place = 0, bool smoothly = false);
    Handle<Ui::ScrollView> GetScrollView() const;

protected:
    /// The adapter fills in the root.
    virtual Ptr<ItemHolder> CreateHolder() { return New<ItemHolder>(); }
    virtual void UpdateHolder(ItemHolder& holder) = 0;
    virtual void OnBeginDrag() {}
    /// Each frame once initialised, after the holders were brought up to date.
    virtual void OnUpdated() {}

    // Geometry: x runs along the scroll direction from the start of the content,
    // y across it from the top or left.
    virtual int Lanes() const { return 1; }
    virtual Rect SlotOf(int index);
    /// The first item, and the one past the last, that may lie between two
    /// distances.
    virtual std::pair<int, int> ItemsBetween(float start, float end);
    virtual float ContentLength();
    /// Tells whether the slots have changed.
    virtual bool TakeSizeOf(const ItemHolder&) { return false; }
    /// How many holders to have made before they are needed, so that scrolling makes none; never more than the items.
    /// None by default: holders are made as items come into sight.
    virtual int HoldersAhead() { return 0; }
    /// The most lines of items that can be in sight at once, counting those in part.
    int MostLinesInSight() const;
    virtual void ForgetSlots() {}
    Vector2 ItemSize() const { return _itemSize; }
    Vector2 Gap() const;
    float Breadth() const;
    /// Between (width, height) and (along, across).
    Vector2 Oriented(Vector2 size) const;
    ListArea& List() const;

private:
    void OnLateFrame() override;
    void Initialize();
    void MeasureItem();
    void Refresh();
    bool BindVisible();
    Ptr<ItemHolder> TakeHolder();
    Ptr<ItemHolder> MakeHolder();
    void Place(const ItemHolder& holder);
    float ScrolledDistance() const;

    mutable Handle<ListArea> _list;
    std::map<int, Ptr<ItemHolder>> _visible;
    std::vector<Ptr<ItemHolder>> _spare;
    int _count = 0;
    bool _vertical = true;
    bool _initialized = false;
    bool _refreshing = false;
    bool _stale = false;
    Vector2 _itemSize;
    Vector2 _shownSize;
    float _shownDistance = 0;
    std::optional<std::pair<int, float>> _wantedItem;
};

} // namespace Canvas
