#pragma once

#include "runtime/Signal.h"
#include "runtime/Value.h"

class Observable;

struct PropertyChange {
    Observable* Sender = nullptr;
    std::string_view Name;
    /// Given only by those who raise a notice by hand.
    Value OldValue;
    Value NewValue;
};

/// Mixed into an `Object` that announces changes of its properties. On the main thread a notice is delivered
/// inside the call, in subscription order; from any other it is queued for the main thread, in order.
class Observable {
public:
    virtual ~Observable() = default;

    Signal<const PropertyChange&> PropertyChanged;

    /// Any name can be raised, also that of a computed property.
    void RaisePropertyChanged(std::string_view name, Value oldValue = {}, Value newValue = {});

    /// Calls `handler` after each notice of that name, and not on subscribing.
    Subscription Watch(std::string name, std::function<void()> handler);
};

/// What a property is apart from its value: its owner and name, and the notice.
class PropertyBase {
public:
    PropertyBase(const PropertyBase&) = delete;

    Observable& Owner() const { return *_owner; }
    const char* Name() const { return _name; }

    void Notify() const { _owner->RaisePropertyChanged(_name); }
    Subscription Watch(std::function<void()> handler) const { return _owner->Watch(_name, std::move(handler)); }

protected:
    PropertyBase(Observable* owner, const char* name) : _owner(owner), _name(name) {}
    ~PropertyBase() = default;

private:
    Observable* _owner;
    const char* _name;
};

/// A field that can be bound to: `Property<int> Coins{this, "Coins"};`. It reads like a `T` (`Get()` where a
/// template cannot see that) and notifies on every assignment, equal or not.
template <class T> class Property : public PropertyBase {
public:
    using ValueType = T;

    Property(Observable* owner, const char* name) : PropertyBase(owner, name), _value() {}
    Property(Observable* owner, const char* name, T initial) : PropertyBase(owner, name), _value(std::move(initial)) {}

    const T& Get() const { return _value; }
    operator const T&() const { return _value; }

    /// Reaches the target of a pointer or handle, and the members of anything else.
    decltype(auto) operator->() const
    {
        if constexpr (requires { _value.operator->(); })
            return (_value);
        else
            return &_value;
    }

    void Set(T value)
    {
        SetSilently(std::move(value));
        Notify();
    }

    /// Stores and notifies only when the value differs, and tells whether it did.
    bool SetIfChanged(T value)
    {
        if (_value == value)
            return false;
        Set(std::move(value));
        return true;
    }

    void SetSilently(T value) { _value = std::move(value); }

    Property& operator=(T value)
    {
        Set(std::move(value));
        return *this;
    }
    Property& operator=(const Property& other) { return *this = other._value; }
    Property& operator+=(const T& amount) { return *this = _value + amount; }
    Property& operator-=(const T& amount) { return *this = _value - amount; }

    friend bool operator==(const Property& property, const T& value)
        requires std::is_class_v<T>
    {
        return property._value == value;
    }

private:
    T _value;
};

/// A property whose assignment notifies only when the value changes, as the columns of rows do.
template <class T> class DistinctProperty : public Property<T> {
public:
    using Property<T>::Property;

    DistinctProperty& operator=(T value)
    {
        this->SetIfChanged(std::move(value));
        return *this;
    }
    DistinctProperty& operator=(const DistinctProperty& other) { return *this = other.Get(); }
    DistinctProperty& operator+=(const T& amount) { return *this = this->Get() + amount; }
    DistinctProperty& operator-=(const T& amount) { return *this = this->Get() - amount; }
};

template <class P>
concept AnyProperty = std::is_base_of_v<PropertyBase, P> && requires { typename P::ValueType; };

template <AnyProperty P> struct fmt::formatter<P> : fmt::formatter<typename P::ValueType> {
    auto format(const P& property, format_context& context) const
    {
        return formatter<typename P::ValueType>::format(property.Get(), context);
    }
};
