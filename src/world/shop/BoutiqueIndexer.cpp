#include "world/shop/BoutiqueIndexer.h"

#include "runtime/reflection/Describe.h"

DESCRIBE(Wall)
{
    Base<Component>();
    FIELDS(WallIndex);
}

DESCRIBE(BoutiqueIndexer)
{
    Base<Component>();
    FIELDS(Walls);
}
