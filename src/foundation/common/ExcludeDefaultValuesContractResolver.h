#pragma once

#include "runtime/formats/TypedJson.h"

namespace ExcludeDefaultValuesContractResolver {

/// A described object as JSON, without the members that are as in a new one.
template <class T> Json ToTree(const T& object)
{
    Json table = TypedJson::ToTree(object);
    const Json defaults = TypedJson::ToTree(*New<T>());
    for (const auto& [name, value] : defaults.Members()) {
        if (table[name] == value)
            table.Remove(name);
    }
    return table;
}

}
