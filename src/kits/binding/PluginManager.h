#pragma once

#include <functional>
#include <map>
#include <string>

/// Optional services that register themselves when first asked for.
class PluginManager {
public:
    void Add(std::string name, std::function<void()> load);
    /// Loads it unless it has been loaded. Throws `KeyError` for an unknown name.
    void EnsureLoaded(const std::string& name);

private:
    std::map<std::string, std::function<void()>> _loaders; // emptied by loading
};
