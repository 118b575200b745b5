#pragma once

#include "bundles/loaders/BundledAssetLoader.h"
#include "runtime/Enum.h"
#include "runtime/Handle.h"

class SceneObject;
template <class T> class Loading;

namespace Vessa::Loader {

enum class LoadPrefabFrom { AssetBundles, Resources };
DESCRIBE_ENUM(LoadPrefabFrom, AssetBundles, Resources)

/// Loads a template from an archive.
class PrefabLoader : public BundledAssetLoader {
public:
    static inline Loader::LoadPrefabFrom LoadPrefabFrom = Loader::LoadPrefabFrom::AssetBundles;
    /// Take templates over several steps, the resources' and the archives' alike.
    static inline bool LoadAsync = false;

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
    Routine Take(Ptr<AssetSource> source) override;
    /// The load's second half, from 0.5 to 0.95, while the template loads; then 1.
    Routine Await(Ptr<Loading<Handle<SceneObject>>> loading);
    bool HasAsset() const override;
    void UnloadAsset() override;

    Handle<SceneObject> _prefab;
};

}
