#include "bundles/ArtLoader.h"

#include "bundles/loaders/PrefabLoader.h"
#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"

void ArtLoader::Load(Action exceptionCallback)
{
    if (_loading.IsRunning())
        StopRoutine(_loading);
    _loading = StartRoutine(LoadAsync(std::move(exceptionCallback)));
}

Routine ArtLoader::LoadAsync(Action exceptionCallback)
{
    if (AssetBundleName.empty() || PrefabName.empty())
        co_return;
    Unload();
    const auto loader = Vessa::Loader::PrefabLoader::GetOrCreate(AssetBundleName, PrefabName);
    _prefabLoader = loader;
    co_yield loader->Load();
    if (!loader->Prefab()) {
        if (exceptionCallback)
            exceptionCallback();
        LoadError.Raise();
        co_return;
    }
    Prefab = loader->Prefab();
    // The art goes first under its holder, where the rig looks for it.
    Art = Instantiate(Prefab, GetTransform());
    Art->GetTransform()->SetSiblingIndex(0);
    Loaded.Raise();
}

void ArtLoader::Unload()
{
    if (Art)
        DestroyNow(std::exchange(Art, nullptr));
    Prefab = nullptr;
    if (const auto loader = std::exchange(_prefabLoader, nullptr))
        loader->Unload();
}

DESCRIBE(ArtLoader)
{
    Base<Component>();
    FIELDS(AssetBundleName, PrefabName);
}
