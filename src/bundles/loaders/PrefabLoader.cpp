#include "bundles/loaders/PrefabLoader.h"

#include "engine/resources/AssetSource.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"

namespace Vessa::Loader {

Ptr<PrefabLoader> PrefabLoader::GetOrCreate(const std::string& bundleName, const std::string& prefabName)
{
    const auto loader = AbstractLoader::GetOrCreate<PrefabLoader>(bundleName + "|" + prefabName);
    if (!loader->Started())
        loader->From = LoadPrefabFrom;
    return loader;
}

Routine PrefabLoader::LoadAsset()
{
    if (From == Loader::LoadPrefabFrom::Resources)
        return LoadFromResources();
    return BundledAssetLoader::LoadAsset();
}

Routine PrefabLoader::LoadFromResources()
{
    _prefab = Resources::Load<SceneObject>(AssetName);
    if (!_prefab)
        throw FileError("No template {}", AssetName);
    SetProgress(1);
    co_return;
}

void PrefabLoader::TakeFrom(AssetSource& source)
{
    _prefab = source.Load<SceneObject>(AssetName);
    if (!_prefab)
        throw FileError("No template {} in {}", AssetName, BundleName);
}

bool PrefabLoader::HasAsset() const
{
    return static_cast<bool>(_prefab);
}

void PrefabLoader::UnloadAsset()
{
    _prefab = {};
    if (From == Loader::LoadPrefabFrom::AssetBundles)
        BundledAssetLoader::UnloadAsset();
}

}
