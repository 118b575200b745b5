#pragma once

#include "kits/canvas/GridAdapter.h"
#include "kits/canvas/ItemStore.h"
#include "ui/framework/light/UICollectionView.h"

namespace newframework {

template <class T> class ElementViewHolder : public Canvas::ItemHolder {
public:
    Handle<T> View;

    void CollectViews() override { View = Root->GetComponent<T>(); }
};

/// What the list and the grid share: items of the class `TVM`, shown by element views of the class `T`.
template <class Adapter, class T, class TVM> class ElementAdapter : public Adapter {
public:
    using Items = std::vector<Ptr<TVM>>;

    Canvas::ItemStore<Ptr<TVM>> Data{this};

    /// Runs the action once the list has its size. Only the first call counts.
    void InitAdapter(std::function<void()> initAction)
    {
        if (std::exchange(_initCalled, true))
            return;
        if (this->IsInitialized())
            initAction();
        else
            this->Initialized.Add(std::move(initAction));
    }

    void SetItems(Items items) { Data.ResetItems(std::move(items)); }
    void AddItemsAt(int index, const Items& items) { Data.InsertItems(index, items); }
    void AddOneItemAtEnd(Ptr<TVM> item) { Data.InsertOneAtEnd(std::move(item)); }
    void RemoveItemsFrom(int index, int count) { Data.RemoveItems(index, count); }

protected:
    Ptr<Canvas::ItemHolder> CreateHolder() override { return New<ElementViewHolder<T>>(); }
    void UpdateHolder(Canvas::ItemHolder& holder) override
    {
        static_cast<ElementViewHolder<T>&>(holder).View->SetItemData(Data.At(holder.ItemIndex), holder.ItemIndex);
    }

private:
    bool _initCalled = false;
};

/// Describe a subclass with `Base<Canvas::ListAdapter>()`, and name it on a <List>.
template <class T, class TVM> using ElementListAdapter = ElementAdapter<Canvas::ListAdapter, T, TVM>;

/// The same in lanes, with more items fetched as the end comes near.
template <class T, class TVM> class ElementGridAdapter : public ElementAdapter<Canvas::GridAdapter, T, TVM> {
public:
    std::function<std::vector<Ptr<TVM>>()> FetchMore;

    /// Appends what FetchMore gives, if anything. The count wanted is not passed on: FetchMore decides.
    void StartPreFetching(int /*count*/)
    {
        if (!FetchMore)
            return;
        if (const auto items = FetchMore(); !items.empty())
            this->AddItemsAt(this->Data.Count(), items);
    }

    /// Waits half a second and adds nothing: items come only through FetchMore.
    void RetrieveDataAndUpdate(int /*count*/) { this->StartRoutine(HalfASecond()); }

protected:
    /// Fetches ahead once fewer than PreFetchedItemsCount items lie past the last one shown, up to TotalCapacity.
    void OnUpdated() override
    {
        const int count = this->Data.Count();
        if (count - (this->LastVisibleIndex() + 1) >= this->PreFetchedItemsCount)
            return;
        int target = count + this->PreFetchedItemsCount;
        if (this->TotalCapacity >= 0)
            target = std::min(target, this->TotalCapacity);
        if (count < target)
            StartPreFetching(target - count);
    }

private:
    static Routine HalfASecond() { co_yield WaitSeconds{0.5F}; }
};

}
