#pragma once

#include "ui/framework/viewkit/UIView.h"

namespace ViewKit {

/// The layer's image handle. It carries no picture: the views that hold one draw nothing of it, and screens show
/// their pictures through texture widgets.
struct UIImage {};

/// A view that holds an image and the one it shows when highlighted.
class UIImageView : public UIView {
public:
    Ptr<UIImage> Image;
    Ptr<UIImage> HighlightedImage;
    bool HighLighted = false;
};

}
