#pragma once

#include "engine/math/Color.h"
#include "ui/framework/viewkit/UIImageView.h"

namespace ViewKit {

/// A progress bar's values. Nothing is clamped and nothing is drawn: a screen's own widgets show them.
class UIProgressView : public UIView {
public:
    float Progress = 0;
    Ptr<UIImage> ProgressImage;
    Ptr<UIImage> TrackImage;
    Color ProgressTintColor;
    Color TrackTintColor;

    /// Nothing animates.
    void SetProgress(float progress, bool /*animated*/) { Progress = progress; }
};

}
