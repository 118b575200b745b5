#pragma once

#include <functional>
#include <map>
#include <string>

/// Optional services that register themselves when first asked for.
class PluginManager {
public:
    /// Replaces one of the same name, and with it whether that one was loaded.
    void Add(std::string name, std::function<void()> load);
    bool Has(const std::string& name) const { return _loaders.contains(name); }
    /// Loads it unless it has been loaded. Throws `KeyError` for an unknown name.
    void EnsureLoaded(const std::string& name);

private:
    std::map<std::string, std::function<void()>> _loaders; // emptied by loading
};
