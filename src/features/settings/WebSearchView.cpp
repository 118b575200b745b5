/*
 * Describes the view's title label to reflection, over the component base.
 */
#include "features/settings/WebSearchView.h"

#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"

DESCRIBE(WebSearchView)
{
    Base<Component>();
    FIELDS(Title);
}
