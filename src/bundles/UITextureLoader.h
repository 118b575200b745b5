#pragma once

#include "engine/scene/SceneObject.h"

class Stream;
class Texture2D;

namespace Vessa::Loader {

class TextureLoader;

/// Loads the picture of a file name for the widget on its object, while that is active. It owns the textures that it
/// hands out: they go when the name changes or the object is deactivated, after TextureLoaded has been given none.
class UITextureLoader : public Component {
public:
    /// Hears the name of a ".pvr" file that failed to load.
    static inline std::function<void(const std::string&)> ExceptionCallback;

    static Handle<UITextureLoader> Get(const Handle<SceneObject>& object)
    {
        return object->GetOrAddComponent<UITextureLoader>();
    }

    std::function<void(const Handle<Texture2D>&)> TextureLoaded;
    std::function<void(const std::vector<Handle<Texture2D>>&)> TextureListLoaded;
    bool ConvertToEtc1IfPossible = false;
    bool ConvertToPvrtcIfPossible = false;
    bool Readable = false;

    const std::string& FileName() const { return _fileName; }
    /// The same name announces the texture again.
    void SetFileName(std::string fileName);

private:
    void OnEnable() override { Reload(); }
    void OnDisable() override { DropTextures(); }

    void Reload();
    void DropTextures();
    void RequestPicture();
    void GiveUpRequest();
    void ShowPicture(Stream& file);
    Routine LoadSurfaces();
    void Announce(const Handle<Texture2D>& texture) const;

    std::string _fileName;
    /// The name that the resources manager is working on, and the number of that request.
    std::string _requestedName;
    int _request = 0;
    Handle<Texture2D> _picture;
    Ptr<TextureLoader> _textureLoader;
    /// Whether this widget's use of the loader has begun and not yet been given back.
    bool _holdsLoader = false;
};

}
