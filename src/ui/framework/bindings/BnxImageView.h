#pragma once

#include "kits/binding/DisposableOwner.h"
#include "kits/widgets/Picture.h"

namespace Corvane::Bindwell::Binding::Vantor::Views {

/// Fetches pictures by address. The game registers none, so the classes below load nothing unless one is supplied.
class IImageHelper : public IDisposable {
public:
    Signal<Handle<Texture>> ImageChanged;
    std::string DefaultImagePath;
    std::string ErrorImagePath;

    virtual std::string ImageUrl() const = 0;
    virtual void SetImageUrl(std::string url) = 0;
};

/// Puts each picture of a new image helper into whichever widget the accessor then gives.
class BnxImageViewLoader : public IDisposable {
public:
    explicit BnxImageViewLoader(std::function<Handle<Ui::Picture>()> imageViewAccess,
                                std::function<void()> afterImageChangeAction = {});

    /// Empty when none is registered.
    const Ptr<IImageHelper>& Helper() const { return _helper; }
    void Dispose() override;

private:
    Ptr<IImageHelper> _helper;
    Subscription _changes;
};

/// A picture widget with a loader of its own.
class BnxImageView : public Ui::Picture {
public:
    void InitializeImageHelper(std::function<void()> afterImageChangeAction = {});
    /// Empty before `InitializeImageHelper`, and when none is registered.
    Ptr<IImageHelper> Helper() const { return _loader ? _loader->Helper() : nullptr; }

protected:
    void OnDestroy() override;

private:
    Ptr<BnxImageViewLoader> _loader;
};

}
