#include "bundles/loaders/PrefabLoader.h"

#include "engine/resources/AssetSource.h"
#include "engine/resources/Loading.h"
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
    if (LoadAsync) {
        co_yield Await(Resources::LoadAsync<SceneObject>(AssetName), "the resources");
        co_return;
    }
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

Routine PrefabLoader::Take(Ptr<AssetSource> source)
{
    if (LoadAsync)
        return Await(source->LoadAsync<SceneObject>(AssetName), BundleName);
    return BundledAssetLoader::Take(std::move(source));
}

Routine PrefabLoader::Await(Ptr<Loading<Handle<SceneObject>>> loading, std::string from)
{
    while (!loading->IsDone()) {
        if (Unloaded())
            co_return;
        SetProgressForPrefabLoad(loading->Progress());
        co_yield Wait;
    }
    _prefab = loading->Result();
    if (!_prefab)
        throw FileError("No template {} in {}", AssetName, from);
    SetProgress(1);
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
