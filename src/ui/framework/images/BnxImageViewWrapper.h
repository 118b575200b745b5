#pragma once

#include "runtime/Handle.h"
#include "runtime/Object.h"
#include "runtime/Signal.h"

#include <functional>
#include <string>

class Texture;

namespace Ui {
class Picture;
}

namespace Corvane::Bindwell::Binding::Vantor::Views {

class IImageHelper;

/// Serves any texture widget, reached through an accessor at each picture, from an image helper of its own.
class BnxImageViewWrapper : public Object {
public:
    /// Throws KeyError when no image helper is registered.
    explicit BnxImageViewWrapper(std::function<Handle<Ui::Picture>()> imageView);
    ~BnxImageViewWrapper() override;

    std::string ImageUrl() const;
    void SetImageUrl(std::string url);
    std::string DefaultImagePath() const;
    void SetDefaultImagePath(std::string path);
    std::string ErrorImagePath() const;
    void SetErrorImagePath(std::string path);

    /// Disposes the helper; may run twice.
    void Dispose();

private:
    std::function<Handle<Ui::Picture>()> _imageView;
    Ptr<IImageHelper> _imageHelper;
    Subscription _subscription;
};

}
