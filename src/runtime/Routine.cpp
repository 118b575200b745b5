/*
 * Drives a coroutine through a shared pointer to its promise. Copies of a `Routine` share that
 * promise, and with it the current yield, the error and the done flag.
 */
#include "runtime/Routine.h"

#include <utility>

using Coroutine = std::coroutine_handle<Routine::promise_type>;

Routine Routine::promise_type::get_return_object()
{
    Routine routine;
    // The promise lies inside the coroutine frame, so the deleter destroys the frame instead of
    // deleting the promise.
    routine._promise = {this, [](promise_type* promise) { Coroutine::from_promise(*promise).destroy(); }};
    return routine;
}

bool Routine::Step() const
{
    if (IsDone())
        return false;
    // The step may drop the last other reference to its routine, this very object included.
    auto promise = _promise;
    if (promise->_isRunning)
        throw StateError("A routine cannot step itself");
    auto owner = promise->_owner.lock();
    promise->_current = Nothing{};
    // The coroutine is not resumed once its owner has gone, since its `this` would dangle.
    // Otherwise the local `owner` keeps the object alive through the step.
    if (promise->_hasOwner && !owner) {
        promise->_isDone = true;
        return false;
    }

    auto coroutine = Coroutine::from_promise(*promise);
    promise->_isRunning = true;
    coroutine.resume();
    promise->_isRunning = false;
    promise->_isDone = coroutine.done();
    // A finished routine lets go of the owner even while copies of it remain.
    if (promise->_isDone)
        promise->_keptOwner.reset();
    // The exchange clears the error, so it is thrown once and later steps just return false.
    if (promise->_error)
        std::rethrow_exception(std::exchange(promise->_error, nullptr));
    return !promise->_isDone;
}

const Yield& Routine::Current() const
{
    static const Yield nothing;
    return _promise ? _promise->_current : nothing;
}

bool Routine::IsDone() const
{
    return !_promise || _promise->_isDone;
}

void Routine::RunToEnd() const
{
    // The copy holds the coroutine, because this object may itself sit in a yield that is replaced
    // meanwhile.
    Routine self = *this;
    while (self.Step())
        if (const auto* nested = std::get_if<Routine>(&self.Current()))
            nested->RunToEnd();
}

const Routine& Routine::KeepOwner() const
{
    if (!IsDone())
        _promise->_keptOwner = _promise->_owner.lock();
    return *this;
}
