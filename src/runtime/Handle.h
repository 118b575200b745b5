#pragma once

#include "runtime/Ptr.h"

/// A reference to a scene thing (object, component, texture, mesh, clip), which the scene owns. It tests false
/// once the target is destroyed, and then throws `NullError` when used. Main thread only.
/// `T` may be incomplete where a handle is only held, and may be an interface of the target.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(U* target) : _target(target)
    {
        if constexpr (std::is_base_of_v<Object, U>)
            _object = target;
        else
            _object = dynamic_cast<const Object*>(target);
        if (_object)
            _life = Detail::OwnerOf(*_object);
    }

    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(const std::shared_ptr<U>& target) : Handle(target.get())
    {
    }

    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Handle(const Handle<U>& other) : Handle(other.Get())
    {
    }

    /// The target, or null when there is none or it has been destroyed.
    T* Get() const { return !_life.expired() && !_object->IsDestroyed() ? _target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T* operator->() const
    {
        T* target = Get();
        if (!target)
            Detail::ThrowAbsent(__PRETTY_FUNCTION__);
        return target;
    }
    T& operator*() const { return *operator->(); }

    /// Empty when the target is not a `U`.
    template <class U> Handle<U> As() const { return dynamic_cast<U*>(Get()); }
    template <class U> bool Is() const { return dynamic_cast<const U*>(Get()) != nullptr; }

    /// Handles are equal when they were made from the same thing, destroyed or not, so they serve as keys.
    template <class U> bool operator==(const Handle<U>& other) const
    {
        return !_life.owner_before(other._life) && !other._life.owner_before(_life);
    }
    template <class U> bool operator==(const U* target) const { return Get() == target; }
    bool operator==(std::nullptr_t) const { return !Get(); }

private:
    template <class> friend class Handle;
    friend struct std::hash<Handle>;

    T* _target = nullptr;
    const Object* _object = nullptr;
    std::weak_ptr<Object> _life;
};

template <class T> Handle(T*) -> Handle<T>;

template <class T> struct std::hash<Handle<T>> {
    std::size_t operator()(const Handle<T>& handle) const { return std::hash<const Object*>()(handle._object); }
};
