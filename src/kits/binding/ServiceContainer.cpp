/*
 * Maps types to providers, functions that hand out a held object or construct a new one. Lookups
 * go through `Find`, while callbacks for a type not yet registered wait until `Add` brings it. One
 * mutex, which is not recursive, guards everything, so providers, callbacks and service
 * destructors run outside it: each may call the container again.
 */
#include "kits/binding/ServiceContainer.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace {

struct Registrations {
    std::mutex Mutex;
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>()>> Providers;
    std::vector<std::type_index> Order;
    std::unordered_map<std::type_index, std::vector<std::function<void()>>> Waiting;
};

/// Never destroyed: services are resolved from destructors and from workers that outlive `main`.
Registrations& Registered()
{
    static auto& registrations = *new Registrations;
    return registrations;
}

}

void ServiceContainer::Add(const std::type_info& key, Provider provider)
{
    Registrations& all = Registered();
    std::unique_lock lock(all.Mutex);
    // A replacement keeps the first place: after A, B and A again, `Clear` releases B before A.
    if (!all.Providers.contains(key))
        all.Order.emplace_back(key);
    // The swap leaves the old provider in the parameter, so it is destroyed after the unlock,
    // perhaps with its service.
    all.Providers[key].swap(provider);
    const auto waiting = all.Waiting.extract(key);
    lock.unlock();

    if (waiting) {
        for (const auto& callback : waiting.mapped())
            callback();
    }
}

bool ServiceContainer::Has(const std::type_info& key)
{
    std::lock_guard lock(Registered().Mutex);
    return Registered().Providers.contains(key);
}

std::shared_ptr<void> ServiceContainer::Find(const std::type_info& key)
{
    Registrations& all = Registered();
    std::unique_lock lock(all.Mutex);
    const auto found = all.Providers.find(key);
    if (found == all.Providers.end())
        return nullptr;
    // A copy, which stays valid if the type is replaced while it runs. Constructing a service may
    // resolve others, hence the unlock.
    const Provider provider = found->second;
    lock.unlock();
    return provider();
}

std::shared_ptr<void> ServiceContainer::Get(const std::type_info& key)
{
    if (auto service = Find(key))
        return service;
    throw KeyError("No service is registered for {}", TypeName(key));
}

void ServiceContainer::Await(const std::type_info& key, std::function<void()> callback)
{
    Registrations& all = Registered();
    std::unique_lock lock(all.Mutex);
    // Checked and queued under one lock, so that a registration cannot slip in between and leave
    // the callback waiting.
    if (!all.Providers.contains(key))
        return all.Waiting[key].push_back(std::move(callback));
    lock.unlock();
    callback();
}

void ServiceContainer::Clear()
{
    Registrations& all = Registered();
    std::unique_lock lock(all.Mutex);
    const auto waiting = std::exchange(all.Waiting, {});
    while (!all.Order.empty()) {
        auto service = all.Providers.extract(all.Order.back());
        all.Order.pop_back();
        lock.unlock();
        // Destroyed unlocked, while older services can still be resolved. The loop then looks at
        // `Order` afresh, so whatever a destructor registers is released too.
        service = {};
        lock.lock();
    }
    // `waiting` is destroyed before `lock`, being declared after it; without this, the dropped
    // callbacks would be destroyed under the mutex.
    lock.unlock();
}
