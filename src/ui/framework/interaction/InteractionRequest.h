#pragma once

#include "runtime/Signal.h"
#include "runtime/Value.h"

namespace Corvane::Interactivity {

struct Notification {
    std::string Title;
    std::string Content;
};

struct Confirmation : Notification {
    bool Confirmed = false;
};

struct InteractionRequestedEventArgs {
    /// What to show.
    Value Context;
    /// To be run when the view is done.
    std::function<void()> Callback;
};

/// Raised by a view model so that its view shows something.
class InteractionRequest : public Object {
public:
    Signal<const InteractionRequestedEventArgs&> Raised;
};

/// The view's end of an `InteractionRequest`, which does not keep it alive. Its binding name is "SourceObject".
class InteractionRequestTrigger : public Object {
public:
    Signal<const InteractionRequestedEventArgs&> Actions;

    /// Listens to `request` in place of the one before; none detaches.
    void Attach(Ptr<InteractionRequest> request)
    {
        _request = std::move(request);
        _subscription =
            _request ? _request->Raised.Subscribe(this, &InteractionRequestTrigger::InvokeActions) : Subscription();
    }
    void Detach()
    {
        _subscription.Reset();
        _request = nullptr;
    }

private:
    void InvokeActions(const InteractionRequestedEventArgs& args) { Actions.Raise(args); }

    Ptr<InteractionRequest> _request;
    Subscription _subscription;
};

}
