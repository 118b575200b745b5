#include "bundles/loaders/BundledAssetLoader.h"

#include "bundles/loaders/AssetBundleLoader.h"
#include "engine/resources/Archive.h"

namespace Vessa::Loader {
namespace {

std::string Part(const std::string& identifier, bool asset)
{
    const size_t bar = identifier.find('|');
    if (bar == std::string::npos)
        return asset ? identifier : std::string();
    return asset ? identifier.substr(bar + 1) : identifier.substr(0, bar);
}

}

BundledAssetLoader::BundledAssetLoader(const std::string& identifier)
    : AbstractLoader(identifier), BundleName(Part(identifier, false)), AssetName(Part(identifier, true))
{
}

Routine BundledAssetLoader::LoadAsset()
{
    _bundleLoader = AssetBundleLoader::GetOrCreate(BundleName);
    const Routine opening = _bundleLoader->Load();
    while (opening.Step()) {
        if (Unloaded())
            co_return;
        SetProgressForAssetBundleLoad(_bundleLoader->Progress());
        co_yield Wait;
    }
    if (const auto& error = _bundleLoader->Error())
        std::rethrow_exception(error);
    SetProgressForPrefabLoad(0);
    TakeFrom(*_bundleLoader->AssetBundle());
    SetProgress(1);
}

void BundledAssetLoader::UnloadAsset()
{
    if (const auto loader = std::exchange(_bundleLoader, nullptr))
        loader->Unload();
}

}
