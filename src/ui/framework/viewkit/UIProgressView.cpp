/*
 * Registers the progress value and both tint colours for reflection, leaving out the two images.
 */
#include "ui/framework/viewkit/UIProgressView.h"

#include "runtime/reflection/Describe.h"

DESCRIBE(ViewKit::UIProgressView)
{
    Base<ViewKit::UIView>();
    FIELDS(Progress, ProgressTintColor, TrackTintColor);
}
