/*
 * Passes pictures from an image helper to a widget. The loader subscribes when it is made and
 * stops at Dispose, which the widget calls when it is destroyed.
 */
#include "ui/framework/bindings/BnxImageView.h"

#include "engine/render/Texture.h"
#include "kits/binding/BindingTrace.h"
#include "kits/binding/ServiceContainer.h"
#include "runtime/reflection/Describe.h"

namespace Corvane::Bindwell::Binding::Vantor::Views {

BnxImageViewLoader::BnxImageViewLoader(std::function<Handle<Ui::Picture>()> imageViewAccess,
                                       std::function<void()> afterImageChangeAction)
    : _helper(ServiceContainer::TryResolve<IImageHelper>())
{
    if (!_helper) {
        BindingTrace::Error("No image helper is registered");
        return;
    }
    _changes = _helper->ImageChanged.Subscribe([=](const Handle<Texture>& image) {
        if (const auto imageView = imageViewAccess(); imageView && image)
            imageView->SetMainTexture(image);
        // Runs on every change, even when there was no widget or no picture to set.
        if (afterImageChangeAction)
            afterImageChangeAction();
    });
}

void BnxImageViewLoader::Dispose()
{
    // Unsubscribed first, so that disposing of the helper can no longer reach the widget. The
    // exchange makes a second call do nothing.
    _changes.Reset();
    if (const auto helper = std::exchange(_helper, nullptr))
        helper->Dispose();
}

void BnxImageView::InitializeImageHelper(std::function<void()> afterImageChangeAction)
{
    // The handle can be tested for a widget that is gone, which a bare pointer could not.
    _loader =
        New<BnxImageViewLoader>([self = Handle<Ui::Picture>(this)] { return self; }, std::move(afterImageChangeAction));
}

void BnxImageView::OnDestroy()
{
    if (_loader)
        _loader->Dispose();
    Picture::OnDestroy();
}

}

DESCRIBE(Corvane::Bindwell::Binding::Vantor::Views::BnxImageView)
{
    Base<Ui::Picture>();
}
