#pragma once

// TODO: not built yet

#include <string>
#include <vector>

class NewBundleUpdateService {
public:
    static std::vector<std::string> GetOutdatedBundleZipName(const std::string&, const std::string&) { return {}; }
};
