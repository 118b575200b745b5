/*
 * Subscribes to component events with listeners that hold only a wire's index, calls the wire's
 * method when the event fires, and on a copy maps the source's wires to the copied objects and
 * subscribes afresh.
 */
#include "engine/templates/EventWires.h"

#include "engine/scene/CopyMap.h"
#include "engine/templates/TemplateEvents.h"
#include "runtime/reflection/Describe.h"

const TemplateEvents::Connector* TemplateEvents::Find(const Component& component, const std::string& name)
{
    if (const ClassInfo* type = ClassInfo::Find(component))
        for (const ClassInfo* ancestor : type->Lineage())
            if (const auto* events = ancestor->FindMark<TemplateEvents>(); events && events->_connectors.contains(name))
                return &events->_connectors.at(name);
    return nullptr;
}

void EventWires::Add(Wire wire)
{
    // The source must have the event, as the result is dereferenced at once.
    const auto& connect = *TemplateEvents::Find(*wire.Source, wire.Event);
    connect(*wire.Source,
            Weak(this, [this, index = _wires.size()](const std::vector<Value>& arguments) { Call(index, arguments); }));
    _wires.push_back(std::move(wire));
}

void EventWires::Call(size_t index, const std::vector<Value>& eventArguments)
{
    // A copy, since the method may add wires and so move the vector's contents.
    const Wire wire = _wires.at(index);
    if (wire.Receiver)
        wire.Method->Call(Instance::Of(*wire.Receiver), wire.Arguments.empty() ? eventArguments : wire.Arguments);
}

void EventWires::OnCopied(const Component& source, const CopyMap& map)
{
    for (Wire wire : static_cast<const EventWires&>(source)._wires) {
        wire.Source = map(wire.Source);
        wire.Receiver = map(wire.Receiver);
        for (Value& argument : wire.Arguments)
            argument = map.Remap(argument);
        // A wire whose receiver maps to nothing is still added; Call then skips it.
        if (wire.Source)
            Add(std::move(wire));
    }
}

DESCRIBE(EventWires)
{
    Base<Component>();
}
