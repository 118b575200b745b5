#pragma once

#include "bundles/loaders/AbstractLoader.h"

class AssetSource;

namespace Vessa::Loader {

class AssetBundleLoader;

/// Loads one asset of an archive, which it keeps open. Its key is "archive|asset".
class BundledAssetLoader : public AbstractLoader {
public:
    const std::string BundleName;
    const std::string AssetName;

protected:
    explicit BundledAssetLoader(const std::string& identifier);

    virtual void TakeFrom(AssetSource& source) = 0;
    Routine LoadAsset() override;
    void UnloadAsset() override;

private:
    Ptr<AssetBundleLoader> _bundleLoader;
};

}
