#pragma once

// TODO: not built yet

#include "runtime/formats/Json.h"

namespace Vessa::WebService {

class BundleUpdateServiceConfiguration {
public:
    static BundleUpdateServiceConfiguration* Instance()
    {
        static BundleUpdateServiceConfiguration instance;
        return &instance;
    }

    std::optional<Json> TryGetValue(const std::string&) const { return {}; }
};

}
