#pragma once

#include "engine/scene/Component.h"

class MethodInfo;

/// Remembers how a template wired the events of this object, so that copies are wired alike.
class EventWires : public Component {
public:
    struct Wire {
        Handle<Component> Source;
        std::string Event;
        Handle<SceneThing> Receiver;
        const MethodInfo* Method;
        /// Without any, the method gets those of the event.
        std::vector<Value> Arguments;
    };

    void Add(Wire wire);

private:
    void OnCopied(const Component& source, const CopyMap& map) override;
    void Release() override { _wires.clear(); }
    void Call(size_t index, const std::vector<Value>& eventArguments);

    std::vector<Wire> _wires;
};
