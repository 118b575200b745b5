#pragma once

#include "ui/framework/viewkit/UICollectionViewCell.h"
#include "ui/framework/views/BindingOwner.h"

namespace Corvane::Bindwell::Binding::Vantor::Views {

/// A cell whose data context is its item. The item belongs to the list, so the cell does not dispose it.
class BnxCollectionViewCell : public ViewKit::UICollectionViewCell, public BindingOwner {
public:
    /// Unlike other owners, a cell disposes what is removed, and only then takes it off its list.
    void RemoveDisposable(const Ptr<IDisposable>& disposable)
    {
        if (disposable)
            disposable->Dispose();
        DisposableOwner::RemoveDisposable(disposable);
    }

protected:
    void OnDestroy() override;
};

}

/// The base of cells: `class SlotElementView : public BaseCollectionViewCell<SlotElementViewModel>`.
template <class T = Object>
using BaseCollectionViewCell = TypedView<Corvane::Bindwell::Binding::Vantor::Views::BnxCollectionViewCell, T>;
