#pragma once

#include "kits/binding/Command.h"
#include "kits/binding/ComputedProperty.h"
#include "kits/binding/ViewModelRequest.h"
#include "runtime/ObservableList.h"

#include <atomic>

struct PresentationHint;

/// What a view binds to, and how screens ask for one another. Navigation may be asked from any thread; on the main
/// thread it happens inside the call. Each call answers false only when no dispatcher would take it.
class ViewModelBase : public Object, public Observable {
public:
    /// Who opened this screen; still empty in `Init` and `Start`.
    Ptr<Requester> RequestedBy;

    /// A view model hides this with its own public `Init`, which may take one record of any type.
    void Init() {}
    virtual void ReloadState(const SavedState&) {}
    virtual void Start() {}

    /// `ShowViewModel<ShopViewModel>({.Page = 2}, Weak(this, &Menu::OnShopClosed))`.
    template <class T> static bool ShowViewModel(ParametersOf<T> parameters = {}, ResultCallback callback = {})
    {
        return Show(ViewModelRequest::For<T>(std::move(parameters)), std::move(callback));
    }
    /// The callback goes with the request; the instance keeps the opener it already has.
    static bool ShowViewModel(Ptr<ViewModelBase> instance, ResultCallback callback = {});

    /// Only asks: the view model is disposed with its view, once the closing transition has ended. A close from inside
    /// `Init` or `Start` waits for the show to return; one for a view model whose view has gone is dropped.
    static bool Close(const Ptr<ViewModelBase>& viewModel);
    static bool ClearTop();
    static bool ClearStack();
    static bool Clear();
    static bool ChangePresentation(Ptr<PresentationHint> hint);

    /// Calls the opener's callback, if there is one.
    void ReportToOpener(const Value& result = {}) const;

    /// For the view, as it lets go of this view model.
    void MarkReleased() { _stage = Stage::Released; }

private:
    friend class ViewModelRequest;
    enum class Stage { Loading, Live, Released };

    static bool Show(Ptr<ViewModelRequest> request, ResultCallback callback);

    std::atomic<Stage> _stage = Stage::Live;
};
