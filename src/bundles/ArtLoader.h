#pragma once

#include "engine/scene/Component.h"
#include "runtime/Signal.h"

namespace Vessa::Loader {
class PrefabLoader;
}

/// Places a copy of a template from an archive under its own object. Without both names it does nothing.
class ArtLoader : public Component {
public:
    using Action = std::function<void()>;

    std::string AssetBundleName;
    std::string PrefabName;
    Signal<> Loaded;
    Signal<> LoadError;
    Handle<SceneObject> Prefab;
    Handle<SceneObject> Art;

    /// Each replaces what an earlier load placed. The callback runs before LoadError.
    void Load(Action exceptionCallback = {});
    Routine LoadAsync(Action exceptionCallback = {});
    void LoadSync(Action exceptionCallback = {}) { LoadAsync(std::move(exceptionCallback)).RunToEnd(); }
    void LoadNow()
    {
        Unload();
        LoadSync();
    }
    void Unload();
    void RaiseLoaded() { Loaded.Raise(); }
    void RaiseLoadFailed() { LoadError.Raise(); }

private:
    void OnDestroy() override { Unload(); }
    bool AlwaysNeedsDestroyStep() const override { return true; }

    Ptr<Vessa::Loader::PrefabLoader> _prefabLoader;
    RoutineId _loading;
};
