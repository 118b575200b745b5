#pragma once

#include "engine/scene/Component.h"

class Texture2D;

/// Downloads pictures by address, such as those of other players, and keeps each until it is unloaded.
class WWWTextureLoader : public Component {
public:
    /// The texture is empty after a failure, and stays the loader's.
    using Handler = std::function<void(const Handle<Texture2D>&)>;

    /// Made on first use.
    static Handle<WWWTextureLoader> Instance();

    /// A picture that is kept is handed over inside the call.
    void Load(const std::string& url, Handler completionHandler);
    void Unload(const std::string& url);
    /// The pictures kept, in the order of their addresses.
    std::vector<Handle<Texture2D>> TextureList() const;

private:
    void OnDestroy() override;
    Routine Download(std::string url);

    std::map<std::string, Handle<Texture2D>> _loadedImages;
    std::map<std::string, std::vector<Handler>> _loadingImages;
};
