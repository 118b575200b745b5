#pragma once

#include "ui/framework/light/UIView.h"

#include <utility>

namespace newframework {

/// One item of a light list or grid.
class UICollectionViewModel : public BaseViewModel {
public:
    bool HasPendingSizeChange = true;
    /// That of the screen that owns the list.
    WeakPtr<Object> ParentViewModel;

    int ItemIndex() const { return _itemIndex; }
    void SetItemIndex(int index) { _itemIndex = index; }

    /// Empty without a parent; throws `CastError` for one of another class.
    template <class T> Ptr<T> GetParentViewModel() const { return ParentViewModel.Lock().Cast<T>(); }

private:
    int _itemIndex = -1;
};

/// Shows one item after another. Override `SetItemData`, and bind to the item after calling the base.
template <class T> class UICollectionView : public UIView<BaseViewModel> {
public:
    int VMIndex = -1;

    Ptr<T> ViewModel() const { return BaseView::ViewModel().template Cast<T>(); }

    virtual void SetItemData(const Ptr<T>& itemData, int itemIndex)
    {
        UnregisterBind();
        if (!std::exchange(_isInited, true))
            Init();
        VMIndex = itemIndex;
        SetViewModel(itemData);
        if (itemData)
            itemData->SetItemIndex(itemIndex);
    }
    /// For a tree's rows; whether the row is open is not used.
    virtual void SetItemData(const Ptr<T>& itemData, int treeItemIndex, bool /*mIsExpand*/)
    {
        SetItemData(itemData, treeItemIndex);
    }
    virtual void SetClickCallBack(std::function<void(const Ptr<T>&)>) {}

    using BaseView::Close;
    void Close() override { Close({}, false); }

private:
    bool _isInited = false;
};

}
