#pragma once

#include "runtime/Ptr.h"

#include <coroutine>
#include <string_view>
#include <variant>

/// Yielding nothing. On a component it waits a frame; on the dispatcher it only gives others a turn.
struct Nothing {};

struct EndOfFrame {};

/// A wait in scaled time.
struct WaitSeconds {
    float Seconds = 0;
};

/// The dispatcher's own timed wait.
struct ContinueAfterSeconds {
    float Seconds = 0;
};

/// Work under way (a load, a web request) that a routine can yield; its driver polls it until it is done.
class Operation {
public:
    virtual ~Operation() = default;
    virtual bool IsDone() = 0;
};

class Routine;

/// What a step of a routine yields; a float is progress. The driver gives it its meaning.
using Yield = std::variant<Nothing, float, EndOfFrame, WaitSeconds, ContinueAfterSeconds, Ptr<Operation>, Routine>;

/// A coroutine that a driver steps: `co_yield Nothing{};`, `co_yield WaitSeconds{2};`, `co_yield Load(path);`.
///
/// Nothing runs before the first step. Copies share the one coroutine, and dropping the last runs the
/// destructors of its locals. Write it as a function with parameters by value, never as a capturing lambda.
/// A routine that is a method of an `Object` keeps it alive during each step and ends quietly once it has gone.
class Routine {
public:
    struct promise_type;

    Routine() = default;
    Routine(std::nullptr_t) {}

    /// Runs to the next yield and tells whether there is more. An error comes out of here and ends the routine.
    bool Step() const;

    /// What the last step yielded.
    const Yield& Current() const;

    bool IsDone() const;

    /// Steps to the end, ignoring waits and running nested routines.
    void RunToEnd() const;

    /// Keeps the object whose method this is alive for as long as the routine lasts.
    const Routine& KeepOwner() const;

    explicit operator bool() const { return _promise != nullptr; }
    bool operator==(const Routine&) const = default;

private:
    std::shared_ptr<promise_type> _promise;
};

struct Routine::promise_type {
    promise_type() = default;

    template <class T, class... Args>
        requires std::is_base_of_v<Object, T>
    explicit promise_type(T& owner, Args&...) : _owner(owner.WeakSelf()), _hasOwner(!_owner.expired())
    {
    }

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { _error = std::current_exception(); }

    std::suspend_always yield_value(Yield yielded)
    {
        _current = std::move(yielded);
        return {};
    }

private:
    friend class Routine;

    Yield _current;
    std::exception_ptr _error;
    std::weak_ptr<Object> _owner;
    std::shared_ptr<Object> _keptOwner;
    bool _hasOwner = false;
    bool _isRunning = false;
    bool _isDone = false;
};

template <class First, class... Rest> struct std::coroutine_traits<Routine, First, Rest...> {
    static_assert(((!std::is_reference_v<Rest> && !std::is_same_v<Rest, std::string_view>) && ...),
                  "A routine outlives its call: take its parameters by value");
    using promise_type = Routine::promise_type;
};
