#pragma once

#include "ui/framework/light/BaseViewModel.h"
#include "ui/framework/light/NotifyPropertyBehaviour.h"

namespace Common {
class AnimationProfile;
}
namespace Ui {
class Button;
}

namespace newframework {

/// Marks a view that waits until no other popup is open.
class IPopupView {
public:
    virtual ~IPopupView() = default;
};

/// Marks a view that closes the last one so marked.
class ISingletonView {
public:
    virtual ~ISingletonView() = default;
};

/// What every light view has in common. Views derive from `UIView<T>`.
class BaseView : public NotifyPropertyBehaviour {
public:
    /// Both are optional, and play their first group. The view goes when the closing group's end event fires.
    Handle<Common::AnimationProfile> OpenPanelAnimation;
    Handle<Common::AnimationProfile> ClosePanelAnimation;

    std::vector<Handle<BaseView>> ChildViewList;
    Signal<> OnFinishInit;
    Signal<Handle<BaseView>> OnViewOpenned;
    /// Raised once, and then cleared.
    Signal<Handle<BaseView>> OnViewClosed;
    /// The back key, while this view is on top, presses the first of these that shows and answers, as a tap would:
    /// an inner panel's close before the view's own. A view that has none showing keeps the key, and nothing happens.
    std::vector<Handle<Ui::Button>> BackButtons;

    /// Empty once the view has closed.
    const Ptr<BaseViewModel>& ViewModel() const { return _viewModel; }
    void SetViewModel(Ptr<BaseViewModel> viewModel);

    using NotifyPropertyBehaviour::Close;
    /// With `cache` the view goes back to the pool as it is, bindings and all, and `onClosed` does not run.
    virtual void Close(std::function<void()> onClosed, bool cache);

    /// Tells whether it pressed one of `BackButtons`.
    bool Back();
    /// From the start of its closing, its animation included.
    bool IsClosing() const { return _closing; }

    /// Counts frames while the view is active. With none to wait, it calls back at once.
    void DelayFrame(int frame, std::function<void()> callBack);

protected:
    /// At creation, before whoever loads the view has told the view model anything.
    virtual void Init() {}
    /// In the first frame: the place to show the view model and bind to it. Call the base first.
    virtual void FinishInit();
    /// At every tick of the time manager.
    virtual void OnGameUpdate();

    virtual Ptr<BaseViewModel> CreateViewModel() = 0;

    void OnCreate() override;
    void OnFirstFrame() override { FinishInit(); }
    void OnDestroy() override;

private:
    void FinalCloseView(const std::function<void()>& onClosed, bool cache, bool deSpawn);
    Routine CountFrames(int frame, std::function<void()> callBack);

    Ptr<BaseViewModel> _viewModel;
    Subscription _ticks;
    bool _isClosed = false;
    bool _closing = false;
};

}
