#pragma once

#include "kits/widgets/Picture.h"

#include <functional>

namespace Corvane::Bindwell::Binding::Vantor::Views {

class BnxImageViewLoader;

/// A texture widget whose picture comes from an address, through an image helper, with a default picture while it
/// comes and an error picture when it cannot be had. Call InitializeImageHelper before setting the paths.
class BnxImageView : public Ui::Picture {
public:
    /// Makes the loader, which fills this widget and then runs the action, if any.
    void InitializeImageHelper(std::function<void()> afterImageChangeAction = {});

    /// Empty, and ignored when set, until the helper is made or when none is registered.
    std::string ImageUrl() const;
    void SetImageUrl(std::string url);
    std::string DefaultImagePath() const;
    void SetDefaultImagePath(std::string path);
    std::string ErrorImagePath() const;
    void SetErrorImagePath(std::string path);

protected:
    void OnDestroy() override;

private:
    Ptr<BnxImageViewLoader> _imageHelper;
};

}
