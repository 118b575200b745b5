#pragma once

#include "engine/math/Vector3.h"
#include "runtime/Value.h"

#include <map>

namespace Ai {

/// A mind's named values: positions, scene objects, texts, numbers. They are also the variables that its tasks share.
class WorkingMemory {
public:
    template <class T> void Set(const std::string& name, const T& value) { _values[name] = Value::From(value); }
    /// The default `T` when there is no such value.
    template <class T> T Get(std::string_view name) const { return Find(name).To<T>(); }

    Value Find(std::string_view name) const;
    bool Has(std::string_view name) const { return !Find(name).IsNone(); }
    /// A position, or that of an object or component that still exists.
    std::optional<Vector3> FindPosition(std::string_view name) const;
    void Remove(const std::string& name) { _values.erase(name); }
    void Clear() { _values.clear(); }

private:
    std::map<std::string, Value, std::less<>> _values;
};

}
