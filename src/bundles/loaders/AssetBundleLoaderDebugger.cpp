/*
 * Copies a component's described field into the static flag that archive loads read once, as they
 * start opening.
 */
#include "bundles/loaders/AssetBundleLoaderDebugger.h"

#include "bundles/loaders/AssetBundleLoader.h"
#include "device/Device.h"
#include "runtime/reflection/Describe.h"

namespace Vessa::Loader {

void AssetBundleLoaderDebugger::OnCreate()
{
    if (!Device::IsDebugBuild()) {
        Destroy(this);
        return;
    }
    UpdateSettings();
}

// A later change to the field needs another call, and archives already opening keep their mode.
void AssetBundleLoaderDebugger::UpdateSettings()
{
    if (AssetBundleLoader::LoadAsync != LoadAsync)
        AssetBundleLoader::LoadAsync = LoadAsync;
}

}

DESCRIBE(Vessa::Loader::AssetBundleLoaderDebugger)
{
    Base<Component>();
    FIELDS(LoadAsync);
}
