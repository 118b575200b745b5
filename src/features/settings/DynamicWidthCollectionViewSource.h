#pragma once

#include "ui/framework/bindings/BnxCollectionViewSource.h"

namespace Assets::Project::Views::UI {
class ElementView;
}

/// Lays a strip of elements (`Views/UI/ElementView`) from left to right, each as tall as given and as wide as its
/// sprite is at that height, `padding` apart. The collection view itself has no layout and no size, so that it is the
/// point where the row begins and a scroll view around it counts the cells themselves.
class DynamicWidthCollectionViewSource : public BnxCollectionViewSource {
public:
    DynamicWidthCollectionViewSource(Handle<ViewKit::UICollectionView> collectionView, int height, int padding);

    void WillDisplayCell(const Handle<ViewKit::UICollectionViewCell>& cell, IndexPath indexPath) override;
    void CellDisplayingEnded(const Handle<ViewKit::UICollectionViewCell>& cell, IndexPath indexPath) override;

private:
    using Element = Assets::Project::Views::UI::ElementView;

    /// The element at this slot, if its cell has been made.
    Handle<Element> ElementAt(int index) const;
    /// Places the elements from this slot on, each after the nearest made one before it; `leaving` counts as gone.
    void PlaceFrom(int first, const Handle<SceneObject>& leaving = nullptr);
    /// Its picture came, or it changed: the element and those after it move to make room.
    void OnResized(const Handle<SceneObject>& cell);

    int _height;
    int _padding;
};
