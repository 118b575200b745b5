#pragma once

#include "bundles/loaders/BundledAssetLoader.h"
#include "runtime/Enum.h"
#include "runtime/Handle.h"

class SceneObject;

namespace Vessa::Loader {

enum class LoadPrefabFrom { AssetBundles, Resources };
DESCRIBE_ENUM(LoadPrefabFrom, AssetBundles, Resources)

/// Loads a template from an archive.
class PrefabLoader : public BundledAssetLoader {
public:
    static inline Loader::LoadPrefabFrom LoadPrefabFrom = Loader::LoadPrefabFrom::AssetBundles;

    static Ptr<PrefabLoader> GetOrCreate(const std::string& bundleName, const std::string& prefabName);

    explicit PrefabLoader(const std::string& identifier) : BundledAssetLoader(identifier) {}

    /// GetOrCreate resets it to the shared setting.
    Loader::LoadPrefabFrom From = LoadPrefabFrom;

    /// Empty after a failure.
    const Handle<SceneObject>& Prefab() const { return _prefab; }

private:
    Routine LoadAsset() override;
    Routine LoadFromResources();
    void TakeFrom(AssetSource& source) override;
    bool HasAsset() const override;
    void UnloadAsset() override;

    Handle<SceneObject> _prefab;
};

}
