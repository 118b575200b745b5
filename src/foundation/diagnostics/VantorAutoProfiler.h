#pragma once

#include <functional>
#include <string>

/// Times its scope into the profile log. Without `profile`, or before the game has set the sampler, it does nothing.
class VantorAutoProfiler {
public:
    /// Starts and ends a named sample; the game sets them at start.
    struct Sampler {
        std::function<void(const std::string&)> Start;
        std::function<void(const std::string&)> End;
    };
    static void SetSampler(Sampler sampler);

    explicit VantorAutoProfiler(const std::string& name, bool profile = false);
    VantorAutoProfiler(const VantorAutoProfiler&) = delete;
    VantorAutoProfiler& operator=(const VantorAutoProfiler&) = delete;
    ~VantorAutoProfiler();

private:
    std::string _samplerName; // empty when not profiling
};
