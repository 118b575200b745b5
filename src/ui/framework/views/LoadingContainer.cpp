/*
 * Describes the overlay's three widget fields for reflection, on top of its view base.
 */
#include "ui/framework/views/LoadingContainer.h"

#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"

DESCRIBE(LoadingContainer)
{
    Base<ViewKit::UIView>();
    FIELDS(Block, Image, Text);
}
