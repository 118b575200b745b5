/*
 * Registers the component's two list fields, and its base, for reflection.
 */
#include "devtools/testers/TestSerialization.h"

#include "runtime/reflection/Describe.h"

DESCRIBE(TestSerialization)
{
    Base<Component>();
    FIELDS(BaseVertices, Targets);
}
