/*
 * Finds what a name means on a target and makes the binding for it. Registered factories come
 * first, then described writable members, then a component's events; the first match ends the
 * search. Default names and factories share one rule for choosing among classes.
 */
#include "kits/binding/TargetBindingRegistry.h"

#include "engine/templates/TemplateEvents.h"
#include "kits/binding/Command.h"
#include "runtime/reflection/ClassInfo.h"

namespace {

/// Runs a command on one of the events that a component's description lists.
class EventTargetBinding final : public TargetBinding {
public:
    EventTargetBinding(Component& source, const TemplateEvents::Connector& connect) : TargetBinding(&source)
    {
        connect(source, Weak(this, &EventTargetBinding::Execute));
    }

    // A value that is not a command replaces the earlier one with an empty command.
    void SetValue(const Value& value) override { _command = value.Is<Command>() ? value.As<Command>() : Command(); }

private:
    void Execute(const std::vector<Value>& arguments) const
    {
        _command.Execute(CommandParameter.IsNone() && !arguments.empty() ? arguments.front() : CommandParameter);
    }

    Command _command;
};

bool Derives(const std::type_info& type, const std::type_info& base)
{
    // A class without a description counts as deriving from nothing.
    const ClassInfo* described = ClassInfo::Find(type);
    return type != base && described && described->IsA(base);
}

}

template <class Payload>
const Payload* TargetBindingRegistry::FindFor(const Object& target, const std::vector<Entry<Payload>>& entries)
{
    const Entry<Payload>* best = nullptr;
    for (const auto& entry : entries) {
        // A match replaces the best so far unless that one derives from it. With entries for a
        // base and a derived class, the derived one wins in either order; between equal or
        // unrelated classes the later entry wins.
        if (entry.Class.Matches(target) && !(best && Derives(*best->Class.Type, *entry.Class.Type)))
            best = &entry;
    }
    return best ? &best->Contents : nullptr;
}

Ptr<TargetBinding> TargetBindingRegistry::Create(const Handle<Object>& target, std::string_view name) const
{
    // The view points into the registry's own string, which outlives this call.
    if (const std::string* defaultName = name.empty() ? FindFor(*target, _defaultNames) : nullptr)
        name = *defaultName;

    if (const auto entries = _factories.find(name); entries != _factories.end()) {
        if (const Factory* create = FindFor(*target, entries->second))
            return (*create)(target);
    }

    const ClassInfo* described = ClassInfo::Find(*target);
    // A read-only member does not end the search: an event of the same name can still match.
    if (const MemberInfo* member = described ? described->FindMember(name) : nullptr; member && member->CanWrite())
        return New<PropertyTargetBinding>(target, *member);
    const auto component = target.As<Component>();
    if (const auto* connect = component ? TemplateEvents::Find(*component, std::string(name)) : nullptr)
        return New<EventTargetBinding>(*component, *connect);
    throw KeyError("{} has nothing to bind named \"{}\"", target->ToString(), name);
}
