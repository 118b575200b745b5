/*
 * Downloads pictures by address and keeps them until Unload or the component's end. Load answers
 * at once from _loadedImages or adds the handler to _loadingImages, where calls for one address
 * share a single download. A pool thread fetches the bytes; the routine waits for it frame by
 * frame, makes the texture and calls the handlers.
 */
#include "bundles/loaders/WWWTextureLoader.h"

#include "assets/imaging/TextureDecoder.h"
#include "engine/RealTimeHold.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "net/NetworkThreads.h"
#include "net/download/HTTPRequestFileDownloader.h"
#include "runtime/Log.h"
#include "runtime/io/MemoryStream.h"
#include "runtime/reflection/Describe.h"

namespace {

Handle<WWWTextureLoader>& Current()
{
    static Handle<WWWTextureLoader> current;
    return current;
}

ThreadPool& Pool()
{
    static ThreadPool pool(Vessa::Net::NetworkPoolSettings("PictureDownload", 4, ThreadPriority::Lowest));
    return pool;
}

/// Only a whole answer that decodes is a picture.
struct Fetched {
    bool IsWhole = false;
    Bytes Data;
};

}

Handle<WWWTextureLoader> WWWTextureLoader::Instance()
{
    // Created on first use, and again after OnDestroy has cleared the handle.
    if (!Current())
        Current() = SceneObject::Create("WWWTextureLoader")->AddComponent<WWWTextureLoader>();
    return Current();
}

void WWWTextureLoader::Load(const std::string& url, Handler completionHandler)
{
    // An entry whose texture has been destroyed elsewhere counts as missing, and the picture is
    // downloaded again.
    if (const auto found = _loadedImages.find(url); found != _loadedImages.end() && found->second) {
        if (completionHandler)
            completionHandler(found->second);
        return;
    }
    auto& waiting = _loadingImages[url];
    waiting.push_back(std::move(completionHandler));
    // Three calls during one download make the size 1, 2 and 3, so only the first starts it. An
    // empty handler is stored too, because it must count here.
    if (waiting.size() == 1)
        StartRoutine(Download(url));
}

Routine WWWTextureLoader::Download(std::string url)
{
    // The worker shares ownership of the result and the stream, so both outlive this routine if it
    // ends first.
    const auto fetched = std::make_shared<Fetched>();
    const auto stream = New<MemoryStream>();
    const auto item = Pool().Queue([url, stream, fetched, hold = RealTimeHold()] {
        const auto downloader = New<Vessa::Net::FileDownloader::HTTPRequestFileDownloader>(url, stream);
        downloader->Download();
        fetched->IsWhole = downloader->State() == Vessa::Net::FileDownloader::States::Complete;
        // The download leaves the position behind the written bytes; without the rewind nothing
        // would be read.
        stream->SetPosition(0);
        fetched->Data = stream->ReadToEnd();
    });
    // After a cancellation IsWhole may still be false, which leads to the failure branch.
    while (!item->IsCompleted() && !item->IsCanceled())
        co_yield EndOfFrame{};

    Handle<Texture2D> picture;
    if (fetched->IsWhole && !fetched->Data.empty()) {
        try {
            picture = Vessa::Imaging::TextureDecoder::FromBytes(fetched->Data)->CreateTexture(false, true);
            picture->SetName(url);
        } catch (const std::exception& error) {
            Log::Warning("The picture {} does not decode: {}", url, error.what());
        }
    } else {
        Log::Warning("Error attempting to load image: Test");
    }
    // A failure is not remembered, so the next Load tries again.
    if (picture)
        _loadedImages[url] = picture;
    // The list is taken out before the calls, so a handler may call Load for the same address
    // without changing the list being walked. After a failure the handlers get an empty handle.
    const auto handlers = std::exchange(_loadingImages[url], {});
    _loadingImages.erase(url);
    for (const auto& handler : handlers)
        if (handler)
            handler(picture);
}

void WWWTextureLoader::Unload(const std::string& url)
{
    // A download under way is not stopped by this; its picture is stored when it ends.
    if (const auto found = _loadedImages.find(url); found != _loadedImages.end()) {
        Destroy(found->second);
        _loadedImages.erase(found);
    }
}

std::vector<Handle<Texture2D>> WWWTextureLoader::TextureList() const
{
    std::vector<Handle<Texture2D>> textures;
    for (const auto& [url, picture] : _loadedImages)
        textures.push_back(picture);
    return textures;
}

void WWWTextureLoader::OnDestroy()
{
    for (const auto& [url, picture] : std::exchange(_loadedImages, {}))
        Destroy(picture);
    // Handlers still waiting are dropped without a call.
    _loadingImages.clear();
    if (Current() == Handle<WWWTextureLoader>(this))
        Current() = {};
}

DESCRIBE(WWWTextureLoader)
{
    Base<Component>();
}
