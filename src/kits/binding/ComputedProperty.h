#pragma once

#include "runtime/Property.h"

/// A property that can be bound to and whose value comes from a method:
/// `ComputedProperty<int> Total{this, "Total", &CartViewModel::SumPrices};`.
/// Bindings read it again on `Notify()`. A setter, where there is one, announces whatever it changes itself.
template <class T> class ComputedProperty : public PropertyBase {
public:
    using ValueType = T;

    /// The getter and the setter are methods of the owner, or lambdas.
    template <class O, class Getter>
    ComputedProperty(O* owner, const char* name, Getter get)
        : PropertyBase(owner, name), _get([owner, get] { return Detail::CallOn(owner, get); })
    {
    }

    template <class O, class Getter, class Setter>
    ComputedProperty(O* owner, const char* name, Getter get, Setter set) : ComputedProperty(owner, name, get)
    {
        _set = [owner, set](const T& value) { Detail::CallOn(owner, set, value); };
    }

    T Get() const { return _get(); }
    operator T() const { return Get(); }
    T operator->() const { return Get(); }

    ComputedProperty& operator=(const T& value)
    {
        if (!_set)
            throw StateError("{} cannot be written", Name());
        _set(value);
        return *this;
    }

private:
    std::function<T()> _get;
    std::function<void(const T&)> _set;
};
