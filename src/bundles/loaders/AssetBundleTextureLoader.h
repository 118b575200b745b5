#pragma once

#include "bundles/loaders/BundledAssetLoader.h"
#include "runtime/Handle.h"

class Texture2D;

/// Loads a texture from an archive.
class AssetBundleTextureLoader : public Vessa::Loader::BundledAssetLoader {
public:
    /// Take textures from their archives over several steps.
    static inline bool LoadAsync = false;

    static Ptr<AssetBundleTextureLoader> GetOrCreate(const std::string& bundleName, const std::string& textureName);

    explicit AssetBundleTextureLoader(const std::string& identifier) : BundledAssetLoader(identifier) {}

    /// Empty after a failure.
    const Handle<Texture2D>& Texture() const { return _texture; }

private:
    void TakeFrom(AssetSource& source) override;
    Routine Take(Ptr<AssetSource> source) override;
    bool HasAsset() const override;
    void UnloadAsset() override;

    Handle<Texture2D> _texture;
};
