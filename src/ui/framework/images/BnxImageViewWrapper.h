#pragma once

#include "ui/framework/images/ImageViewLoader.h"

namespace Ui {
class Picture;
}

namespace Corvane::Bindwell::Binding::Vantor::Views {

/// Serves any texture widget, reached through an accessor at each picture, from an image helper of its own. Unlike
/// the loader it stands on, it cannot be made without a helper.
class BnxImageViewWrapper : public ImageViewLoader {
public:
    /// Throws KeyError when no image helper is registered.
    explicit BnxImageViewWrapper(std::function<Handle<Ui::Picture>()> imageView);
};

}
