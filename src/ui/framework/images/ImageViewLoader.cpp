/*
 * Stands between an image helper and a callback that receives its pictures. The helper pointer is
 * the state the methods share: it is empty when none was resolved and after Dispose, and then
 * getters give empty strings and setters do nothing.
 */
#include "ui/framework/images/ImageViewLoader.h"

#include "kits/binding/BindingTrace.h"
#include "kits/binding/ServiceContainer.h"

#include <atomic>

namespace Corvane::Bindwell::Binding::Vantor::Views {

ImageViewLoader::ImageViewLoader(std::function<void(const Handle<Texture>&)> imageSetAction)
    : ImageViewLoader(ServiceContainer::TryResolve<IImageHelper>(), std::move(imageSetAction))
{
}

ImageViewLoader::ImageViewLoader(Ptr<IImageHelper> imageHelper,
                                 std::function<void(const Handle<Texture>&)> imageSetAction)
    : _imageHelper(std::move(imageHelper)), _imageSetAction(std::move(imageSetAction))
{
    if (!_imageHelper) {
        static std::atomic<bool> told = false;
        // The exchange gives false only to the first caller, so one message is logged however many
        // loaders lack a helper, even across threads.
        if (!told.exchange(true))
            BindingTrace::Error("Image helper not available - did you forget to register one?");
        return;
    }
    // Weak: the helper may outlive a loader that someone forgot to dispose.
    _subscription = _imageHelper->ImageChanged.Subscribe(this, [this](IImageHelper&, const Handle<Texture>& image) {
        // Calling an empty std::function would throw std::bad_function_call.
        if (_imageSetAction)
            _imageSetAction(image);
    });
}

ImageViewLoader::~ImageViewLoader()
{
    Dispose();
}

std::string ImageViewLoader::ImageUrl() const
{
    return _imageHelper ? _imageHelper->ImageUrl() : std::string();
}

void ImageViewLoader::SetImageUrl(std::string url)
{
    if (_imageHelper)
        _imageHelper->SetImageUrl(std::move(url));
}

std::string ImageViewLoader::DefaultImagePath() const
{
    return _imageHelper ? _imageHelper->DefaultImagePath() : std::string();
}

void ImageViewLoader::SetDefaultImagePath(std::string path)
{
    if (_imageHelper)
        _imageHelper->SetDefaultImagePath(std::move(path));
}

std::string ImageViewLoader::ErrorImagePath() const
{
    return _imageHelper ? _imageHelper->ErrorImagePath() : std::string();
}

void ImageViewLoader::SetErrorImagePath(std::string path)
{
    if (_imageHelper)
        _imageHelper->SetErrorImagePath(std::move(path));
}

void ImageViewLoader::Dispose()
{
    // The subscription ends first, so a change raised while the helper is being disposed no longer
    // reaches the callback. The exchange then leaves nothing for a second call.
    _subscription.Reset();
    if (const auto helper = std::exchange(_imageHelper, nullptr))
        helper->Dispose();
}

}
