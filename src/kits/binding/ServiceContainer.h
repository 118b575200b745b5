#pragma once

#include "runtime/Ptr.h"

#include <functional>

/// The process-wide services, by class or interface. Registering a type again replaces it. Any thread may call.
/// `T` may be incomplete where it is only resolved.
class ServiceContainer {
public:
    ServiceContainer() = delete;

    /// Registers one object; call it once for each type that the object is to be found under.
    template <class T> static void Register(std::type_identity_t<Ptr<T>> service)
    {
        Add(typeid(T*), [service] { return std::shared_ptr<void>(service); });
    }

    /// Every resolve of `T` constructs a new `Concrete`.
    template <class T, class Concrete = T> static void RegisterType()
    {
        Add(typeid(T*), [] { return std::shared_ptr<void>(Ptr<T>(Construct<Concrete>())); });
    }

    /// Throws `KeyError` when nothing is registered.
    template <class T> static Ptr<T> Resolve() { return std::static_pointer_cast<T>(Get(typeid(T*))); }
    template <class T> static Ptr<T> TryResolve() { return std::static_pointer_cast<T>(Find(typeid(T*))); }
    template <class T> static bool CanResolve() { return Has(typeid(T*)); }

    /// Makes a `T`, resolving each `Ptr` that its constructor takes.
    template <class T> static Ptr<T> Construct() { return ConstructWith<T>(); }

    /// Calls back once, as soon as `T` is registered: at once if it is.
    template <class T> static void WhenRegistered(std::function<void(Ptr<T>)> callback)
    {
        Await(typeid(T*), [callback = std::move(callback)] { callback(Resolve<T>()); });
    }

    /// Lets go of every service, the newest first.
    static void Clear();

private:
    using Provider = std::function<std::shared_ptr<void>()>;

    struct Dependency {
        template <class S> operator Ptr<S>() const { return Resolve<S>(); }
    };

    template <class T, class... Dependencies> static Ptr<T> ConstructWith()
    {
        static_assert(sizeof...(Dependencies) <= 6,
                      "The class needs a public constructor that takes only Ptrs to services");
        if constexpr (std::is_constructible_v<T, Dependencies...>)
            return New<T>(Dependencies()...);
        else if constexpr (sizeof...(Dependencies) <= 6)
            return ConstructWith<T, Dependency, Dependencies...>();
    }

    static void Add(const std::type_info& key, Provider provider);
    static bool Has(const std::type_info& key);
    static std::shared_ptr<void> Find(const std::type_info& key);
    static std::shared_ptr<void> Get(const std::type_info& key);
    static void Await(const std::type_info& key, std::function<void()> callback);
};
