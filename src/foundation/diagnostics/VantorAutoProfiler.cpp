#include "foundation/diagnostics/VantorAutoProfiler.h"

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
    if (!profile || !TheSampler().Start)
        return;
    try {
        TheSampler().Start("UAP:" + name);
        _samplerName = "UAP:" + name;
    } catch (const std::exception&) {
        // A timing sample must never disturb the code that it times.
    }
}

VantorAutoProfiler::~VantorAutoProfiler()
{
    if (_samplerName.empty() || !TheSampler().End)
        return;
    try {
        TheSampler().End(_samplerName);
    } catch (const std::exception&) {
        // A timing sample must never disturb the code that it times.
    }
}
