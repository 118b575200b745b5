#include "bundles/UITextureLoader.h"

#include "bundles/ResourcesManager.h"
#include "bundles/loaders/TextureDestroyer.h"
#include "bundles/loaders/TextureLoader.h"
#include "engine/render/Texture2D.h"
#include "foundation/io/FileRequestManager.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

namespace Vessa::Loader {

void UITextureLoader::SetFileName(std::string fileName)
{
    if (fileName == _fileName && _picture) {
        Announce(_picture);
        return;
    }
    DropTextures();
    _fileName = std::move(fileName);
    Reload();
}

void UITextureLoader::Reload()
{
    if (_fileName.empty() || !GetObject()->IsActiveInHierarchy() || _textureLoader || !_requestedName.empty())
        return;
    const bool isLocal =
        IO::FileRequestManager::IsInstantiated() && IO::FileRequestManager::Instance()->FileExists(_fileName);
    if (!isLocal)
        return RequestPicture();
    _textureLoader = TextureLoader::GetOrCreate(_fileName);
    _textureLoader->ConvertToEtc1IfPossible = ConvertToEtc1IfPossible;
    _textureLoader->ConvertToPvrtcIfPossible = ConvertToPvrtcIfPossible;
    _textureLoader->Readable = Readable;
    StartRoutine(LoadSurfaces());
}

/// The picture is shared with every other widget that shows the file.
Routine UITextureLoader::LoadSurfaces()
{
    const auto loader = _textureLoader;
    const int request = ++_request;
    co_yield loader->Load();
    if (request != _request || loader != _textureLoader) {
        loader->Unload();
        co_return;
    }
    _holdsLoader = true;
    if (loader->Error() || loader->TextureList().empty()) {
        if (_fileName.ends_with(".pvr") && ExceptionCallback)
            ExceptionCallback(_fileName);
        Announce({});
        co_return;
    }
    _picture = loader->Texture();
    if (TextureListLoaded)
        TextureListLoaded(loader->TextureList());
    Announce(_picture);
}

/// A name that is not on the device is fetched; a widget that has given the name up ignores the answer, and the
/// download goes on for any other that waits for it.
void UITextureLoader::RequestPicture()
{
    _requestedName = _fileName;
    const int request = ++_request;
    ResourcesManager::Instance()->Load(
        _fileName, Weak(this, [this, request](bool success, const std::string& name, const Ptr<Stream>&) {
            if (request != _request || name != _requestedName)
                return;
            _requestedName.clear();
            if (!success) {
                if (ExceptionCallback && name.ends_with(".pvr"))
                    ExceptionCallback(name);
                return Announce({});
            }
            Reload();
        }));
}

void UITextureLoader::GiveUpRequest()
{
    _requestedName.clear();
    ++_request;
}

void UITextureLoader::DropTextures()
{
    GiveUpRequest();
    const bool hadPicture = static_cast<bool>(_picture);
    _picture = {};
    if (const auto loader = std::exchange(_textureLoader, nullptr)) {
        if (hadPicture)
            Announce({});
        // A load still under way gives its use back itself when it sees that it is no longer wanted.
        if (std::exchange(_holdsLoader, false))
            loader->Unload();
    }
}

void UITextureLoader::ShowPicture(Stream& /*file*/)
{
    Reload();
}

void UITextureLoader::Announce(const Handle<Texture2D>& texture) const
{
    if (TextureLoaded)
        TextureLoaded(texture);
}

}

DESCRIBE(Vessa::Loader::UITextureLoader)
{
    Base<Component>();
    FIELDS(ConvertToEtc1IfPossible, ConvertToPvrtcIfPossible, Readable);
}
