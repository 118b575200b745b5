#pragma once

#include "engine/scene/Component.h"

namespace Vessa::Loader {

/// In a debug build it sets, when it is created, whether archives open on a worker; in any other build it removes
/// itself.
class AssetBundleLoaderDebugger : public Component {
public:
    bool LoadAsync = false;

    /// Hands the setting to the archive loader.
    void UpdateSettings();

protected:
    void OnCreate() override;
};

}
