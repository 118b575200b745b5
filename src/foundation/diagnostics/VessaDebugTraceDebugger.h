#pragma once

#include "engine/scene/Component.h"
#include "foundation/diagnostics/VessaDebugTrace.h"

namespace Vessa {

/// Sets the trace up for a developer's run: from its own fields in a debug build, then, at its first frame, from
/// "VessaDebugTrace.config" in the secure documents folder. Then it removes itself.
class VessaDebugTraceDebugger : public Component {
public:
    VessaDebugTraceModes Mode = VessaDebugTraceModes::Off;
    bool Delay = false;
    VessaDebugTrace::Tags IncludeTags;
    VessaDebugTrace::Tags ExcludeTags;
    VessaDebugTrace::Tags TagsHistory;

    /// Applies lines of "key=value". A line without "=", or a key given twice, voids them all.
    static void ApplyConfiguration(const std::vector<std::string>& lines);

private:
    void OnCreate() override;
    void OnFirstFrame() override;
};

}
