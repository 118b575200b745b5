#pragma once

#include "bundles/loaders/AbstractLoader.h"

class AssetSource;

namespace Vessa::Loader {

class AssetBundleLoader;

/// Loads one asset of an archive, which it keeps open. Its key is "archive|asset"; text after a further bar is no part
/// of either name.
class BundledAssetLoader : public AbstractLoader {
public:
    const std::string BundleName;
    const std::string AssetName;

protected:
    explicit BundledAssetLoader(const std::string& identifier);

    virtual void TakeFrom(AssetSource& source) = 0;
    /// Takes the asset from the open archive, at once unless a kind loads it over several steps.
    virtual Routine Take(Ptr<AssetSource> source);
    /// Opening the archive is the first half of the load, taking the asset from it the next.
    Routine LoadAsset() override;
    void UnloadAsset() override;
    void SetProgressForAssetBundleLoad(float progress) { SetProgress(0.5f * progress); }
    void SetProgressForPrefabLoad(float progress) { SetProgress(0.45f * progress + 0.5f); }

private:
    Ptr<AssetBundleLoader> _bundleLoader;
};

}
