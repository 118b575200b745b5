#include "foundation/diagnostics/VantorAutoProfiler.h"

#include "runtime/Log.h"

namespace {

VantorAutoProfiler::Sampler& TheSampler()
{
    static VantorAutoProfiler::Sampler sampler;
    return sampler;
}

}

void VantorAutoProfiler::SetSampler(Sampler sampler)
{
    TheSampler() = std::move(sampler);
}

// A failed measurement must not fail the work that is measured.

VantorAutoProfiler::VantorAutoProfiler(const std::string& name, bool profile)
{
    if (!profile)
        return;
    // Ended even when it did not start: the profile log ignores a sample that it never began.
    _samplerName = "UAP:" + name;
    if (!TheSampler().Start)
        return;
    try {
        TheSampler().Start(_samplerName);
    } catch (const std::exception& error) {
        // A timing sample must never disturb the code that it times.
        Log::Warning("A timing sample did not start: {}", FullText(error));
    }
}

VantorAutoProfiler::~VantorAutoProfiler()
{
    if (_samplerName.empty() || !TheSampler().End)
        return;
    try {
        TheSampler().End(_samplerName);
    } catch (const std::exception& error) {
        // A timing sample must never disturb the code that it times.
        Log::Warning("A timing sample did not end: {}", FullText(error));
    }
}
