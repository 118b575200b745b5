#include "bundles/loaders/TextureLoader.h"

#include "assets/imaging/TextureDecoder.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "bundles/UserBundleDownloadInfoController.h"
#include "bundles/loaders/TextureDestroyer.h"
#include "bundles/loaders/WWWLoader.h"
#include "engine/RealTimeHold.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/web/WebRequest.h"
#include "foundation/io/FileRequestManager.h"
#include "foundation/threading/ThreadService.h"
#include "runtime/Error.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"

#include <mutex>
#include <set>

namespace Vessa::Loader {
namespace {

/// Waits for work on a pool.
class WorkDone : public Operation {
public:
    explicit WorkDone(Ptr<WorkItem> item) : _item(std::move(item)) {}
    bool IsDone() override { return _item->IsCompleted() || _item->IsCanceled(); }

private:
    Ptr<WorkItem> _item;
};

std::mutex TriedLock;
/// The pictures put back in this run, by name.
std::set<std::string> Tried;

/// The next launch in the process may put a picture back again, as a new process would.
const FrameHook forgetAtShutdown(FramePhase::Shutdown, [] {
    const std::scoped_lock guard(TriedLock);
    Tried.clear();
});

/// A picture of the content folder that cannot be read whole (spoiled while the game runs, say) would fail the same way
/// until a start found it, or for good when it kept its size: it is kept beside as "name.damaged", forgotten by the
/// download history and unpacked again from the shipped bundles, once a run for each picture; answers whether it is
/// back. One that does not ship stays aside, and its next load asks the server for it. Any thread.
bool PutBackDamaged(const std::string& name, const std::string& path)
{
    {
        const std::scoped_lock guard(TriedLock);
        if (!Tried.insert(name).second)
            return false;
    }
    try {
        Log::Warning("The picture {} is damaged; it is kept as {}.damaged and put back", name, path);
        UserBundleDownloadInfoController::Instance()->SetAsideDamaged(name, path);
        return Korrin::Services::QoxaBundleUpdateService::PutBackShipped(name) && File::Exists(path);
    } catch (const std::exception& error) {
        Log::Warning("The damaged picture {} cannot be put back: {}", name, error.what());
        return false;
    }
}

}

Ptr<TextureLoader> TextureLoader::GetOrCreate(const std::string& fileName)
{
    const auto loader = AbstractLoader::GetOrCreate<TextureLoader>(fileName);
    loader->Async = Threaded;
    loader->From = LoadTextureFrom;
    return loader;
}

Handle<Texture2D> TextureLoader::Texture() const
{
    return _textures.empty() ? Handle<Texture2D>() : _textures.front();
}

Routine TextureLoader::LoadAsset()
{
    _textures = TextureDestroyer::TryRevive(Identifier());
    if (!_textures.empty()) {
        SetProgress(1);
        co_return;
    }
    if (From == Loader::LoadTextureFrom::Resources) {
        LoadFromResources();
        co_return;
    }
    std::string path = Identifier();
    bool mendable = false;
    if (From == Loader::LoadTextureFrom::StreamingAssets) {
        const auto resolved = IO::FileRequestManager::Instance()->Resolve(Identifier());
        if (!resolved)
            throw FileError("No picture {}", Identifier());
        path = resolved.Path;
        mendable = resolved.Source != IO::FileRequestManager::FileSource::Application;
    }
    // A file inside the application package is read only through the engine.
    if (path.starts_with("jar:")) {
        co_yield LoadThroughWeb(path);
        co_return;
    }
    if (File::Exists(path) && File::Length(path) == 0)
        throw StateError("{} Stream is empty", Identifier());
    co_yield ReadFile(path, mendable);
}

void TextureLoader::LoadFromResources()
{
    // A picture that the resources lack leaves the load without an asset, which is its error.
    const auto bytes = Resources::LoadBytes(Identifier());
    if (!bytes)
        return;
    const auto decoder = Imaging::TextureDecoder::FromBytes(*bytes);
    for (int index = 0; index < std::max(1, decoder->TextureCount()); ++index)
        _textures.push_back(decoder->CreateTexture(false, !Readable, index));
    _ownsTextures = true;
    SetProgress(1);
}

Routine TextureLoader::ReadFile(std::string path, bool mendable)
{
    Ptr<Imaging::TextureDecoder> decoder;
    const bool etc1 = ConvertToEtc1IfPossible;
    const bool pvrtc = ConvertToPvrtcIfPossible;
    const auto decodeOnce = [path, etc1, pvrtc, name = Identifier()]() -> Ptr<Imaging::TextureDecoder> {
        Ptr<Imaging::TextureDecoder> made;
        try {
            made = Imaging::TextureDecoder::Create(path, false);
        } catch (const NotSupportedError& error) {
            // A kind of picture that the decoder does not take goes to the engine's own reading.
            Log::Info("The decoder does not take {}, so the engine reads it: {}", path, error.what());
            return nullptr;
        }
        made->ConvertToEtc1IfPossible = etc1;
        made->ConvertToPvrtcIfPossible = pvrtc;
        try {
            made->Decode();
        } catch (const std::exception& error) {
            throw StateError("{} LoadImageAsync Error: {}", name, error.what());
        }
        return made;
    };
    const auto decode = [decodeOnce, path, mendable, name = Identifier()]() -> Ptr<Imaging::TextureDecoder> {
        try {
            return decodeOnce();
        } catch (const std::exception&) {
            if (!mendable || !PutBackDamaged(name, path))
                throw;
        }
        return decodeOnce();
    };
    if (Async) {
        // The reading's failure is the load's, told on the main thread: the worker hands it over.
        struct Decoded {
            Ptr<Imaging::TextureDecoder> Decoder;
            std::exception_ptr Error;
        };
        // A script's clock waits for the decoding.
        const auto work = Threading::ThreadService::WorkerPool().Queue(
            [decode, hold = RealTimeHold()] {
                try {
                    return Decoded{decode(), nullptr};
                } catch (const std::exception& error) {
                    if (!WorkItem::IsCurrentCanceled())
                        return Decoded{nullptr, std::current_exception()};
                    // The loader was unloaded while its file was read, by a quit that may already have taken the file's
                    // folder away: nobody waits for the picture, so its failure is no fault.
                    Log::Info("A picture that is no longer wanted was not read: {}", error.what());
                    return Decoded{};
                }
            },
            WorkItemPriority::Lowest);
        _decoding = work;
        co_yield Ptr<Operation>(New<WorkDone>(work));
        _decoding = nullptr;
        Decoded decoded = work->Result();
        if (decoded.Error)
            std::rethrow_exception(decoded.Error);
        decoder = std::move(decoded.Decoder);
    } else {
        decoder = decode();
    }
    if (!decoder) {
        co_yield LoadThroughWeb(path);
        co_return;
    }
    co_yield Decode(decoder);
}

Routine TextureLoader::LoadThroughWeb(std::string path)
{
    Log::Info("load from www?");
    const auto web = New<WWWLoader>();
    const WeakPtr<TextureLoader> weak = Self(this);
    web->Identifier = Identifier();
    web->FilePath = std::move(path);
    web->CreateWebRequest = [](const std::string& address) { return WebRequest::Get(address)->Send(); };
    web->CreateAssetFromWebRequest = [weak](Ptr<WebRequest> request) {
        const auto self = weak.lock();
        return self ? self->TakeTexture(std::move(request)) : Routine();
    };
    web->SetProgress = [weak](float progress) {
        if (const auto self = weak.lock())
            self->SetProgress(progress);
    };
    _wwwLoader = web;
    co_yield WWWLoader::Load(web);
    _wwwLoader = nullptr;
}

Routine TextureLoader::TakeTexture(Ptr<WebRequest> request)
{
    if (const auto texture = request->ToTexture()) {
        texture->SetName(fmt::format("{}[0]", Identifier()));
        _textures = {texture};
        _ownsTextures = true;
    }
    co_yield 1.0f;
}

Routine TextureLoader::Decode(Ptr<Imaging::TextureDecoder> decoder)
{
    for (int index = 0; index < std::max(1, decoder->TextureCount()); ++index) {
        auto texture = decoder->CreateTexture(decoder->MipMap, !Readable, index);
        texture->SetName(fmt::format("{}[{}]", Identifier(), index));
        _textures.push_back(texture);
    }
    decoder->FreeResources();
    _ownsTextures = true;
    SetProgress(1);
    co_return;
}

void TextureLoader::UnloadAsset()
{
    if (const auto web = std::exchange(_wwwLoader, nullptr))
        web->Unloaded = true;
    // A decoding that has not begun never will; one under way ends by itself, and nobody takes its result.
    if (const auto decoding = std::exchange(_decoding, nullptr))
        decoding->Cancel();
    auto textures = std::exchange(_textures, {});
    if (_ownsTextures && !textures.empty())
        TextureDestroyer::DestroyLater(Identifier(), std::move(textures));
}

}
