/*
 * Describes the view for reflection, with `HighLighted` as its one listed field.
 */
#include "ui/framework/viewkit/UIImageView.h"

#include "runtime/reflection/Describe.h"

DESCRIBE(ViewKit::UIImageView)
{
    Base<ViewKit::UIView>();
    FIELDS(HighLighted);
}
