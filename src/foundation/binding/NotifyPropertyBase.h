#pragma once

#include "foundation/binding/ICustomBinding.h"
#include "kits/binding/Command.h"
#include "runtime/Property.h"

#include <unordered_map>

class NotifyPropertyBase;

/// One binding of the light framework: when a member of its source changes, something is done for its owner.
class NotifyBinder {
public:
    /// Handed to the widget's binding with every value.
    ICustomBinding::ValueApplied OnValueChangedAction;

private:
    friend class NotifyPropertyBase;
    struct Listeners;

    const NotifyPropertyBase* _owner = nullptr;
    std::weak_ptr<Listeners> _listeners;
    Command _action;
    Ptr<ICustomBinding> _widgetBinding;
    Handle<Object> _widget;
    bool _showsInWidget = false;
    bool _releasesWidget = false;
};

/// Mixed into an `Object` that is a source of light bindings, their owner, or both. Main thread only.
///
///     RegisterBind(model->Bind(this, model->Gems, &ShopView::ShowGems), true);   // a method or lambda
///     RegisterBind(model->Bind(this, model->Title, TitleText), true);            // into a widget or a field
///     RegisterBind(Bind(this, BuyButton, &ShopView::OnBuy), false);              // a button's clicks
///
/// The listened member is passed by reference and must be the source's own. A plain field is announced by hand, with
/// `OnPropertyChanged(Gems)`; a `Property` also announces itself whenever it notifies.
class NotifyPropertyBase {
public:
    NotifyPropertyBase() = default;
    /// A copy starts without bindings.
    NotifyPropertyBase(const NotifyPropertyBase&) {}
    NotifyPropertyBase& operator=(const NotifyPropertyBase&) { return *this; }
    virtual ~NotifyPropertyBase();

    /// The binding of a widget's exact class, or empty when it has none. The game hands over its `BindingManager` at
    /// start; until then no widget has a binding.
    using BindingLookup = std::function<Ptr<ICustomBinding>(const std::type_info& widgetClass)>;
    static void SetBindingLookup(BindingLookup lookup);

    /// The action takes the new value, or nothing, and its owner is held weakly. When the member is a widget that has a
    /// binding (a button), the action runs on the widget's own event; a source that is no component then gives no
    /// binder.
    template <class Owner, class Member, class F>
        requires std::is_member_function_pointer_v<F> || requires { &F::operator(); }
    Ptr<NotifyBinder> Bind(Owner* owner, Member& member, F action)
    {
        return BindAction(*owner, Refer(member), Command(owner, std::move(action)));
    }

    /// Shows the member in a widget, through the binding that `BindingManager` has for the widget's class.
    template <class Owner, class Member, class Widget>
    Ptr<NotifyBinder> Bind(Owner* owner, Member& member, Handle<Widget> widget)
    {
        return BindWidget(*owner, Refer(member), widget, typeid(Widget));
    }

    /// Copies the member into a field or property of the owner.
    template <class Owner, class Member, class Field, class C>
        requires(!std::is_function_v<Field>)
    Ptr<NotifyBinder> Bind(Owner* owner, Member& member, Field C::* field)
    {
        auto copy = [owner, field, &member] {
            if constexpr (AnyProperty<std::remove_const_t<Member>>)
                owner->*field = member.Get();
            else
                owner->*field = member;
        };
        return BindField(*owner, Refer(member), Command(owner, copy));
    }

    /// Keeps the binder until `UnregisterBind`. With `runOnce`, every binder of its member runs now. None is harmless.
    Ptr<NotifyBinder> RegisterBind(Ptr<NotifyBinder> binder, bool runOnce);
    Ptr<NotifyBinder> RegisterBind(Ptr<NotifyBinder> binder, ICustomBinding::ValueApplied onValueChangedAction,
                                   bool runOnce);

    /// Runs the binders of one of this object's members, in the order bound.
    template <class Member> void OnPropertyChanged(Member& member) { RunBindersOf(&member); }

    /// Takes every binder that this object registered off its source.
    void UnregisterBind();
    /// The same, logging each source.
    void PrintBind();
    virtual void Close() { UnregisterBind(); }

protected:
    /// Components treat widgets a little differently: see `Bind`.
    virtual bool IsBehaviour() const { return false; }

private:
    struct MemberReference {
        const void* Address = nullptr;
        std::function<Value()> Read;
        const PropertyBase* Notifier = nullptr;
        const std::type_info* WidgetClass = nullptr;
    };

    template <class Member> static MemberReference Refer(Member& member)
    {
        using Plain = std::remove_const_t<Member>;
        if constexpr (AnyProperty<Plain>)
            return {&member, [&member] { return Value::From(member.Get()); }, &member, nullptr};
        else
            return {&member, [&member] { return Value::From(member); }, nullptr, WidgetClassOf(&member)};
    }
    template <class Widget> static const std::type_info* WidgetClassOf(const Handle<Widget>*)
    {
        return &typeid(Widget);
    }
    static const std::type_info* WidgetClassOf(const void*) { return nullptr; }

    Ptr<NotifyBinder> BindAction(const NotifyPropertyBase& owner, MemberReference member, Command action);
    Ptr<NotifyBinder> BindField(const NotifyPropertyBase& owner, MemberReference member, Command copy);
    Ptr<NotifyBinder> BindWidget(const NotifyPropertyBase& owner, MemberReference member, Handle<Object> widget,
                                 const std::type_info& widgetClass);
    Ptr<NotifyBinder> AddToBindingList(const NotifyPropertyBase& owner, MemberReference member);
    void RunBindersOf(const void* member);
    static void Run(const std::shared_ptr<NotifyBinder::Listeners>& listeners);
    static void RemoveBind(const NotifyBinder& binder);

    std::unordered_map<const void*, std::shared_ptr<NotifyBinder::Listeners>> _listenersByMember;
    std::vector<Ptr<NotifyBinder>> _registered;
};
