/*
 * Maps reflected values to Json trees and back, guided by TypeInfo and ClassInfo. Writing starts
 * at Write, which branches on the value's kind and recurses through WriteMembers and WriteBoxed.
 * Reading starts at ToValue, which branches on the target type and recurses through ReadContainer
 * and Populate. Both directions pass a map's items as one flat list in which keys and values
 * alternate.
 */
#include "runtime/formats/TypedJson.h"

#include "runtime/text/Strings.h"
#include "runtime/time/DateTime.h"

namespace TypedJson {

namespace {

/// Objects that refer to each other in a circle would otherwise overflow the stack.
constexpr int DeepestNesting = 64;

Json Write(const Value& value, int depth);

Json WriteMembers(Instance instance, int depth)
{
    if (!instance.Class)
        throw NotSupportedError("Only a described class can be written as JSON");
    // The outermost object has depth 0, so 65 objects may nest. No visited objects are tracked: a
    // circle is noticed by its depth alone, and a longer chain without a circle throws as well.
    if (depth > DeepestNesting)
        throw StateError("A {} refers back to itself", instance.Class->Name());
    Json table = Json::Table();
    for (const MemberInfo* member : instance.Class->Members())
        table.Set(member->Name, Write(member->Get(instance), depth + 1));
    return table;
}

Json WriteBoxed(const Value& value, int depth)
{
    const TypeInfo& type = *value.Type();
    if (value.Is<Json>())
        return value.As<Json>();
    if (value.Is<DateTime>())
        return value.As<DateTime>().ToIso8601();
    if (type.TypeKind == TypeInfo::Kind::List) {
        Json list = Json::List();
        // The depth isn't raised for lists and maps; it counts described objects, and WriteMembers
        // checks it.
        for (const Value& item : type.Items(value))
            list.Add(Write(item, depth));
        return list;
    }
    if (type.TypeKind == TypeInfo::Kind::Map) {
        Json table = Json::Table();
        const std::vector<Value> items = type.Items(value);
        // The items of {a: 1, b: 2} come as a, 1, b, 2, hence the step of two.
        for (size_t i = 0; i < items.size(); i += 2)
            table.Set(items.at(i).ToString(), Write(items.at(i + 1), depth));
        return table;
    }
    const Instance record = Instance::Of(value);
    // A class description wins over the text form. A type with neither reaches WriteMembers, which
    // throws NotSupportedError.
    return !record.Class && type.BoxToString ? Json(value.ToString()) : WriteMembers(record, depth);
}

Json Write(const Value& value, int depth)
{
    switch (value.GetKind()) {
    case Value::Kind::None: return {};
    case Value::Kind::Bool: return value.To<bool>();
    case Value::Kind::Int:
    case Value::Kind::Long:
    case Value::Kind::Enum: return value.To<int64_t>();
    // Passed on as a float, so that Json's float constructor keeps the short digits.
    case Value::Kind::Float: return value.To<float>();
    case Value::Kind::Double: return value.To<double>();
    case Value::Kind::Text: return value.ToString();
    case Value::Kind::Object: return WriteMembers(Instance::Of(value), depth);
    case Value::Kind::Boxed: return WriteBoxed(value, depth);
    }
    return {};
}

/// A list or table stays a boxed Json.
Value Untyped(const Json& json)
{
    if (json.IsBoolean())
        return json.AsBool();
    if (json.IsNumber())
        return json.IsInteger() ? Value(json.AsLong()) : Value(json.AsDouble());
    return json.IsNull() || json.IsText() ? Value(json.AsText()) : Value::From(json);
}

Value ReadContainer(const Json& json, const TypeInfo& type)
{
    std::vector<Value> items;
    if (type.TypeKind == TypeInfo::Kind::List) {
        // Items() throws CastError when the JSON is no list, as Members() does below when it is no
        // table.
        for (const Json& item : json.Items())
            items.push_back(ToValue(item, *type.Element));
    } else {
        for (const auto& [key, item] : json.Members()) {
            // FromItems gets the same alternating layout that WriteBoxed reads, so a key must be
            // directly followed by its value.
            items.emplace_back(key);
            items.push_back(ToValue(item, *type.Element));
        }
    }
    return type.FromItems(items);
}

Value Populated(Value fresh, const Json& table)
{
    // The instance refers to the object that fresh holds, so filling it changes the value returned
    // below.
    Populate(Instance::Of(std::as_const(fresh)), table);
    return fresh;
}

const MemberInfo* MemberFor(const ClassInfo& owner, std::string_view key)
{
    if (const MemberInfo* exact = owner.FindMember(key))
        return exact;
    // Runs only after the exact search failed. If several names differ only in case, the first one
    // described is taken.
    for (const MemberInfo* member : owner.Members()) {
        if (Strings::EqualsIgnoreCase(member->Name, key))
            return member;
    }
    return nullptr;
}

}

Json FromValue(const Value& value)
{
    return Write(value, 0);
}

Json FromMembers(Instance instance)
{
    return WriteMembers(instance, 0);
}

Value ToValue(const Json& json, const TypeInfo& type)
{
    // Must come before the null check: a target of type Json receives JSON null as a Json, while
    // other types get an empty Value.
    if (*type.Id == typeid(Json))
        return Value::From(json);
    if (json.IsNull())
        return {};
    switch (type.TypeKind) {
    case TypeInfo::Kind::Optional: return ToValue(json, *type.Element);
    case TypeInfo::Kind::List:
    case TypeInfo::Kind::Map: return ReadContainer(json, type);
    case TypeInfo::Kind::Shared: return Populated(ClassInfo::Get(*type.Target).Create(), json);
    case TypeInfo::Kind::Other:
        // A table fills a default value member by member; other JSON for such a type is converted
        // as a plain value below.
        if (json.IsTable())
            return Populated(type.Convert({}), json);
        [[fallthrough]];
    default: return Untyped(json).ConvertTo(type);
    }
}

void Populate(Instance instance, const Json& table)
{
    if (!instance.Class)
        throw CastError("Only a described class can be read from a JSON table");
    for (const auto& [key, value] : table.Members()) {
        // Unknown and read-only members are skipped before their value is converted, so their
        // content can't throw. If a later conversion throws, the members set so far keep their new
        // values.
        if (const MemberInfo* member = MemberFor(*instance.Class, key); member && member->CanWrite())
            member->Set(instance, ToValue(value, *member->Type));
    }
}

}
