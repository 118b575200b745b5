#pragma once

#include <string>

/// Times its scope into the game controller's profile log. Without `profile` it does nothing.
class VantorAutoProfiler {
public:
    explicit VantorAutoProfiler(const std::string& name, bool profile = false);
    VantorAutoProfiler(const VantorAutoProfiler&) = delete;
    VantorAutoProfiler& operator=(const VantorAutoProfiler&) = delete;
    ~VantorAutoProfiler();

private:
    std::string _samplerName; // empty when not profiling
};
