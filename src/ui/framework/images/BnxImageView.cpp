/*
 * Passes a widget's image paths to a loader that exists only between InitializeImageHelper and
 * OnDestroy, which is why each accessor checks for it first.
 */
#include "ui/framework/images/BnxImageView.h"

#include "runtime/reflection/Describe.h"
#include "ui/framework/images/BnxImageViewLoader.h"

namespace Corvane::Bindwell::Binding::Vantor::Views {

void BnxImageView::InitializeImageHelper(std::function<void()> afterImageChangeAction)
{
    // A second call ends the old loader before making another, so two never fill the widget. Paths
    // set on the old one are not carried over.
    if (_imageHelper)
        _imageHelper->Dispose();
    _imageHelper = New<BnxImageViewLoader>(
        [self = Handle<BnxImageView>(this)]() -> Handle<Ui::Picture> {
            // A picture that arrives after the widget is gone finds an empty handle, which OnImage
            // ignores.
            return self ? Handle<Ui::Picture>(self) : Handle<Ui::Picture>();
        },
        std::move(afterImageChangeAction));
}

std::string BnxImageView::ImageUrl() const
{
    return _imageHelper ? _imageHelper->ImageUrl() : std::string();
}

void BnxImageView::SetImageUrl(std::string url)
{
    if (_imageHelper)
        _imageHelper->SetImageUrl(std::move(url));
}

std::string BnxImageView::DefaultImagePath() const
{
    return _imageHelper ? _imageHelper->DefaultImagePath() : std::string();
}

void BnxImageView::SetDefaultImagePath(std::string path)
{
    if (_imageHelper)
        _imageHelper->SetDefaultImagePath(std::move(path));
}

std::string BnxImageView::ErrorImagePath() const
{
    return _imageHelper ? _imageHelper->ErrorImagePath() : std::string();
}

void BnxImageView::SetErrorImagePath(std::string path)
{
    if (_imageHelper)
        _imageHelper->SetErrorImagePath(std::move(path));
}

void BnxImageView::OnDestroy()
{
    Ui::Picture::OnDestroy();
    // The member is emptied before Dispose runs, so a repeated call finds nothing to dispose.
    if (const auto loader = std::exchange(_imageHelper, nullptr))
        loader->Dispose();
}

}

DESCRIBE(Corvane::Bindwell::Binding::Vantor::Views::BnxImageView)
{
    Base<Ui::Picture>();
}
