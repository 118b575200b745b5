#pragma once

#include <functional>
#include <type_traits>

/// Steps over a Ptr, Handle or optional that pass an absent value on instead of failing.
namespace VantorExtensions::MaybeMonad {

template <class Maybe, class Evaluate> auto With(const Maybe& maybe, Evaluate evaluate)
{
    using Result = std::remove_cvref_t<std::invoke_result_t<Evaluate&, const Maybe&>>;
    return maybe ? Result(std::invoke(evaluate, maybe)) : Result{};
}

template <class Maybe, class Get> auto IfNotNull(const Maybe& maybe, Get get)
{
    return With(maybe, get);
}

/// `failure` is a value, or a function that is called only when it is needed.
template <class Maybe, class Evaluate, class Failure>
auto Return(const Maybe& maybe, Evaluate evaluate, Failure failure)
{
    if constexpr (std::is_invocable_v<Failure&>)
        return maybe ? std::invoke(evaluate, maybe) : failure();
    else
        return maybe ? std::invoke(evaluate, maybe) : failure;
}

template <class Maybe, class Test> Maybe If(const Maybe& maybe, Test test)
{
    return maybe && std::invoke(test, maybe) ? maybe : Maybe{};
}

template <class Maybe, class Test> Maybe Unless(const Maybe& maybe, Test test)
{
    return If(maybe, std::not_fn(test));
}

template <class Maybe, class Action> Maybe Do(const Maybe& maybe, Action action)
{
    if (maybe)
        std::invoke(action, maybe);
    return maybe;
}

}
