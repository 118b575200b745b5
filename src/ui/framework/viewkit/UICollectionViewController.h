#pragma once

#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/viewkit/UIViewController.h"

namespace ViewKit {

/// A screen whose content is one collection view.
class UICollectionViewController : public UIViewController {
public:
    /// Optional; set in the template.
    Handle<UICollectionView> CollectionView;

protected:
    void ViewDidLoad() override;
};

}
