#pragma once

#include "kits/binding/PresentationHint.h"
#include "kits/binding/ViewModelRequest.h"

#include <vector>

/// Decides where screens go. Called on the main thread only.
class IViewPresenter {
public:
    virtual ~IViewPresenter() = default;
    virtual void Show(const Ptr<ViewModelRequest>& request) = 0;
    virtual void ChangePresentation(const PresentationHint& hint) = 0;
};

/// Carries shows and hints from any thread to the presenter. Each is a boundary: an error in it is a fault, and the
/// call still answers true.
class ViewDispatcher : public Object {
public:
    /// Runs work at once on the main thread, and queues it in order from any other.
    using HandOff = std::function<void(std::function<void()>)>;

    ViewDispatcher(HandOff handOff, Ptr<IViewPresenter> presenter);

    bool RequestMainThreadAction(std::function<void()> action);
    virtual bool ShowViewModel(Ptr<ViewModelRequest> request);
    bool ChangePresentation(Ptr<PresentationHint> hint);

    /// Sends the hint once the show in progress has returned; in the next frame when there is none.
    void HoldUntilShown(Ptr<PresentationHint> hint);

private:
    void Show(const Ptr<ViewModelRequest>& request);

    HandOff _handOff;
    Ptr<IViewPresenter> _presenter;
    /// One list for each show in progress, the innermost last.
    std::vector<std::vector<Ptr<PresentationHint>>> _held;
};
