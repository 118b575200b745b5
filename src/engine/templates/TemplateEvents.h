#pragma once

#include "engine/scene/Component.h"
#include "runtime/Signal.h"

#include <map>

/// A mark for DESCRIBE: the signals of a component that templates may wire to methods.
///     Mark(TemplateEvents().Add("Clicked", &Type::Clicked));
class TemplateEvents {
public:
    using Listener = std::function<void(const std::vector<Value>&)>;
    using Connector = std::function<void(Component&, Listener)>;

    template <class T, class... Args> TemplateEvents& Add(std::string name, Signal<Args...> T::* signal)
    {
        _connectors[std::move(name)] = [signal](Component& source, Listener listener) {
            (dynamic_cast<T&>(source).*signal).Add([listener](Args... args) { listener({Value::From(args)...}); });
        };
        return *this;
    }

    /// Among the events of the component's class and its ancestors; null when there is none.
    static const Connector* Find(const Component& component, const std::string& name);

private:
    std::map<std::string, Connector> _connectors;
};
