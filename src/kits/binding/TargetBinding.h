#pragma once

#include "runtime/Value.h"

#include <functional>

class MemberInfo;

enum class BindingMode { TwoWay = 1, OneWay = 2, OneTime = 3 };

/// The widget's side of a binding: it shows values and, when two-way, reports the player's changes. It holds its
/// target weakly. This plain base takes values as they come.
class TargetBinding : public Object {
public:
    explicit TargetBinding(Handle<Object> target) : _target(std::move(target)) {}

    /// Set by the binding before `SubscribeToEvents`.
    std::function<void(const Value&)> Reported;
    /// For command targets: when not none, it replaces the event's own argument.
    Value CommandParameter;

    bool HasTarget() const { return static_cast<bool>(_target); }
    virtual BindingMode DefaultMode() const { return BindingMode::OneWay; }
    /// Called only while the target exists.
    virtual void SetValue(const Value& value) = 0;
    /// Called once for a two-way binding, after its first value.
    virtual void SubscribeToEvents() {}
    virtual void Dispose() {}

protected:
    /// Empty once the target has gone.
    template <class T> Handle<T> Target() const { return _target.As<T>(); }

private:
    Handle<Object> _target;
};

/// Converts each value to the target's type first, and keeps writes and reports from echoing each other.
/// None becomes the type's default; as a truth value, a text is true when it is not empty.
class ConvertingTargetBinding : public TargetBinding {
public:
    ConvertingTargetBinding(Handle<Object> target, const TypeInfo& type)
        : TargetBinding(std::move(target)), _type(&type)
    {
    }

    void SetValue(const Value& value) final;

protected:
    virtual void Write(const Value& converted) = 0;
    void Report(const Value& value);

private:
    const TypeInfo* _type;
    std::optional<Value> _reporting;
    bool _isWriting = false;
};

/// Writes a described member of the target.
class PropertyTargetBinding : public ConvertingTargetBinding {
public:
    PropertyTargetBinding(Handle<Object> target, const MemberInfo& member);

protected:
    void Write(const Value& converted) override;

private:
    const MemberInfo* _member;
};

/// Hands each value to a function. The target is the function's owner.
class FunctionTargetBinding final : public ConvertingTargetBinding {
public:
    FunctionTargetBinding(Handle<Object> target, const TypeInfo& type, std::function<void(const Value&)> write);

private:
    void Write(const Value& converted) override { _write(converted); }

    std::function<void(const Value&)> _write;
};
