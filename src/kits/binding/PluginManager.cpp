/*
 * Runs a loader once per `Add` and keeps the emptied entry, so that the name stays known.
 */
#include "kits/binding/PluginManager.h"

#include "runtime/Error.h"

#include <utility>

void PluginManager::Add(std::string name, std::function<void()> load)
{
    _loaders.insert_or_assign(std::move(name), std::move(load));
}

void PluginManager::EnsureLoaded(const std::string& name)
{
    const auto found = _loaders.find(name);
    if (found == _loaders.end())
        throw KeyError("There is no plug-in {}", name);
    // Emptied before the call, so a loader that asks for its own name does not recurse. One that
    // throws counts as loaded.
    if (const auto load = std::exchange(found->second, nullptr))
        load();
}
