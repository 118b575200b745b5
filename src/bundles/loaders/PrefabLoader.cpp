// TODO: not built yet
#include "bundles/loaders/PrefabLoader.h"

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
    co_return;
}

void PrefabLoader::TakeFrom(AssetSource& /*source*/) {}

bool PrefabLoader::HasAsset() const
{
    return false;
}

void PrefabLoader::UnloadAsset() {}

}
