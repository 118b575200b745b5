#include "foundation/diagnostics/ObjectDumper.h"

#include "runtime/reflection/ClassInfo.h"
#include "runtime/time/DateTime.h"

namespace {

constexpr auto LineEnd = "\r\n";
constexpr int DeepestLevel = 1;

std::string TextOf(const Value& value)
{
    if (value.IsNone())
        return "null";
    if (value.Is<DateTime>())
        return value.As<DateTime>().ToString("M/d/yyyy");
    return value.GetKind() == Value::Kind::Object ? "{ }" : value.ToString();
}

std::string Dump(const Value& value, const std::string& prefix, int level)
{
    std::string text = std::string(2 * level, ' ') + prefix;
    const Instance instance = value.GetKind() == Value::Kind::Object ? Instance::Of(value) : Instance();
    if (!instance.Class)
        return text + TextOf(value) + LineEnd;

    std::string inner;
    for (const char* gap = ""; const MemberInfo* member : instance.Class->Members()) {
        const Value held = member->Get(instance);
        text += std::exchange(gap, "  ") + member->Name + "=" + TextOf(held) + LineEnd;
        if (level < DeepestLevel && held.GetKind() == Value::Kind::Object)
            inner += Dump(held, member->Name + ": ", level + 1);
    }
    return text + LineEnd + inner;
}

}

std::string VantorExtensions::ObjectDumper::GetObjectValue(const Value& value)
{
    return Dump(value, "", 0);
}
