#pragma once

#include "ui/framework/bindings/BnxCollectionViewSource.h"

/// Lays a strip of elements (`Views/UI/ElementView`) from left to right, each as tall as given and as wide as its
/// sprite is at that height, `padding` apart.
class DynamicWidthCollectionViewSource : public BnxCollectionViewSource {
public:
    DynamicWidthCollectionViewSource(Handle<ViewKit::UICollectionView> collectionView, int height, int padding);

    void WillDisplayCell(const Handle<ViewKit::UICollectionViewCell>& cell, IndexPath indexPath) override;

private:
    int _height;
    int _padding;
};
