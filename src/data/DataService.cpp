/*
 * Completes the preload at once; co_return alone makes it a coroutine.
 */
#include "data/DataService.h"

namespace Korrin::Services {

Routine DataService::Preload()
{
    co_return;
}

}
