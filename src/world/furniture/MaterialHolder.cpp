/*
 * Makes the material list known to reflection; it adds no behaviour.
 */
#include "world/furniture/MaterialHolder.h"

#include "engine/render/Material.h"
#include "runtime/reflection/Describe.h"

DESCRIBE(MaterialHolder)
{
    Base<Component>();
    FIELDS(Materials);
}
