#pragma once

// TODO: not built yet

#include "runtime/Ptr.h"

#include <vector>

class ResourcesManager {
public:
    static Ptr<ResourcesManager> Instance() { return New<ResourcesManager>(); }

    /// Fetches each name from its base address, or from the usual place where that is empty.
    void Load(const std::vector<std::string>&, const std::vector<std::string>&, std::function<void(bool)> done)
    {
        done(false);
    }
};
