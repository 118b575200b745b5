#pragma once

#include "runtime/Error.h"
#include "runtime/Object.h"

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>

namespace Detail {
[[noreturn]] void ThrowAbsent(const char* signature);
const std::weak_ptr<Object>& OwnerOf(const Object& object);

template <class T> union Storage {
    Storage() {}
    ~Storage() {}
    T Built;
};

template <class T> struct Allocation {
    ~Allocation()
    {
        if (IsBuilt)
            Space.Built.~T();
    }
    Storage<T> Space;
    bool IsBuilt = false;
};
}

/// A shared pointer whose `->` and `*` throw `NullError` when it is empty. Pointers compare by identity.
template <class T> class Ptr : public std::shared_ptr<T> {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ptr(std::shared_ptr<U> other) : std::shared_ptr<T>(std::move(other))
    {
    }

    T* operator->() const
    {
        if (!this->get())
            Detail::ThrowAbsent(__PRETTY_FUNCTION__);
        return this->get();
    }
    T& operator*() const { return *operator->(); }

    /// Empty when the target is not a `U`.
    template <class U> Ptr<U> As() const { return std::dynamic_pointer_cast<U>(*this); }
    template <class U> bool Is() const { return dynamic_cast<const U*>(this->get()) != nullptr; }

    /// Throws `CastError` when there is a target and it is not a `U`.
    template <class U> Ptr<U> Cast() const
    {
        Ptr<U> cast = As<U>();
        if (T* target = this->get(); target && !cast)
            throw CastError("{} is not a {}", TypeName(typeid(*target)), TypeName(typeid(U)));
        return cast;
    }
};

/// A link that does not keep its target alive, such as that from a child to its parent.
template <class T> class WeakPtr : public std::weak_ptr<T> {
public:
    WeakPtr() = default;
    WeakPtr(std::nullptr_t) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    WeakPtr(const std::shared_ptr<U>& target) : std::weak_ptr<T>(target)
    {
    }

    Ptr<T> Lock() const { return this->lock(); }
    explicit operator bool() const { return !this->expired(); }

    /// Keeps the target alive to the end of the expression; throws `NullError` when it has gone.
    Ptr<T> operator->() const { return Lock(); }
};

/// Makes a shared thing. An `Object` may use `Self`, `Weak` and `Keep` from its constructor on.
template <class T, class... Args> Ptr<T> New(Args&&... args)
{
    if constexpr (std::is_base_of_v<Object, T>) {
        auto allocation = std::make_shared<Detail::Allocation<T>>();
        T* object = &allocation->Space.Built;
        {
            Construction construction(allocation, object, sizeof(T));
            ::new (static_cast<void*>(object)) T(std::forward<Args>(args)...);
        }
        allocation->IsBuilt = true;
        Construction::Finish(*object);
        return std::shared_ptr<T>(std::move(allocation), object);
    } else {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }
}

/// `Self(this)` is the owning pointer to an `Object`; it is empty inside the destructor.
template <class T> Ptr<T> Self(T* object)
{
    auto owner = Detail::OwnerOf(*object).lock();
    return owner ? std::shared_ptr<T>(std::move(owner), object) : nullptr;
}

namespace Detail {
template <class T, class F, class... Args> struct CallResult : std::invoke_result<F&, Args...> {};
template <class T, class F, class... Args>
    requires std::is_member_function_pointer_v<F>
struct CallResult<T, F, Args...> : std::invoke_result<F, T*, Args...> {};

template <class T, class F, class... Args> decltype(auto) CallOn(T* owner, F& function, Args&&... args)
{
    if constexpr (std::is_member_function_pointer_v<F>)
        return (owner->*function)(std::forward<Args>(args)...);
    else
        return function(std::forward<Args>(args)...);
}
}

/// A callback that is skipped (answering a default value) once its owner has gone or been destroyed, and keeps
/// the owner alive while it runs: `Weak(this, &Shop::Refresh)` or `Weak(this, [this](int coins) { ... })`.
template <class T, class F> auto Weak(T* owner, F function)
{
    return [self = Detail::OwnerOf(*owner), owner, function = std::move(function)]<class... Args>(
               Args&&... args) -> std::decay_t<typename Detail::CallResult<T, const F, Args...>::type> {
        if (auto alive = self.lock(); alive && !alive->IsDestroyed())
            return Detail::CallOn(owner, function, std::forward<Args>(args)...);
        return std::decay_t<typename Detail::CallResult<T, const F, Args...>::type>();
    };
}

/// A callback that keeps its owner alive, for work that must finish.
template <class T, class F> auto Keep(T* owner, F function)
{
    return [self = Self(owner), function = std::move(function)]<class... Args>(Args&&... args) ->
           typename Detail::CallResult<T, const F, Args...>::type {
               return Detail::CallOn(self.operator->(), function, std::forward<Args>(args)...);
           };
}

template <class T> struct std::hash<Ptr<T>> : std::hash<std::shared_ptr<T>> {};
