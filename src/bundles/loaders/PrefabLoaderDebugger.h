#pragma once

#include "bundles/loaders/PrefabLoader.h"
#include "engine/scene/Component.h"

namespace Vessa::Loader {

/// In a debug build it sets, when it is created, where templates are loaded from and whether over several steps; in any
/// other build it removes itself.
class PrefabLoaderDebugger : public Component {
public:
    Loader::LoadPrefabFrom LoadPrefabFrom = Loader::LoadPrefabFrom::AssetBundles;
    bool LoadAsync = false;

protected:
    void OnCreate() override;
};

}
