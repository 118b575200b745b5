/*
 * Loads a prefab from an archive or from the engine's resources, as From says. The archive path
 * runs through the base class and comes back here in Take or TakeFrom; the resources path skips
 * the base. Both use Await when loading over several steps.
 */
#include "bundles/loaders/PrefabLoader.h"

#include "engine/resources/AssetSource.h"
#include "engine/resources/Loading.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"

namespace Vessa::Loader {

Ptr<PrefabLoader> PrefabLoader::GetOrCreate(const std::string& bundleName, const std::string& prefabName)
{
    const auto loader = AbstractLoader::GetOrCreate<PrefabLoader>(bundleName + "|" + prefabName);
    loader->From = LoadPrefabFrom;
    return loader;
}

Routine PrefabLoader::LoadAsset()
{
    // Not a coroutine itself: the source is chosen at the call, and the caller steps the chosen
    // routine directly.
    if (From == Loader::LoadPrefabFrom::Resources)
        return LoadFromResources();
    return BundledAssetLoader::LoadAsset();
}

Routine PrefabLoader::LoadFromResources()
{
    if (LoadAsync) {
        // There is no archive to open, so progress starts in the second half. The key's archive
        // name plays no part here.
        co_yield Await(Resources::LoadAsync<SceneObject>(AssetName));
        co_return;
    }
    _prefab = Resources::Load<SceneObject>(AssetName);
    SetProgress(1);
    co_return;
}

void PrefabLoader::TakeFrom(AssetSource& source)
{
    _prefab = source.Load<SceneObject>(AssetName);
}

Routine PrefabLoader::Take(Ptr<AssetSource> source)
{
    if (LoadAsync)
        return Await(source->LoadAsync<SceneObject>(AssetName));
    // The base's version calls TakeFrom above.
    return BundledAssetLoader::Take(std::move(source));
}

Routine PrefabLoader::Await(Ptr<Loading<Handle<SceneObject>>> loading)
{
    while (!loading->IsDone()) {
        if (Unloaded())
            co_return;
        SetProgressForPrefabLoad(loading->Progress());
        co_yield Wait;
    }
    _prefab = loading->Result();
    SetProgress(1);
}

bool PrefabLoader::HasAsset() const
{
    return static_cast<bool>(_prefab);
}

void PrefabLoader::UnloadAsset()
{
    _prefab = {};
    // The archive is let go whenever one is held: the shared setting may have changed since the load.
    BundledAssetLoader::UnloadAsset();
}

}
