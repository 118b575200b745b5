/*
 * Turns one-line text commands into reads, writes and calls on the components beside this one,
 * using their described class information. RunCommand carries out the commands that finish at
 * once, while RoutineOf hands out a coroutine for `until`, which polls a field across frames. Both
 * reach the components through Find, which resolves the name anew on each use, so no member is
 * remembered between commands or frames.
 */
#include "devtools/testers/InspectorScript.h"

#include "runtime/Log.h"
#include "runtime/reflection/ClassInfo.h"
#include "runtime/reflection/Describe.h"
#include "runtime/time/Clock.h"

namespace {
// Splits at the first equals sign, so the value may hold more of them: "A=b=c" gives "A" and
// "b=c". An empty value is accepted; text without any equals sign throws.
std::pair<std::string, std::string> Assignment(std::string_view text)
{
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        throw ArgumentError("\"{}\" is no NAME=VALUE", text);
    return {std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}
}

InspectorScript::Place InspectorScript::Find(const std::string& name) const
{
    // The last dot divides owner from field, so the owner may contain dots itself: "A.B.Count"
    // gives "A.B" and "Count". Without a dot the owner is Target.
    const size_t dot = name.rfind('.');
    const std::string owner = dot == std::string::npos ? Target : name.substr(0, dot);
    const std::string field = dot == std::string::npos ? name : name.substr(dot + 1);
    for (const Handle<Component>& component : GetComponents<Component>()) {
        Component& candidate = *component;
        // typeid on a reference yields the object's actual class, not Component, so the
        // description found is that of the derived type.
        const ClassInfo* info = ClassInfo::Find(typeid(candidate));
        // The first component whose short or full name matches settles the search: an unknown
        // field throws below instead of trying a second component of the same class.
        if (!info || (info->Name() != owner && info->FullName() != owner))
            continue;
        if (const MemberInfo* member = info->FindMember(field))
            return {component.Get(), member};
        // A described method comes back as a place without a member, by which Read and Write tell
        // a command from a field.
        if (info->FindMethod(field))
            return {component.Get(), nullptr};
        throw ArgumentError("{} has no field {}", owner, field);
    }
    throw ArgumentError("No component {} beside the script", owner);
}

std::string InspectorScript::Read(const std::string& name) const
{
    const Place place = Find(name);
    if (!place.Member)
        throw ArgumentError("{} is a command, not a field", name);
    const Value value = place.Member->Get(Instance::Of(*place.Owner));
    // Lists read as their items joined by commas, so `expect` and `until` compare against text
    // such as "a,b".
    if (value.Is<std::vector<std::string>>()) {
        std::string joined;
        for (const std::string& item : value.As<std::vector<std::string>>())
            joined += (joined.empty() ? "" : ",") + item;
        return joined;
    }
    return value.ToString();
}

void InspectorScript::Write(const std::string& name, const std::string& value) const
{
    const Place place = Find(name);
    if (!place.Member || !place.Member->CanWrite())
        throw ArgumentError("{} cannot be written", name);
    // Just the exact words "True" and "False" become bools; other text, "true" included, is passed
    // on as a string.
    place.Member->Set(Instance::Of(*place.Owner),
                      value == "True" || value == "False" ? Value(value == "True") : Value(value));
}

void InspectorScript::Call(const std::string& name) const
{
    const Place place = Find(name);
    const size_t dot = name.rfind('.');
    Component& owner = *place.Owner;
    const ClassInfo* info = ClassInfo::Find(typeid(owner));
    info->FindMethod(dot == std::string::npos ? name : name.substr(dot + 1))->Call(Instance::Of(*place.Owner));
}

std::optional<Routine> InspectorScript::RoutineOf(const std::string& command)
{
    if (command.starts_with("until ")) {
        std::string rest = command.substr(6);
        float seconds = 30;
        // The last space sets off the seconds when it comes after the equals sign. "Text=two words
        // 5" waits 5 s for "two words", so a value with a space in it needs the seconds written
        // out.
        if (const size_t space = rest.rfind(' '); space != std::string::npos && rest.find('=') < space) {
            seconds = std::stof(rest.substr(space + 1));
            rest.resize(space);
        }
        auto [name, value] = Assignment(rest);
        // The routine runs on over later frames, so it gets a handle it can test instead of a bare
        // pointer.
        return Until(Handle<InspectorScript>(this), std::move(name), std::move(value), seconds);
    }
    return std::nullopt;
}

bool InspectorScript::RunCommand(const std::string& command)
{
    // Declined before the fallback below, which would take it for the name of a field to set.
    if (command == "ReportFindings")
        return false;
    Boundary(command, [&] {
        if (command.starts_with("set ")) {
            const auto [name, value] = Assignment(command.substr(4));
            Write(name, value);
        } else if (command.starts_with("expect ")) {
            const auto [name, value] = Assignment(command.substr(7));
            const std::string read = Read(name);
            Found(read == value ? fmt::format("{} reads \"{}\"", name, value)
                                : fmt::format("{} reads \"{}\", not \"{}\"", name, read, value),
                  read != value);
        } else if (command.starts_with("print ")) {
            Found(fmt::format("{} reads \"{}\"", command.substr(6), Read(command.substr(6))));
        } else if (command.starts_with("call ")) {
            Call(command.substr(5));
        } else {
            // Must stay the last branch, as text that matches no prefix is taken for a field name.
            Write(command, "True");
        }
    });
    return true;
}

Routine InspectorScript::Until(Handle<InspectorScript> self, std::string name, std::string value, float seconds)
{
    const DateTime deadline = Clock::Now() + TimeSpan::FromSeconds(seconds);
    // The field is compared before the deadline is looked at, so one that already matches ends the
    // wait without a yield. The handle is tested again after each yield.
    while (self && self->Read(name) != value) {
        if (Clock::Now() > deadline) {
            self->Found(
                fmt::format("{} still reads \"{}\" after {} s, not \"{}\"", name, self->Read(name), seconds, value),
                true);
            co_return;
        }
        co_yield Nothing{};
    }
    // The loop also ends when the component has gone, and then there is nothing to report to.
    if (self)
        self->Found(fmt::format("{} came to read \"{}\"", name, value));
}

DESCRIBE(InspectorScript)
{
    Base<DevTester>();
    FIELDS(Target);
}
