/*
 * Keeps at most one request and one downloaded texture. A new address aborts the old request,
 * shows the default picture and sends a new request; its completion shows either the download or
 * the error picture. Both kinds of picture go through Show, which tells the listeners and frees
 * the earlier download.
 */
#include "ui/framework/images/WebImageHelper.h"

#include "engine/Application.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/web/WebRequest.h"
#include "runtime/Log.h"

namespace Corvane::Bindwell::Binding::Vantor::Views {

WebImageHelper::~WebImageHelper()
{
    Dispose();
}

void WebImageHelper::SetImageUrl(std::string url)
{
    _imageUrl = std::move(url);
    Drop();
    ShowShipped(_defaultImagePath);
    if (_imageUrl.empty())
        return;
    std::string address = _imageUrl;
    if (!address.starts_with("http://") && !address.starts_with("https://")) {
        const std::string& backend = Application::Settings().BackendUrl;
        // The slash is added only when neither side has one.
        address = backend + (address.starts_with('/') || backend.ends_with('/') ? "" : "/") + address;
    }
    _request = WebRequest::Get(address);
    // Subscribed before Send, so that a completion raised at once is not missed.
    _completion = _request->Completed.Subscribe(this, &WebImageHelper::Downloaded);
    _request->Send();
}

void WebImageHelper::Downloaded(WebRequest& request)
{
    if (&request != _request.get())
        return;
    _request = nullptr;
    const Handle<Texture2D> image = request.Succeeded() ? request.ToTexture() : Handle<Texture2D>();
    if (!image) {
        Log::Warning("The picture {} could not be had: {}", _imageUrl,
                     request.Succeeded() ? std::string("not a picture") : request.ErrorText());
        ShowShipped(_errorImagePath);
        return;
    }
    image->SetName(_imageUrl);
    Show(image);
    // Recorded after Show, which empties this member. Set earlier, the new texture would lose its
    // owner there and never be destroyed.
    _downloaded = image;
}

void WebImageHelper::ShowShipped(const std::string& path)
{
    if (path.empty())
        return;
    if (const auto picture = Resources::Load<Texture2D>(path))
        Show(picture);
    else
        Log::Warning("There is no picture {} to show", path);
}

void WebImageHelper::Show(const Handle<Texture>& image)
{
    const Handle<Texture> previous = std::exchange(_downloaded, {});
    ImageChanged.Raise(*this, image);
    // Destroyed only after the listeners have been given the new picture.
    if (previous && previous != image)
        Destroy(previous);
}

void WebImageHelper::Drop()
{
    // Ended before Abort, so that an abort reported as a completion cannot bring up the error
    // picture.
    _completion.Reset();
    if (const auto request = std::exchange(_request, nullptr))
        request->Abort();
}

void WebImageHelper::Dispose()
{
    Drop();
    if (const auto downloaded = std::exchange(_downloaded, {}))
        Destroy(downloaded);
}

}
