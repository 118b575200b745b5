#include "bundles/ArtLoader.h"

#include "bundles/loaders/PrefabLoader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "runtime/reflection/Describe.h"

void ArtLoader::Load(Action exceptionCallback)
{
    if (_loading) {
        StopRoutine(std::exchange(_loading, {}));
        Unload();
    }
    _loading = StartRoutine(LoadAsync(std::move(exceptionCallback)));
}

/// A template that cannot be had calls the callback, then raises LoadError; without both names nothing happens.
Routine ArtLoader::LoadAsync(Action exceptionCallback)
{
    if (AssetBundleName.empty() || PrefabName.empty())
        co_return;
    Unload();
    const auto loader = Vessa::Loader::PrefabLoader::GetOrCreate(AssetBundleName, PrefabName);
    _prefabLoader = loader;
    co_yield loader->Load();
    if (_prefabLoader != loader)
        co_return;
    Prefab = loader->Prefab();
    if (!Prefab) {
        if (exceptionCallback)
            exceptionCallback();
        LoadError.Raise();
        co_return;
    }
    // The art goes first under its holder, where the furniture's rig looks for it.
    Art = Instantiate(Prefab, GetTransform());
    const auto transform = Art->GetTransform();
    transform->SetSiblingIndex(0);
    transform->SetLocalPosition({});
    transform->SetLocalRotation({});
    transform->SetLocalScale({1, 1, 1});
    Loaded.Raise();
}

void ArtLoader::Unload()
{
    // At once, so that a rig looking for the art never finds the old copy.
    if (Art)
        DestroyNow(std::exchange(Art, {}));
    Prefab = {};
    if (const auto loader = std::exchange(_prefabLoader, nullptr))
        loader->Unload();
}

DESCRIBE(ArtLoader)
{
    Base<Component>();
    FIELDS(AssetBundleName, PrefabName);
}
