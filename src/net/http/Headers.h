#pragma once

#include "runtime/OrderedMap.h"

#include <string_view>

namespace Http {

/// Header fields in the order in which their names first came. Names match in any case; names and values are trimmed.
class Headers {
public:
    void Add(std::string_view name, std::string_view value);
    void Set(std::string_view name, std::string_view value);
    void Remove(std::string_view name);

    /// Empty when the name is absent.
    std::vector<std::string> All(std::string_view name) const;
    std::string First(std::string_view name) const;
    std::string Last(std::string_view name) const;

    CaseBlindMap<std::string> LastValues() const;

    auto begin() const { return _fields.begin(); }
    auto end() const { return _fields.end(); }

private:
    CaseBlindMap<std::vector<std::string>> _fields;
};

}
