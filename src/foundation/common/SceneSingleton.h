#pragma once

#include "engine/scene/Scene.h"
#include "runtime/Log.h"

/// The base of a component T of which one serves the whole game and survives scene loads. A second removes itself.
/// `Init` runs once in a run of the game: an instance that replaces a destroyed one is not initialised again.
template <class T> class SceneSingleton : public Component {
public:
    /// The scene's own one, or else a temporary one made for it.
    static Handle<T> Instance()
    {
        if (_instance)
            return _instance;
        if (const auto found = Scene::FindFirst<T>()) {
            _instance = found;
        } else {
            Log::Warning("No instance of {}, a temporary one is created.", TypeName(typeid(T)));
            _isTemporary = true;
            const auto made = SceneObject::Create("_" + TypeName(typeid(T)))->AddComponent<T>();
            if (!made || !_instance)
                Log::Error("Problem during the creation of {}", TypeName(typeid(T)));
        }
        if (_instance && !_isInitialized) {
            _isInitialized = true;
            static_cast<SceneSingleton&>(*_instance).Init();
        }
        return _instance;
    }
    static void SetInstance(const Handle<T>& instance) { _instance = instance; }

    static bool IsTemporaryInstance() { return _isTemporary; }
    static void SetIsTemporaryInstance(bool temporary) { _isTemporary = temporary; }
    static bool IsInitialized() { return _isInitialized; }

protected:
    virtual void Init() {}

    void OnCreate() override
    {
        if (!_instance) {
            _instance = static_cast<T*>(this);
        } else if (_instance.Get() != this) {
            Log::Error("Another instance of {} is already exist! Destroying self...", TypeName(typeid(T)));
            return DestroyNow(this);
        }
        if (_isInitialized)
            return;
        GetTransform()->Root()->GetObject()->SurvivesSceneLoad = true;
        _isInitialized = true;
        Init();
    }

    void OnQuit() override
    {
        _instance = {};
        _isInitialized = false;
    }

private:
    static inline Handle<T> _instance;
    static inline bool _isTemporary = false;
    static inline bool _isInitialized = false;
};
