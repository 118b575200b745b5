#pragma once

#include "kits/binding/BindingSet.h"
#include "kits/binding/DisposableOwner.h"
#include "runtime/ScopeExit.h"
#include "runtime/reflection/Describe.h"

/// What screens, views and cells that bind have in common: a data context, its bindings and owned subscriptions.
class BindingOwner : public DisposableOwner {
public:
    virtual ~BindingOwner() = default;

    const Ptr<Object>& DataContext() const { return _bindingContext.DataContext(); }
    void SetDataContext(Ptr<Object> dataContext) { _bindingContext.SetDataContext(std::move(dataContext)); }
    BindingContext& GetBindingContext() { return _bindingContext; }

    /// Runs the action once there is a data context.
    void DelayBind(std::function<void()> action) { _bindingContext.DelayBind(std::move(action)); }

protected:
    /// Ends every subscription in the order they were added, then every binding: what is released still finds the
    /// widgets showing its view model. A release that fails leaves the other subscriptions, but the bindings go all
    /// the same, as a screen's do.
    void ReleaseBindings()
    {
        const ScopeExit release([this] { _bindingContext.ClearAllBindings(); });
        ClearDisposables();
    }

private:
    BindingContext _bindingContext;
};

/// Describes a class that only links its subclasses to `Parent`, such as an instance of a template.
template <class T, class Parent> struct LinkDescription : ClassDescriber<T> {
    LinkDescription() { this->template Base<Parent>(); }
    static const LinkDescription Instance;
};
template <class T, class Parent> const LinkDescription<T, Parent> LinkDescription<T, Parent>::Instance;

/// Gives a `BindingOwner` its view model under that model's own class `T`, and the place to bind to it.
template <class Owner, class T> class TypedView : public Owner {
public:
    using ViewModelType = T;

    /// Empty when there is none; throws `CastError` when it is of another class.
    Ptr<T> ViewModel() const { return this->DataContext().template Cast<T>(); }
    void SetViewModel(const Ptr<T>& viewModel) { this->SetDataContext(viewModel); }

protected:
    TypedView()
    {
        static_cast<void>(&LinkDescription<TypedView, Owner>::Instance);
        this->DelayBind([this] {
            BindingSet<T> set = CreateBindingSet();
            Bind(set);
        });
    }

    /// Runs once, with the first view model, even on an object that has not been active yet; the set is applied
    /// afterwards. Later view models take over the same bindings.
    virtual void Bind(BindingSet<T>&) {}

    /// For bindings made at another time; call its `Apply`.
    BindingSet<T> CreateBindingSet() { return BindingSet<T>(this->GetBindingContext()); }
};
