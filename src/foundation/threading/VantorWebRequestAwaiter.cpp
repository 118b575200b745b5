/*
 * Subscribes to the request's end and hands the continuation across through a shared slot.
 */
#include "foundation/threading/VantorWebRequestAwaiter.h"

#include "engine/web/WebRequest.h"

namespace Vessa {

VantorWebRequestAwaiter::VantorWebRequestAwaiter(Ptr<WebRequest> operation) : _operation(std::move(operation))
{
    // The handler captures the shared slot, not `this`, and empties it before the call, so a
    // continuation runs at most once.
    _completed = _operation->Completed.Subscribe([waiting = _waiting](WebRequest&) {
        if (auto continuation = std::exchange(waiting->Continuation, nullptr))
            continuation();
    });
}

bool VantorWebRequestAwaiter::IsCompleted() const
{
    return _operation->IsDone();
}

void VantorWebRequestAwaiter::OnCompleted(std::function<void()> continuation)
{
    if (IsCompleted())
        continuation();
    else
        _waiting->Continuation = std::move(continuation);
}

}
