/*
 * Guards a binding against echoes between its two directions. A value from the source enters
 * `SetValue`, is converted and goes to `Write`; a change in the widget leaves through `Report`.
 * Each direction leaves a mark while it runs, and the other looks at it first.
 */
#include "kits/binding/TargetBinding.h"

#include "runtime/ScopeExit.h"
#include "runtime/reflection/ClassInfo.h"

namespace {

Value ConvertForTarget(const Value& value, const TypeInfo& type)
{
    if (type.TypeKind == TypeInfo::Kind::Bool && value.GetKind() == Value::Kind::Text)
        return !value.ToString().empty();
    if (type.TypeKind == TypeInfo::Kind::Bool && value.GetKind() == Value::Kind::Object)
        return true;
    return value.ConvertTo(type);
}

}

void ConvertingTargetBinding::SetValue(const Value& value)
{
    const Value converted = ConvertForTarget(value, *_type);
    // While a report runs, the same value coming back is dropped, but a different one, such as a
    // corrected entry, is still written.
    if (_reporting && *_reporting == converted)
        return;
    // Restores the earlier flag rather than false, so a nested write does not unblock reports for
    // the outer one.
    const ScopeExit restore([this, wasWriting = std::exchange(_isWriting, true)] { _isWriting = wasWriting; });
    Write(converted);
}

void ConvertingTargetBinding::Report(const Value& value)
{
    if (_isWriting || _reporting || !Reported)
        return;
    _reporting = value;
    const ScopeExit restore([this] { _reporting.reset(); });
    Reported(value);
}

PropertyTargetBinding::PropertyTargetBinding(Handle<Object> target, const MemberInfo& member)
    : ConvertingTargetBinding(std::move(target), *member.Type), _member(&member)
{
}

void PropertyTargetBinding::Write(const Value& converted)
{
    _member->Set(Instance::Of(*Target<Object>()), converted);
}

FunctionTargetBinding::FunctionTargetBinding(Handle<Object> target, const TypeInfo& type,
                                             std::function<void(const Value&)> write)
    : ConvertingTargetBinding(std::move(target), type), _write(std::move(write))
{
}
