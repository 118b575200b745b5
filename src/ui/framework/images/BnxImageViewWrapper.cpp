#include "ui/framework/images/BnxImageViewWrapper.h"

#include "engine/render/Texture.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/widgets/Picture.h"
#include "ui/framework/images/IImageHelper.h"

namespace Corvane::Bindwell::Binding::Vantor::Views {

BnxImageViewWrapper::BnxImageViewWrapper(std::function<Handle<Ui::Picture>()> imageView)
    : _imageView(std::move(imageView)), _imageHelper(ServiceContainer::Resolve<IImageHelper>())
{
    if (!_imageHelper)
        throw KeyError("No image helper is registered");
    _subscription = _imageHelper->ImageChanged.Subscribe(this, [this](IImageHelper&, const Handle<Texture>& image) {
        if (const auto widget = _imageView ? _imageView() : Handle<Ui::Picture>(); widget && image)
            widget->SetMainTexture(image);
    });
}

BnxImageViewWrapper::~BnxImageViewWrapper()
{
    Dispose();
}

std::string BnxImageViewWrapper::ImageUrl() const
{
    return _imageHelper ? _imageHelper->ImageUrl() : std::string();
}

void BnxImageViewWrapper::SetImageUrl(std::string url)
{
    if (_imageHelper)
        _imageHelper->SetImageUrl(std::move(url));
}

std::string BnxImageViewWrapper::DefaultImagePath() const
{
    return _imageHelper ? _imageHelper->DefaultImagePath() : std::string();
}

void BnxImageViewWrapper::SetDefaultImagePath(std::string path)
{
    if (_imageHelper)
        _imageHelper->SetDefaultImagePath(std::move(path));
}

std::string BnxImageViewWrapper::ErrorImagePath() const
{
    return _imageHelper ? _imageHelper->ErrorImagePath() : std::string();
}

void BnxImageViewWrapper::SetErrorImagePath(std::string path)
{
    if (_imageHelper)
        _imageHelper->SetErrorImagePath(std::move(path));
}

void BnxImageViewWrapper::Dispose()
{
    _subscription.Reset();
    if (const auto helper = std::exchange(_imageHelper, nullptr))
        helper->Dispose();
}

}
