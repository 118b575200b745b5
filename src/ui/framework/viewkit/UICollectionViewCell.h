#pragma once

#include "ui/framework/viewkit/UIView.h"

namespace ViewKit {

class UICollectionView;

/// One item of a collection view. Subclasses override the two setters to show the state.
class UICollectionViewCell : public UIView {
public:
    Handle<UICollectionView> CollectionView;
    std::string ReuseIdentifier;
    /// Unless the template sets it: the child "ContentView", or else the cell itself.
    Handle<Transform> ContentView;
    Handle<Transform> BackgroundView;
    Handle<Transform> SelectedBackgroundView;

    bool Selected() const { return _selected; }
    virtual void SetSelected(bool selected) { _selected = selected; }
    bool Highlighted() const { return _highlighted; }
    virtual void SetHighlighted(bool highlighted) { _highlighted = highlighted; }

    virtual void PrepareForReuse();

protected:
    void OnCreate() override;

private:
    void FindContentView();

    bool _selected = false;
    bool _highlighted = false;
};

}
