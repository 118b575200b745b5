#pragma once

#include "runtime/Ptr.h"
#include "runtime/Signal.h"

#include <coroutine>
#include <functional>

class WebRequest;

namespace Vessa {

/// Lets a coroutine `co_await` a web request that has been sent: it resumes, on the main thread, in the frame in which
/// the request ends. Read the outcome from the request itself.
class VantorWebRequestAwaiter {
public:
    explicit VantorWebRequestAwaiter(Ptr<WebRequest> operation);

    bool IsCompleted() const;
    /// Runs once, when the request ends; at once when it has ended already.
    void OnCompleted(std::function<void()> continuation);
    void GetResult() const {}

    bool await_ready() const { return IsCompleted(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        OnCompleted([handle] { handle.resume(); });
    }
    void await_resume() const { GetResult(); }

private:
    struct Waiting {
        std::function<void()> Continuation;
    };

    Ptr<WebRequest> _operation;
    std::shared_ptr<Waiting> _waiting = std::make_shared<Waiting>();
    Subscription _completed;
};

}

namespace VantorExtensions::ExtensionMethods {

inline Vessa::VantorWebRequestAwaiter GetAwaiter(Ptr<WebRequest> operation)
{
    return Vessa::VantorWebRequestAwaiter(std::move(operation));
}

}
