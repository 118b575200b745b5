#include "foundation/diagnostics/VantorAutoProfiler.h"

#include "app/GameController.h"

// A failed measurement must not fail the work that is measured.

VantorAutoProfiler::VantorAutoProfiler(const std::string& name, bool profile)
{
    if (!profile)
        return;
    try {
        GameController::StartProfile("UAP:" + name);
        _samplerName = "UAP:" + name;
    } catch (const std::exception&) {
        // A timing sample must never disturb the code that it times.
    }
}

VantorAutoProfiler::~VantorAutoProfiler()
{
    if (_samplerName.empty())
        return;
    try {
        GameController::EndProfile(_samplerName, false);
    } catch (const std::exception&) {
        // A timing sample must never disturb the code that it times.
    }
}
