/*
 * Takes one texture out of an archive, in a single call or over several steps. The base class
 * opens the archive and hands it to Take, which fills _texture.
 */
#include "bundles/loaders/AssetBundleTextureLoader.h"

#include "engine/render/Texture2D.h"
#include "engine/resources/AssetSource.h"

Ptr<AssetBundleTextureLoader> AssetBundleTextureLoader::GetOrCreate(const std::string& bundleName,
                                                                    const std::string& textureName)
{
    return AbstractLoader::GetOrCreate<AssetBundleTextureLoader>(bundleName + "|" + textureName);
}

void AssetBundleTextureLoader::TakeFrom(AssetSource& source)
{
    _texture = source.Load<Texture2D>(AssetName);
}

Routine AssetBundleTextureLoader::Take(Ptr<AssetSource> source)
{
    if (!LoadAsync) {
        TakeFrom(*source);
        co_return;
    }
    const auto loading = source->LoadAsync<Texture2D>(AssetName);
    while (!loading->IsDone()) {
        if (Unloaded())
            co_return;
        // The archive's opening already filled the first half, so a texture that is 0.5 loaded
        // reports 0.725.
        SetProgressForPrefabLoad(loading->Progress());
        co_yield Wait;
    }
    _texture = loading->Result();
}

bool AssetBundleTextureLoader::HasAsset() const
{
    return static_cast<bool>(_texture);
}

void AssetBundleTextureLoader::UnloadAsset()
{
    // The texture's handle is dropped before the base lets go of the archive.
    _texture = {};
    BundledAssetLoader::UnloadAsset();
}
