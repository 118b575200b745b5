/*
 * Builds an image loader on a helper that must exist, and shares the widget step with
 * BnxImageViewLoader.
 */
#include "ui/framework/images/BnxImageViewWrapper.h"

#include "kits/binding/ServiceContainer.h"
#include "ui/framework/images/BnxImageViewLoader.h"

namespace Corvane::Bindwell::Binding::Vantor::Views {

namespace {

// Runs while the base constructor's arguments are evaluated, so a missing helper throws before the
// base can log it and carry on.
Ptr<IImageHelper> RequiredImageHelper()
{
    auto helper = ServiceContainer::Resolve<IImageHelper>();
    if (!helper)
        throw KeyError("No image helper is registered");
    return helper;
}

}

BnxImageViewWrapper::BnxImageViewWrapper(std::function<Handle<Ui::Picture>()> imageView)
    : ImageViewLoader(RequiredImageHelper(), [imageView = std::move(imageView)](const Handle<Texture>& image) {
          BnxImageViewLoader::OnImage(imageView ? imageView() : Handle<Ui::Picture>(), image);
      })
{
}

}
