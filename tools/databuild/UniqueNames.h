#pragma once

#include <string>
#include <unordered_set>

namespace Korrin::CSVImporters {

/// Tells repeated names apart by "_0", "_1" and so on, with one counter for all names.
class UniqueNames {
public:
    std::string Claim(const std::string& name)
    {
        if (_names.insert(name).second)
            return name;
        return *_names.insert(name + "_" + std::to_string(_repeats++)).first;
    }

private:
    std::unordered_set<std::string> _names;
    int _repeats = 0;
};

}
