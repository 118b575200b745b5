#pragma once

#include "runtime/Value.h"

#include <functional>

/// Something that a view model can be asked to do: `Command BuyCommand{this, &ShopViewModel::Buy};`.
/// The method or lambda takes nothing or one parameter, to whose type the argument is converted. The owner is held
/// weakly, and stays alive while the command runs. Copies do the same thing; an empty command does nothing.
class Command {
public:
    Command() = default;

    template <class T, class R, class C>
    Command(T* owner, R (C::*method)()) : _action(IgnoreArgument(Weak(owner, method)))
    {
    }

    template <class T, class R, class C, class P>
    Command(T* owner, R (C::*method)(P)) : _action(ConvertArgument(std::function<void(P)>(Weak(owner, method))))
    {
    }

    template <class T, class F> Command(T* owner, F lambda)
    {
        if constexpr (std::is_invocable_v<F>)
            _action = IgnoreArgument(Weak(owner, std::move(lambda)));
        else
            _action = Weak(owner, ConvertArgument(std::function(std::move(lambda))));
    }

    void Execute(const Value& parameter = {}) const;
    explicit operator bool() const { return _action != nullptr; }

private:
    using Action = std::function<void(const Value&)>;

    static Action IgnoreArgument(std::function<void()> action);

    template <class R, class P> static Action ConvertArgument(std::function<R(P)> action)
    {
        return [action = std::move(action)](const Value& argument) { action(argument.To<std::decay_t<P>>()); };
    }

    Action _action;
};
