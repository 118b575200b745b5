/*
 * Registers a component that has no state or behaviour of its own.
 */
#include "kits/widgets/ScreenCover.h"

#include "runtime/reflection/Describe.h"

DESCRIBE(Ui::ScreenCover)
{
    Base<Component>();
}
