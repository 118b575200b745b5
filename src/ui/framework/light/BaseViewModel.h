#pragma once

#include "foundation/binding/NotifyPropertyBase.h"
#include "runtime/Handle.h"

class UserDataService;

namespace newframework {

class BaseView;

/// The base of the light framework's view models; see docs/views.md. Its view makes it, without arguments, and owns it.
class BaseViewModel : public Object, public Observable, public NotifyPropertyBase {
public:
    Handle<BaseView> View;
    /// After the view has closed because this view model did.
    Signal<> OnClosed;

    static Ptr<::UserDataService> UserDataService();

    /// As the view is created, and in its first frame.
    virtual void OnViewShowing() {}
    virtual void OnViewShowed() {}
    /// At every tick of the time manager.
    virtual void OnViewUpdate();
    /// Releases the bindings and closes the view.
    void Close() override;

    bool IsLoading() const { return _isLoading; }
    void ShowLoadingIcon(const Handle<BaseView>& parent = {});
    void CloseLoadingIcon();
    /// The action runs at every tick past the limit, until the icon is closed. A limit below 1 is none.
    void SetLoadingTimeOut(int timeoutSecond, std::function<void()> timeOutAction);

private:
    bool _isLoading = false;
    int _loadingTimeTick = 0;
    int _loadingTimeOut = 0;
    std::function<void()> _loadingTimeOutAction;
};

}
