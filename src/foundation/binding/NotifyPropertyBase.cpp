/*
 * Connects members of a source object to actions and widgets. Binders are grouped by the member's
 * address; the first one stores how to read the member and watches its notifier, and a notice runs
 * the whole group. A Bind method creates a binder, RegisterBind keeps it in the list and can run
 * it at once, and UnregisterBind releases the widgets and takes the binders out. The source owns
 * the groups while binders and notices point back weakly, so either side may go first.
 */
#include "foundation/binding/NotifyPropertyBase.h"

#include "runtime/Log.h"

/// The binders of one member. Its source owns it, so an owner that outlives the source finds nothing to remove.
struct NotifyBinder::Listeners {
    // Weak because the source owns this group; a strong pointer would form a cycle.
    std::weak_ptr<Object> Source;
    std::function<Value()> Read;
    Subscription Notices;
    std::vector<Ptr<NotifyBinder>> Binders;
};

namespace {

NotifyPropertyBase::BindingLookup& TheLookup()
{
    // Created on first use, so it is ready even if a lookup is set during static initialisation.
    static NotifyPropertyBase::BindingLookup lookup;
    return lookup;
}

Ptr<ICustomBinding> FindBinding(const std::type_info& widgetClass)
{
    return TheLookup() ? TheLookup()(widgetClass) : nullptr;
}

}

void NotifyPropertyBase::SetBindingLookup(BindingLookup lookup)
{
    TheLookup() = std::move(lookup);
}

// Takes the binders off their sources; releasing widgets is left to UnregisterBind.
NotifyPropertyBase::~NotifyPropertyBase()
{
    for (const auto& binder : _registered)
        RemoveBind(*binder);
}

Ptr<NotifyBinder> NotifyPropertyBase::BindAction(const NotifyPropertyBase& owner, MemberReference member,
                                                 Command action)
{
    const auto widgetBinding = member.WidgetClass ? FindBinding(*member.WidgetClass) : nullptr;
    Handle<Object> widget;
    // A member that is itself a widget gets its own event hooked to the action. For an object that
    // is no behaviour that is the whole binding, so null comes back, which RegisterBind accepts.
    if (widgetBinding) {
        widget = member.Read().To<Handle<Object>>();
        widgetBinding->BindOnSelfChange(widget, [action](const Value& sender) { action.Execute(sender); });
        if (!IsBehaviour())
            return nullptr;
    }
    const auto binder = AddToBindingList(owner, std::move(member));
    binder->_action = std::move(action);
    binder->_widgetBinding = widgetBinding;
    binder->_widget = widget;
    binder->_releasesWidget = widgetBinding != nullptr;
    return binder;
}

Ptr<NotifyBinder> NotifyPropertyBase::BindField(const NotifyPropertyBase& owner, MemberReference member, Command copy)
{
    // Runs the binders already on this member. The new one is added afterwards and so does not
    // take part.
    if (IsBehaviour())
        RunBindersOf(member.Address);
    const auto binder = AddToBindingList(owner, std::move(member));
    binder->_action = std::move(copy);
    return binder;
}

Ptr<NotifyBinder> NotifyPropertyBase::BindWidget(const NotifyPropertyBase& owner, MemberReference member,
                                                 Handle<Object> widget, const std::type_info& widgetClass)
{
    const auto widgetBinding = FindBinding(widgetClass);
    // Checked before a binder is added, so the throw leaves nothing half bound.
    if (!widgetBinding)
        throw KeyError("Values cannot be bound to a {}", TypeName(widgetClass));
    // The action may stay empty, because _showsInWidget makes Run use the widget binding instead.
    const auto binder = BindField(owner, std::move(member), {});
    binder->_widgetBinding = widgetBinding;
    binder->_widget = std::move(widget);
    binder->_showsInWidget = true;
    binder->_releasesWidget = !IsBehaviour();
    return binder;
}

