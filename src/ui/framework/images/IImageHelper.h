#pragma once

#include "runtime/Handle.h"
#include "runtime/Object.h"
#include "runtime/Signal.h"

#include <string>

class Texture;

namespace Corvane::Bindwell::Binding::Vantor::Views {

/// Fetches the picture at `ImageUrl` and tells who listens each time the picture changes: the default picture while
/// it comes, the error picture when it cannot be had. Resolved from the service container, a new one for each view.
class IImageHelper : public Object {
public:
    virtual const std::string& ImageUrl() const = 0;
    virtual void SetImageUrl(std::string url) = 0;
    /// Names of shipped pictures.
    virtual const std::string& DefaultImagePath() const = 0;
    virtual void SetDefaultImagePath(std::string path) = 0;
    virtual const std::string& ErrorImagePath() const = 0;
    virtual void SetErrorImagePath(std::string path) = 0;

    /// The helper, and the picture now. The helper owns what it downloaded until the next change or its Dispose.
    Signal<IImageHelper&, const Handle<Texture>&> ImageChanged;

    /// Lets go of the pictures and stops a download; may run twice.
    virtual void Dispose() = 0;
};

}
