#pragma once

#include "ui/framework/images/ImageViewLoader.h"

namespace Ui {
class Picture;
}

namespace Corvane::Bindwell::Binding::Vantor::Views {

/// An image loader that fills a texture widget, asked for afresh at each picture, and then runs an optional step.
class BnxImageViewLoader : public ImageViewLoader {
public:
    BnxImageViewLoader(std::function<Handle<Ui::Picture>()> imageViewAccess,
                       std::function<void()> afterImageChangeAction = {});

    /// The widget shows the image; nothing happens when either is missing.
    static void OnImage(const Handle<Ui::Picture>& imageView, const Handle<Texture>& image);
};

}
