#include "bundles/loaders/AbstractLoader.h"

#include "engine/scene/Frame.h"
#include "runtime/Log.h"

#include <map>

namespace Vessa::Loader {
namespace {

using Registry = std::map<std::type_index, std::map<std::string, Ptr<AbstractLoader>>>;

Registry& Loaders()
{
    static Registry registry;
    return registry;
}

/// A loader belongs to the run that made it: what it holds or is still reading came from that run's folders and scene.
/// The next launch in the process starts with none, as a new process would, and no load of the last one goes on.
const FrameHook forgetAtShutdown(FramePhase::Shutdown, [] {
    for (const auto& [type, loaders] : std::exchange(Loaders(), {}))
        for (const auto& [identifier, loader] : loaders)
            // One may have gone with an earlier one, as an archive goes with its last template.
            if (loader && !loader->Unloaded())
                loader->UnloadAll();
});

}

Ptr<AbstractLoader>& AbstractLoader::Slot(std::type_index type, const std::string& identifier)
{
    Ptr<AbstractLoader>& loader = Loaders()[type][identifier];
    if (loader && loader->Unloaded())
        loader = nullptr;
    return loader;
}

void AbstractLoader::Reset(std::type_index type)
{
    const auto found = Loaders().find(type);
    if (found == Loaders().end())
        return;
    auto loaders = std::move(found->second);
    Loaders().erase(found);
    for (const auto& [identifier, loader] : loaders)
        if (loader && !loader->Unloaded())
            loader->UnloadAll();
}

void AbstractLoader::Unload(std::type_index type, const std::string& identifier)
{
    const auto found = Loaders().find(type);
    if (found == Loaders().end())
        return;
    if (const auto loader = found->second.find(identifier); loader != found->second.end() && loader->second)
        loader->second->Unload();
}

/// The loader keeps itself alive while any user's routine runs, even after it has left the registry.
Routine AbstractLoader::Load()
{
    const Ptr<AbstractLoader> self = Self(this);
    ++_uses;
    if (!std::exchange(_isStarted, true)) {
        _progress = 0;
        _error = nullptr;
        _loading = {LoadAsset()};
    }
    while (!_isUnloaded && Advance())
        co_yield Passed();
}

/// What the load's innermost step yielded, for the user's driver: a progress takes a frame, a wait its time. A routine
/// the load has only just begun takes a frame.
Yield AbstractLoader::Passed() const
{
    if (_loading.empty())
        return Nothing{};
    const Yield& current = _loading.back().Current();
    if (std::holds_alternative<Routine>(current))
        return Nothing{};
    return current;
}

bool AbstractLoader::Advance()
{
    while (!_loading.empty()) {
        const Routine routine = _loading.back();
        if (!routine.IsDone()) {
            const Yield& current = routine.Current();
            if (const auto* operation = std::get_if<Ptr<Operation>>(&current);
                operation && *operation && !(*operation)->IsDone())
                return true;
        }
        bool hasMore = false;
        try {
            hasMore = !routine.IsDone() && routine.Step();
        } catch (...) {
            _error = std::current_exception();
            _loading.clear();
            ReportError();
            break;
        }
        if (!hasMore) {
            _loading.pop_back();
            continue;
        }
        if (const auto* nested = std::get_if<Routine>(&routine.Current()); nested && *nested)
            _loading.push_back(*nested);
        return true;
    }
    if (!_error && !HasAsset()) {
        try {
            throw StateError("{} Cannot create asset", _identifier);
        } catch (...) {
            _error = std::current_exception();
        }
        ReportError();
    }
    _progress = 1;
    return false;
}

/// Tagged with the loader's class, as "PrefabLoader:Shop01|Sofa Shop01|Sofa Cannot create asset".
void AbstractLoader::ReportError() const
{
    std::string message;
    try {
        std::rethrow_exception(_error);
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = "Unknown error";
    }
    const std::string type = TypeName(typeid(*this));
    const auto name = type.rfind("::");
    // An error line, not a fault: a load fails for want of content the device has not fetched yet.
    Log::Error("{}:{} {}", name == std::string::npos ? type : type.substr(name + 2), _identifier, message);
}

// A loader that was never loaded holds no count, so letting it go means nothing; one let go more often than it was
// loaded only warns.
void AbstractLoader::Unload()
{
    if (!_isStarted)
        return;
    if (_uses < 1) {
        Log::Warning("{} Release called without Retain", _identifier);
        return;
    }
    if (--_uses == 0)
        OnAllReleased();
}

void AbstractLoader::UnloadAll()
{
    if (!_isStarted)
        return;
    if (_uses < 1) {
        Log::Warning("{} Release all called without Retain", _identifier);
        return;
    }
    _uses = 0;
    OnAllReleased();
}

void AbstractLoader::OnAllReleased()
{
    const Ptr<AbstractLoader> self = Self(this);
    _isUnloaded = true;
    _loading.clear();
    try {
        UnloadAsset();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    for (auto& [type, loaders] : Loaders())
        if (const auto found = loaders.find(_identifier); found != loaders.end() && found->second == self)
            loaders.erase(found);
}

}
