// TODO: not built yet
#include "bundles/loaders/BundledAssetLoader.h"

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
    co_return;
}

void BundledAssetLoader::UnloadAsset() {}

}
