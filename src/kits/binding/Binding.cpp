/*
 * Carries a value from a source path through an optional converter to a target, and back in
 * two-way mode. Attach sets the source and does the first read; unless the mode is `OneTime`, that
 * read also gives the path walk UpdateTarget as its change callback, so a notice leads to a fresh
 * read.
 */
#include "kits/binding/Binding.h"

#include "runtime/Log.h"

Binding::Binding(Ptr<TargetBinding> target, SourcePath path, Ptr<Object> fixedSource, std::string description)
    : _target(std::move(target)), _path(std::move(path)), _source(std::move(fixedSource)),
      _isSourceFixed(_source != nullptr), _description(std::move(description)),
      _mode(_target ? _target->DefaultMode() : BindingMode::OneWay)
{
}

Binding& Binding::WithConversion(const BnxValueConverter& converter, Value parameter)
{
    _converter = &converter;
    _converterParameter = std::move(parameter);
    return *this;
}

Binding& Binding::WithFallback(Value fallback)
{
    _fallback = std::move(fallback);
    return *this;
}

Binding& Binding::CommandParameter(Value parameter)
{
    if (_target)
        _target->CommandParameter = std::move(parameter);
    return *this;
}

Binding& Binding::ChangesOnly()
{
    _changesOnly = true;
    return *this;
}

Binding& Binding::SetMode(BindingMode mode)
{
    _mode = mode;
    return *this;
}

void Binding::Attach(const Ptr<Object>& dataContext)
{
    const bool isFirst = !std::exchange(_isStarted, true);
    // A fixed source does not depend on the data context, so only the first call has work to do.
    if (!_target || (_isSourceFixed && !isFirst))
        return;
    if (!_isSourceFixed)
        _source = dataContext;

    // The value is dropped, but the walk is still needed to listen for changes.
    if (_changesOnly)
        Boundary(_description, [this] { ReadSource(); });
    else
        UpdateTarget();

    // The target is checked again because the read above may have led to Dispose. Later attaches
    // keep the target, so its events are subscribed to only once.
    if (isFirst && _mode == BindingMode::TwoWay && _target && _target->HasTarget()) {
        _target->Reported = Weak(this, &Binding::UpdateSource);
        _target->SubscribeToEvents();
    }
}

void Binding::Dispose()
{
    _listening.clear();
    _source = nullptr;
    // Cleared before the call, so a second Dispose finds nothing to do.
    if (const auto target = std::exchange(_target, nullptr))
        target->Dispose();
}

std::optional<Value> Binding::ReadSource()
{
    std::function<void()> onChange;
    if (_mode != BindingMode::OneTime)
        onChange = Weak(this, &Binding::UpdateTarget);
    PathWalk walk(_listening, std::move(onChange));
    if (const auto source = _source)
        _path(*source, walk);
    return std::move(walk.Result);
}

Value Binding::Convert(const std::optional<Value>& value) const
{
    if (!value)
        return _fallback;
    if (!_converter)
        return *value;
    Value converted = _fallback;
    Boundary(_description, [&] { converted = _converter->Convert(*value, _converterParameter); });
    return converted;
}

void Binding::UpdateTarget()
{
    // The copy keeps the target alive if reading the source disposes the binding; `_target` is
    // then null and no value is set.
    const auto target = _target;
    if (!target || !target->HasTarget())
        return;
    Boundary(_description, [&] {
        const Value value = Convert(ReadSource());
        if (_target && target->HasTarget())
            target->SetValue(value);
    });
}

void Binding::UpdateSource(const Value& value)
{
    const auto source = _source;
    if (!source)
        return;
    Boundary(_description, [&] {
        const Value converted = _converter ? _converter->ConvertBack(value, _converterParameter) : value;
        // Made from a value and without listeners, this walk writes where ReadSource reads.
        PathWalk walk(converted);
        _path(*source, walk);
    });
}
