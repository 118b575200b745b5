// TODO: not built yet
#include "world/shop/VisibilityCache.h"

// Without it nothing below is ever hidden, so nothing is gathered.

void VisibilityCache::Init() {}
