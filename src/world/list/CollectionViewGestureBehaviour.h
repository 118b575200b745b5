#pragma once

#include "kits/gestures/Gesture.h"
#include "ui/framework/viewkit/UICollectionView.h"

/// Turns the touches on a collection view's cells into what one mode of it does with them. Each does nothing here.
class CollectionViewGestureBehaviour : public Object {
public:
    explicit CollectionViewGestureBehaviour(Handle<ViewKit::UICollectionView> collectionView)
        : CollectionView(std::move(collectionView))
    {
    }

    const Handle<ViewKit::UICollectionView> CollectionView;

    /// Any tap in the boutique, beside the cells or on them.
    virtual void OnCameraTap(const Ptr<Gesture>&) {}
    virtual void OnFingerTap(const Ptr<Gesture>&) {}
    virtual void OnFingerDrag(const Ptr<Gesture>&) {}
    virtual void OnFingerLongPress(const Ptr<Gesture>&) {}
    virtual void OnFingerHoldPress(const Ptr<Gesture>&) {}
};
