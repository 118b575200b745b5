#pragma once

#include "ui/framework/images/IImageHelper.h"

#include <functional>

namespace Corvane::Bindwell::Binding::Vantor::Views {

/// Gives each picture of a view's image helper to a callback. The helper comes from the service container; without
/// one the loader says so once and nothing ever changes. The three paths pass straight to the helper.
class ImageViewLoader : public Object {
public:
    explicit ImageViewLoader(std::function<void(const Handle<Texture>&)> imageSetAction);
    ~ImageViewLoader() override;

    std::string ImageUrl() const;
    void SetImageUrl(std::string url);
    std::string DefaultImagePath() const;
    void SetDefaultImagePath(std::string path);
    std::string ErrorImagePath() const;
    void SetErrorImagePath(std::string path);

    /// Ends the subscription and disposes the helper; may run twice.
    void Dispose();

protected:
    /// With a helper already resolved; none is said once, as above.
    ImageViewLoader(Ptr<IImageHelper> imageHelper, std::function<void(const Handle<Texture>&)> imageSetAction);

private:
    Ptr<IImageHelper> _imageHelper;
    std::function<void(const Handle<Texture>&)> _imageSetAction;
    Subscription _subscription;
};

}
