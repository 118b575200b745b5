#pragma once

// TODO: not built yet

#include "engine/scene/SceneObject.h"

class Texture2D;

namespace Vessa::Loader {

class UITextureLoader : public Component {
public:
    static Handle<UITextureLoader> Get(const Handle<SceneObject>& object)
    {
        return object->GetOrAddComponent<UITextureLoader>();
    }

    std::function<void(const Handle<Texture2D>&)> TextureLoaded;
    std::function<void(const std::vector<Handle<Texture2D>>&)> TextureListLoaded;

    const std::string& FileName() const { return _fileName; }
    void SetFileName(std::string fileName) { _fileName = std::move(fileName); }

private:
    std::string _fileName;
};

}
