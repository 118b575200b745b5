/*
 * Describes the component to reflection, naming Component as its base.
 */
#include "ui/framework/light/NotifyPropertyBehaviour.h"

#include "runtime/reflection/Describe.h"

DESCRIBE(NotifyPropertyBehaviour)
{
    Base<Component>();
}
