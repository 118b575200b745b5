#pragma once

#include "ui/framework/bindings/BnxCollectionViewSource.h"

/// Lays out a row of `ElementView` cells of one height, each as wide as its sprite is at that height.
class DynamicWidthCollectionViewSource : public BnxCollectionViewSource {
public:
    DynamicWidthCollectionViewSource(Handle<ViewKit::UICollectionView> collectionView, int height, int padding);

    void WillDisplayCell(const Cell& cell, IndexPath indexPath) override;

private:
    int _height;
    int _padding;
};
