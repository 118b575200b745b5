#pragma once

#include "engine/scene/Component.h"

#include <optional>

namespace Vessa::Loader {

/// Faults that a developer may have the loaders act out.
struct LoaderDebugSettings {
    /// The request layer then behaves as if offline.
    bool SimulateNoInternetConnection = false;
    /// A web loader's reading fails.
    bool SimulateWWWError = false;
    /// A web loader's file is read but no asset is made of it.
    bool SimulateCreateAssetError = false;
};

/// In a debug build it publishes its settings to the loaders when it is created; in any other build it removes itself.
class LoaderDebugger : public Component {
public:
    LoaderDebugSettings DebugSettings;

    /// None until a debugger has applied its settings, which is no simulation. Main thread.
    static inline std::optional<LoaderDebugSettings> CurrentSettings;

protected:
    void OnCreate() override;
};

}
