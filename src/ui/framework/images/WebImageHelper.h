#pragma once

#include "ui/framework/images/IImageHelper.h"

class WebRequest;

namespace Corvane::Bindwell::Binding::Vantor::Views {

/// The game's image helper: downloads the picture at an address of the back end (a path alone is taken from there),
/// shows the default picture while it comes and the error picture when it fails, which offline is always. A newer
/// address drops the download of the older. Main thread only.
class WebImageHelper : public IImageHelper {
public:
    ~WebImageHelper() override;

    const std::string& ImageUrl() const override { return _imageUrl; }
    /// Starts the download; an empty address shows the default picture alone.
    void SetImageUrl(std::string url) override;
    const std::string& DefaultImagePath() const override { return _defaultImagePath; }
    void SetDefaultImagePath(std::string path) override { _defaultImagePath = std::move(path); }
    const std::string& ErrorImagePath() const override { return _errorImagePath; }
    void SetErrorImagePath(std::string path) override { _errorImagePath = std::move(path); }

    void Dispose() override;

private:
    void Downloaded(WebRequest& request);
    void ShowShipped(const std::string& path);
    void Show(const Handle<Texture>& image);
    void Drop();

    std::string _imageUrl;
    std::string _defaultImagePath;
    std::string _errorImagePath;
    Ptr<WebRequest> _request;
    Subscription _completion;
    /// What it downloaded and shows now; shipped pictures belong to the resources.
    Handle<Texture> _downloaded;
};

}
