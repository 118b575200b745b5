/*
 * Keeps a user count from falling below 0 and raises OnAllReleased when it reaches 0.
 */
#include "characters/ReferenceCounter.h"

#include "foundation/diagnostics/VessaDebugTrace.h"

namespace Vessa {

void ReferenceCounter::Release()
{
    if (_count < 1)
        return VessaDebugTrace::TaggedWarning("ReferenceCounter", "{0} Release called without Retain", Identifier);
    if (--_count == 0)
        OnAllReleased.Raise(*this);
}

void ReferenceCounter::ReleaseAll()
{
    if (_count < 1)
        return VessaDebugTrace::TaggedWarning("ReferenceCounter", "{0} Release all called without Retain", Identifier);
    _count = 0;
    // The raise comes last, because a handler may have destroyed the counter.
    OnAllReleased.Raise(*this);
}

}
