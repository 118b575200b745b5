/*
 * Turns a value into lines of text by recursion. Dump handles three cases: a collection is written
 * element by element, a described object member by member with its nested values after it, and
 * anything else as one line from TextOf. The level limits how deep this goes.
 */
#include "foundation/diagnostics/ObjectDumper.h"

#include "runtime/ObservableList.h"
#include "runtime/reflection/ClassInfo.h"
#include "runtime/time/DateTime.h"

#include <optional>

namespace {

constexpr auto LineEnd = "\r\n";
// Levels 0 and 1 are written and nothing below them, which also ends the recursion when objects
// refer to each other in a circle.
constexpr int DeepestLevel = 1;

/// The elements of a list, a map or an observable list; none for anything else, texts included.
std::optional<std::vector<Value>> ElementsOf(const Value& value)
{
    if (value.GetKind() == Value::Kind::Boxed && value.Type()->Items)
        return value.Type()->Items(value);
    if (value.GetKind() != Value::Kind::Object || !value.Is<Ptr<ObservableListBase>>())
        return std::nullopt;
    const auto list = value.As<Ptr<ObservableListBase>>();
    std::vector<Value> elements;
    for (int index = 0; index < list->Count(); ++index)
        elements.push_back(list->ValueAt(index));
    // An empty observable list gives an empty vector and not nullopt, so it still counts as a
    // collection.
    return elements;
}

std::string TextOf(const Value& value)
{
    if (value.IsNone())
        return "null";
    // The time of day is dropped.
    if (value.Is<DateTime>())
        return value.As<DateTime>().ToString("M/d/yyyy");
    if (ElementsOf(value))
        return "...";
    return value.GetKind() == Value::Kind::Object ? "{ }" : value.ToString();
}

/// A member is written by its type: one that holds an object shows "{ }" even while it holds none.
std::string MemberTextOf(const MemberInfo& member, const Value& held)
{
    const bool holdsObject = member.Type && (member.Type->TypeKind == TypeInfo::Kind::Shared ||
                                             member.Type->TypeKind == TypeInfo::Kind::Handle);
    return held.IsNone() && holdsObject ? "{ }" : TextOf(held);
}

std::string Indent(int level)
{
    return std::string(2 * static_cast<std::size_t>(level), ' ');
}

// Elements keep the level and prefix of their collection, while a nested collection gets a "..."
// line and is opened one level deeper. The list [1, [2, [3]]] gives "1", "...", "  2" and "  ...";
// the 3 is too deep to show.
std::string Dump(const Value& value, const std::string& prefix, int level)
{
    if (const auto elements = ElementsOf(value)) {
        std::string text;
        for (const Value& element : *elements) {
            if (!ElementsOf(element)) {
                text += Dump(element, prefix, level);
                continue;
            }
            text += Indent(level) + prefix + "..." + LineEnd;
            if (level < DeepestLevel)
                text += Dump(element, prefix, level + 1);
        }
        return text;
    }

    std::string text = Indent(level) + prefix;
    const Instance instance = value.GetKind() == Value::Kind::Object ? Instance::Of(value) : Instance();
    if (!instance.Class)
        return text + TextOf(value) + LineEnd;

    // Nested values are gathered apart, so that they follow the complete list of members and do
    // not break it up.
    std::string inner;
    for (const char* gap = ""; const MemberInfo* member : instance.Class->Members()) {
        const Value held = member->Get(instance);
        // The first member follows the prefix directly and later ones start with two spaces, at
        // whichever level: "A=1", then "  B=2".
        text += std::exchange(gap, "  ") + member->Name + "=" + MemberTextOf(*member, held) + LineEnd;
        if (level < DeepestLevel && !held.IsNone() && (held.GetKind() == Value::Kind::Object || ElementsOf(held)))
            inner += Dump(held, member->Name + ": ", level + 1);
    }
    // The last member has already ended its line, so this break leaves an empty line before the
    // nested values.
    return text + LineEnd + inner;
}

}

std::string VantorExtensions::ObjectDumper::GetObjectValue(const Value& value)
{
    return Dump(value, "", 0);
}
