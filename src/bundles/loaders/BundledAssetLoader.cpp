/*
 * Runs the two-stage load that archive assets share: the key gives the archive and the asset name,
 * the archive's loader is stepped to its end, then Take fetches the asset. The archive's loader
 * stays in _bundleLoader until UnloadAsset.
 */
#include "bundles/loaders/BundledAssetLoader.h"

#include "bundles/loaders/AssetBundleLoader.h"
#include "engine/resources/Archive.h"

namespace Vessa::Loader {
namespace {

/// The key's field at `index`, counting from the start and split at every bar; empty past the last.
std::string Part(const std::string& identifier, size_t index)
{
    size_t begin = 0;
    for (size_t i = 0; i < index; ++i) {
        const size_t bar = identifier.find('|', begin);
        if (bar == std::string::npos)
            return {};
        begin = bar + 1;
    }
    // For "ui|icon", index 1 begins at 3 and no further bar is found; the count is then huge and
    // substr stops at the end, giving "icon".
    return identifier.substr(begin, identifier.find('|', begin) - begin);
}

}

BundledAssetLoader::BundledAssetLoader(const std::string& identifier)
    : AbstractLoader(identifier), BundleName(Part(identifier, 0)), AssetName(Part(identifier, 1))
{
}

Routine BundledAssetLoader::LoadAsset()
{
    // Held from before the first wait, so that UnloadAsset can release it during the opening too.
    _bundleLoader = AssetBundleLoader::GetOrCreate(BundleName);
    const Routine opening = _bundleLoader->Load();
    while (opening.Step()) {
        if (Unloaded())
            co_return;
        SetProgressForAssetBundleLoad(_bundleLoader->Progress());
        co_yield opening.Current();
    }
    if (const auto& error = _bundleLoader->Error())
        std::rethrow_exception(error);
    SetProgressForPrefabLoad(0);
    const Routine taking = Take(_bundleLoader->AssetBundle());
    while (taking.Step()) {
        if (Unloaded())
            co_return;
        co_yield taking.Current();
    }
    // Take may have ended early because of an unload, which must not be reported as 1.
    if (Unloaded())
        co_return;
    SetProgress(1);
}

Routine BundledAssetLoader::Take(Ptr<AssetSource> source)
{
    TakeFrom(*source);
    co_return;
}

void BundledAssetLoader::UnloadAsset()
{
    if (const auto loader = std::exchange(_bundleLoader, nullptr))
        loader->Unload();
}

}
