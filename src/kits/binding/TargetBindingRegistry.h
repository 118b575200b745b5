#pragma once

#include "kits/binding/TargetBinding.h"

#include <map>

/// What can be bound on which class, by name, and which name is meant when a binding gives none. An entry serves
/// derived classes too, and the most derived entry wins. A name without an entry is looked for among the target's
/// described, writable members and events. The set-up registers one with the service container.
class TargetBindingRegistry {
public:
    /// `create` takes a `Handle<T>` and makes the target binding.
    template <class T, class F> void Add(std::string name, F create)
    {
        _factories[std::move(name)].push_back(
            {ClassOf<T>(),
             [create](const Handle<Object>& target) -> Ptr<TargetBinding> { return create(target.As<T>()); }});
    }

    /// A one-way target: `write` takes a `T&` and a `V`.
    template <class T, class V, class F> void AddSetter(std::string name, F write)
    {
        Add<T>(std::move(name), [write](const Handle<T>& target) {
            auto typed = [write, target](const Value& value) { std::invoke(write, *target, value.To<V>()); };
            return New<FunctionTargetBinding>(target.template As<Object>(), TypeOf<V>(), std::move(typed));
        });
    }

    template <class T> void SetDefaultName(std::string name)
    {
        _defaultNames.push_back({ClassOf<T>(), std::move(name)});
    }

    /// Throws `KeyError` when the target has nothing of that name.
    Ptr<TargetBinding> Create(const Handle<Object>& target, std::string_view name) const;

private:
    struct TargetClass {
        const std::type_info* Type;
        bool (*Matches)(const Object&);
    };
    template <class Payload> struct Entry {
        TargetClass Class;
        Payload Contents;
    };
    using Factory = std::function<Ptr<TargetBinding>(const Handle<Object>&)>;

    template <class T> static TargetClass ClassOf()
    {
        return {&typeid(T), [](const Object& target) { return dynamic_cast<const T*>(&target) != nullptr; }};
    }
    template <class Payload>
    static const Payload* FindFor(const Object& target, const std::vector<Entry<Payload>>& entries);

    std::map<std::string, std::vector<Entry<Factory>>, std::less<>> _factories;
    std::vector<Entry<std::string>> _defaultNames;
};
