#pragma once

#include "kits/binding/DisposableOwner.h"
#include "kits/binding/ViewModelBase.h"

#include <functional>

namespace Corvane::Interactivity {
class InteractionRequest;
}

namespace Corvane::Bindwell::Plugins::UserInteraction {
class IBnxUserInteraction;
}

namespace Vessa::Bindwell::ViewModels {

class IVisible {
public:
    virtual ~IVisible() = default;
    /// After every showing and hiding of the screen.
    virtual void OnVisible(bool isVisible) = 0;
};

/// A view model that owns subscriptions and can close itself. Its screen disposes it, once, when it is destroyed; by
/// convention that is where it reports to its opener.
class BaseViewModel : public ViewModelBase, public DisposableOwner, public IDisposable, public IVisible {
public:
    Command CloseCommand{this, &BaseViewModel::DoClose};

    virtual bool DoClose();
    /// What the back key does: closes what the screen shows over itself (`CloseTopPanel`), else the screen as its
    /// close button does, unless the screen shows a way back to the one it came from, where it goes back as that button
    /// does.
    virtual bool DoBack() { return (CloseTopPanel && CloseTopPanel()) || DoClose(); }
    /// Set by a screen that shows panels of its own over itself: closes the one on top as its own way out does, and
    /// answers whether the key was spent, also on nothing where a tap could not reach that way out now.
    std::function<bool()> CloseTopPanel;
    void OnVisible(bool) override {}
    void Dispose() override { ClearDisposables(); }

    /// That of the screen that the player sees, if any.
    static Ptr<ViewModelBase> GetVisibleViewModel();
    static Ptr<Corvane::Bindwell::Plugins::UserInteraction::IBnxUserInteraction> UserInteraction();

protected:
    virtual void RegisterDisposables() {}

    /// Both deliver on the main thread. The signal must be a member of this view model.
    template <class T> void RaiseEvent(const Signal<T>& event, std::decay_t<T> value)
    {
        OnMainThread(Keep(this, [&event, value = std::move(value)] { event.Raise(value); }));
    }
    static void RaiseRequest(const Ptr<Corvane::Interactivity::InteractionRequest>& request, Value context,
                             std::function<void()> callback);

private:
    static void OnMainThread(std::function<void()> action);
};

/// A view model that knows the one that owns it.
template <class T> class ChildViewModel : public BaseViewModel {
public:
    explicit ChildViewModel(const Ptr<T>& parent) : _parent(parent)
    {
        if (!parent)
            throw ArgumentError("parent");
    }

    Ptr<T> Parent() const { return _parent.Lock(); }

private:
    WeakPtr<T> _parent;
};

}
