#pragma once

#include "kits/binding/BnxValueConverter.h"
#include "kits/binding/SourcePath.h"
#include "kits/binding/TargetBinding.h"

/// One source path tied to one target. A `BindingSet` makes it; its options are chained on before the set is applied.
/// Whatever goes wrong in it is reported as a fault and goes no further.
class Binding : public Object {
public:
    /// Without a target it does nothing. `fixedSource`, when given, stands in for the data context.
    Binding(Ptr<TargetBinding> target, SourcePath path, Ptr<Object> fixedSource, std::string description);

    Binding& WithConversion(const BnxValueConverter& converter, Value parameter = {});
    /// Shown, unconverted, while a link of the path is absent or when the converter fails.
    Binding& WithFallback(Value fallback);
    Binding& CommandParameter(Value parameter);
    Binding& OneWay() { return SetMode(BindingMode::OneWay); }
    Binding& TwoWay() { return SetMode(BindingMode::TwoWay); }
    /// Shows the value once for each data context.
    Binding& OneTime() { return SetMode(BindingMode::OneTime); }
    /// Leaves the target alone until the source notifies.
    Binding& ChangesOnly();

    /// Starts, or starts anew, on a data context, which may be empty.
    void Attach(const Ptr<Object>& dataContext);
    void Dispose();

private:
    Binding& SetMode(BindingMode mode);
    std::optional<Value> ReadSource();
    Value Convert(const std::optional<Value>& value) const;
    void UpdateTarget();
    void UpdateSource(const Value& value);

    Ptr<TargetBinding> _target;
    SourcePath _path;
    Ptr<Object> _source;
    bool _isSourceFixed;
    std::string _description;
    const BnxValueConverter* _converter = nullptr;
    Value _converterParameter;
    Value _fallback;
    BindingMode _mode;
    bool _changesOnly = false;
    bool _isStarted = false;
    std::vector<PathWalk::Listening> _listening;
};
