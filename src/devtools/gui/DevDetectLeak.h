#pragma once

#include "devtools/gui/DevScriptlet.h"
#include "runtime/OrderedMap.h"

/// The object census: counts every live engine object by type on every pass, so that a count that keeps rising
/// shows a leak.
class DevDetectLeak : public DevScriptlet {
public:
    void HandleDebugGUI() override;
    /// Type names and counts, in the order first met, or largest first when sorting.
    static std::vector<std::pair<std::string, int>> Census(bool sorting);

    bool sorting = false;
};
