#pragma once

#include "bundles/loaders/AbstractLoader.h"
#include "runtime/Enum.h"
#include "runtime/Handle.h"
#include "runtime/threading/WorkItem.h"

class Texture2D;
class WebRequest;

namespace Vessa::Imaging {
class TextureDecoder;
}

namespace Vessa::Loader {

struct WWWLoader;

/// What the file name is: a path in the content folder, a built-in resource, or a whole path.
/// The number 2 is a folder that only the editor reads.
enum class LoadTextureFrom { StreamingAssets = 0, Resources = 1, Directly = 3 };
DESCRIBE_ENUM(LoadTextureFrom, StreamingAssets, Resources, Directly)

/// Loads a picture file into one texture for each of its surfaces. Unloading hands them to the TextureDestroyer.
class TextureLoader : public AbstractLoader {
public:
    using Textures = std::vector<Handle<Texture2D>>;

    /// Decode on a worker.
    static inline bool Threaded = true;
    static inline Loader::LoadTextureFrom LoadTextureFrom = Loader::LoadTextureFrom::StreamingAssets;

    static Ptr<TextureLoader> GetOrCreate(const std::string& fileName);

    explicit TextureLoader(std::string fileName) : AbstractLoader(std::move(fileName)) {}

    /// Each GetOrCreate sets these two to the shared settings; a load already begun keeps its own.
    bool Async = Threaded;
    Loader::LoadTextureFrom From = LoadTextureFrom;
    bool ConvertToEtc1IfPossible = false;
    bool ConvertToPvrtcIfPossible = false;
    bool Readable = false;

    const Textures& TextureList() const { return _textures; }
    Handle<Texture2D> Texture() const;
    int TextureCount() const { return static_cast<int>(_textures.size()); }

private:
    Routine LoadAsset() override;
    bool HasAsset() const override { return !_textures.empty(); }
    void UnloadAsset() override;

    void LoadFromResources();
    /// A picture of the content folder (`mendable`) that cannot be read whole is put back and read once more.
    Routine ReadFile(std::string path, bool mendable);
    Routine Decode(Ptr<Imaging::TextureDecoder> decoder);
    /// For what the decoder does not take: the engine's request reads the file and makes the texture.
    Routine LoadThroughWeb(std::string path);
    Routine TakeTexture(Ptr<WebRequest> request);

    Textures _textures;
    bool _ownsTextures = true;
    /// The file's reading and decoding on a worker, while it runs.
    Ptr<WorkItem> _decoding;
    /// The engine's reading, while it runs.
    Ptr<WWWLoader> _wwwLoader;
};

}