Ptr<NotifyBinder> NotifyPropertyBase::AddToBindingList(const NotifyPropertyBase& owner, MemberReference member)
{
    // One group for each address, so the address must stay that of the same member while it is
    // bound. Later binders reuse the first one's Read and watch.
    auto& listeners = _listenersByMember[member.Address];
    if (!listeners) {
        listeners = std::make_shared<NotifyBinder::Listeners>();
        listeners->Source = dynamic_cast<const Object&>(*this).WeakSelf();
        listeners->Read = std::move(member.Read);
        // Captured weakly, since the group holds the subscription and would otherwise keep itself
        // alive.
        if (member.Notifier)
            listeners->Notices = member.Notifier->Watch([weak = std::weak_ptr(listeners)] { Run(weak.lock()); });
    }
    const auto binder = listeners->Binders.emplace_back(New<NotifyBinder>());
    binder->_owner = &owner;
    binder->_listeners = listeners;
    return binder;
}

Ptr<NotifyBinder> NotifyPropertyBase::RegisterBind(Ptr<NotifyBinder> binder, bool runOnce)
{
    // Taken out before binder is moved away. A behaviour starts with an empty callback, others
    // keep the one already set.
    auto kept = binder && !IsBehaviour() ? binder->OnValueChangedAction : nullptr;
    return RegisterBind(std::move(binder), std::move(kept), runOnce);
}

Ptr<NotifyBinder> NotifyPropertyBase::RegisterBind(Ptr<NotifyBinder> binder,
                                                   ICustomBinding::ValueApplied onValueChangedAction, bool runOnce)
{
    if (!binder)
        return nullptr;
    binder->OnValueChangedAction = std::move(onValueChangedAction);
    _registered.push_back(binder);
    // Runs the member's whole group, so earlier binders see the value again too.
    if (runOnce)
        Run(binder->_listeners.lock());
    return binder;
}

void NotifyPropertyBase::RunBindersOf(const void* member)
{
    // Copies the shared pointer, so the group survives if a binder changes the map during the run.
    if (const auto found = _listenersByMember.find(member); found != _listenersByMember.end())
        Run(std::shared_ptr(found->second));
}

void NotifyPropertyBase::Run(const std::shared_ptr<NotifyBinder::Listeners>& listeners)
{
    if (!listeners)
        return;
    // A binder may let go of the source, and add or remove binders.
    const auto source = listeners->Source.lock();
    // Goes by index and reads the size anew on each turn, because an action may add binders and so
    // invalidate iterators.
    for (std::size_t i = 0; i < listeners->Binders.size(); ++i) {
        const Ptr<NotifyBinder> binder = listeners->Binders[i];
        // The binder is held by the copy above even if its action removes it. A widget binder
        // whose widget has gone is skipped.
        if (!binder->_showsInWidget)
            binder->_action.Execute(listeners->Read());
        else if (binder->_widget)
            binder->_widgetBinding->OnValueChanged(binder->_widget, listeners->Read(), binder->OnValueChangedAction);
    }
}

void NotifyPropertyBase::RemoveBind(const NotifyBinder& binder)
{
    // Removes all binders of the same owner from this member, not just the one passed in. If the
    // source has gone, there is nothing to do.
    if (const auto listeners = binder._listeners.lock())
        std::erase_if(listeners->Binders, [&](const auto& other) { return other->_owner == binder._owner; });
}

void NotifyPropertyBase::UnregisterBind()
{
    // The list is emptied first, so a call that comes back here during the release finds nothing
    // to release twice.
    for (const auto& binder : std::exchange(_registered, {})) {
        if (binder->_releasesWidget && binder->_widget)
            binder->_widgetBinding->OnUnRegister(binder->_widget);
        RemoveBind(*binder);
    }
}

// Logs the value of each binder whose source still lives, then unregisters them all, so the
// bindings do not survive the printing.
void NotifyPropertyBase::PrintBind()
{
    for (const auto& binder : _registered) {
        const auto listeners = binder->_listeners.lock();
        if (const auto source = listeners ? listeners->Source.lock() : nullptr)
            Log::Info("{}_{}", source->ToString(), listeners->Read());
    }
    UnregisterBind();
}
