#pragma once

#include "engine/scene/SceneThing.h"
#include "runtime/Value.h"

#include <unordered_map>

/// Leads from the objects and components of a tree to their copies. Anything outside the tree maps to itself.
class CopyMap {
public:
    template <class T> Handle<T> operator()(const Handle<T>& original) const
    {
        SceneThing* copy = original ? Find(dynamic_cast<const Object*>(&*original)) : nullptr;
        return copy ? Handle<T>(dynamic_cast<T*>(copy)) : original;
    }

    template <class T> std::vector<Handle<T>> operator()(std::vector<Handle<T>> originals) const
    {
        for (Handle<T>& handle : originals)
            handle = (*this)(handle);
        return originals;
    }

    /// The same for whatever references a value holds, also in lists, maps and described records.
    Value Remap(const Value& value) const;

    /// Null for what lies outside the tree.
    SceneThing* Find(const Object* original) const
    {
        const auto entry = _copies.find(original);
        return entry == _copies.end() ? nullptr : entry->second;
    }

    void Add(const SceneThing& original, SceneThing& copy) { _copies.emplace(&original, &copy); }

private:
    std::unordered_map<const Object*, SceneThing*> _copies;
};
