#include "ui/framework/light/bindings/PictureFile.h"

#include "assets/imaging/TextureDecoder.h"
#include "bundles/ResourcesManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "kits/widgets/Widget.h"
#include "runtime/Log.h"
#include "runtime/io/Stream.h"
#include "runtime/reflection/Describe.h"

namespace {

/// A damaged file is deleted, so that it is fetched again.
Handle<Texture2D> Decode(const std::string& path, Stream& file)
{
    try {
        file.SetPosition(0);
        const auto texture = Vessa::Imaging::TextureDecoder::FromBytes(file.ReadToEnd())->CreateTexture(false, true);
        texture->SetName(path);
        return texture;
    } catch (const std::exception& error) {
        Log::Error("{}: {}", path, error.what());
        ResourcesManager::Delete(path);
        return {};
    }
}

}

Handle<PictureFile> PictureFile::Of(const Handle<Ui::Widget>& widget)
{
    const auto file = widget->GetOrAddComponent<PictureFile>();
    file->_widget = widget;
    return file;
}

void PictureFile::Load(const std::string& path, Arrived arrived, bool hidesUntilThere)
{
    Clear();
    _awaitedPath = path;
    _isHiding = hidesUntilThere;
    if (_isHiding)
        _widget->SetAlpha(0);
    // The download is shared with all who want that file, so one that is no longer wanted is left to finish.
    const ResourcesManager::FileCallback onLoaded =
        Weak(this, [this, path, arrived](bool success, const std::string&, const Ptr<Stream>& file) {
            if (!success || path != _awaitedPath)
                return;
            Clear();
            _texture = Decode(path, *file);
            arrived(_texture);
        });
    // One that ships with the game is read from there, unless a newer copy has been fetched; only others are asked of
    // the server.
    if (!ResourcesManager::Exists(path) && Resources::FileExists(path))
        return ResourcesManager::Instance()->LoadFromResources(path, onLoaded);
    ResourcesManager::Instance()->Load(path, onLoaded);
}

void PictureFile::Clear()
{
    const bool wasHiding = std::exchange(_isHiding, false);
    if (!std::exchange(_awaitedPath, {}).empty() && wasHiding && _widget)
        _widget->SetAlpha(1);
    Destroy(std::exchange(_sprite, {}));
    Destroy(std::exchange(_texture, {}));
}

Handle<Sprite> PictureFile::Own(Handle<Sprite> sprite)
{
    return _sprite = sprite;
}

DESCRIBE(PictureFile)
{
    Base<Component>();
}
