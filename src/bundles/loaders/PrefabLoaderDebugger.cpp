/*
 * Copies a developer's prefab settings into PrefabLoader's shared ones.
 */
#include "bundles/loaders/PrefabLoaderDebugger.h"

#include "device/Device.h"
#include "runtime/reflection/Describe.h"

namespace Vessa::Loader {

void PrefabLoaderDebugger::OnCreate()
{
    if (!Device::IsDebugBuild()) {
        Destroy(this);
        return;
    }
    // A loader that already exists keeps its own From until GetOrCreate is called for it again.
    if (PrefabLoader::LoadPrefabFrom != LoadPrefabFrom)
        PrefabLoader::LoadPrefabFrom = LoadPrefabFrom;
    if (PrefabLoader::LoadAsync != LoadAsync)
        PrefabLoader::LoadAsync = LoadAsync;
}

}

DESCRIBE(Vessa::Loader::PrefabLoaderDebugger)
{
    Base<Component>();
    FIELDS(LoadPrefabFrom, LoadAsync);
}
