/*
 * Wraps every request in a guarded action and passes it to the hand-off, which runs it on the main
 * thread. Shows can nest, so each keeps its own list of hints that must wait for it.
 */
#include "kits/binding/ViewDispatcher.h"

#include "kits/binding/BindingTrace.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/ScopeExit.h"

ViewDispatcher::ViewDispatcher(HandOff handOff, Ptr<IViewPresenter> presenter)
    : _handOff(std::move(handOff)), _presenter(std::move(presenter))
{
}

bool ViewDispatcher::RequestMainThreadAction(std::function<void()> action)
{
    _handOff([action = std::move(action)] {
        try {
            action();
        } catch (const std::exception& error) {
            Faults::ReportEscaped("navigation");
            BindingTrace::Error("Exception masked {}", FullText(error));
        }
    });
    return true;
}

bool ViewDispatcher::ShowViewModel(Ptr<ViewModelRequest> request)
{
    return RequestMainThreadAction(Keep(this, [this, request] { Show(request); }));
}

bool ViewDispatcher::ChangePresentation(Ptr<PresentationHint> hint)
{
    return RequestMainThreadAction([presenter = _presenter, hint] { presenter->ChangePresentation(*hint); });
}

void ViewDispatcher::HoldUntilShown(Ptr<PresentationHint> hint)
{
    // The thread is checked first because `_held` has no lock and is touched on the main thread
    // only.
    if (MainThread::IsCurrent() && !_held.empty())
        _held.back().push_back(std::move(hint));
    else
        MainThread::Post(Weak(this, [this, hint] { ChangePresentation(hint); }));
}

void ViewDispatcher::Show(const Ptr<ViewModelRequest>& request)
{
    std::vector<Ptr<PresentationHint>> held;
    {
        // If the presenter throws, the list is still popped, and its hints are dropped with it.
        _held.emplace_back();
        const ScopeExit leave([this] { _held.pop_back(); });
        _presenter->Show(request);
        // Takes the hints out before the scope ends and pops their list; they are sent once this
        // show no longer counts as in progress.
        held.swap(_held.back());
    }
    for (const auto& hint : held)
        ChangePresentation(hint);
}
