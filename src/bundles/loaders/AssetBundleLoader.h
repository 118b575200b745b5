#pragma once

#include "bundles/loaders/AbstractLoader.h"
#include "runtime/Bytes.h"

class Archive;

namespace Vessa::Loader {

/// Opens "<name>.ggl.assetbundle". Unloading destroys all that was loaded from it, so copies must have gone by then.
class AssetBundleLoader : public AbstractLoader {
public:
    /// Open archives on a worker.
    static inline bool LoadAsync = false;

    static Ptr<AssetBundleLoader> GetOrCreate(const std::string& bundleName)
    {
        return AbstractLoader::GetOrCreate<AssetBundleLoader>(bundleName);
    }

    explicit AssetBundleLoader(std::string bundleName) : AbstractLoader(std::move(bundleName)) {}

    std::string FileName() const;
    const Ptr<Archive>& AssetBundle() const { return _archive; }

private:
    Routine LoadAsset() override;
    bool HasAsset() const override { return static_cast<bool>(_archive); }
    void UnloadAsset() override;
    Routine CreateAssetFromBytes(Bytes bytes);
    Routine CreateAssetFromFile(std::string path);

    Ptr<Archive> _archive;
};

}
