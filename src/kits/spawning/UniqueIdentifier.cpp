/*
 * Makes an identity only when it is first asked for; Refresh merely empties the stored ones, so
 * that the next call to Id makes another.
 */
#include "kits/spawning/UniqueIdentifier.h"

#include "runtime/formats/Guid.h"
#include "runtime/reflection/Describe.h"

const std::string& UniqueIdentifier::Id()
{
    if (_id.empty())
        _id = NewGuid();
    return _id;
}

void UniqueIdentifier::Refresh()
{
    for (const auto& identifier : GetComponentsInChildren<UniqueIdentifier>(true))
        identifier->_id.clear();
}

DESCRIBE(UniqueIdentifier)
{
    Base<Component>();
}

DESCRIBE(ImportedTextures)
{
    Base<Component>();
}
