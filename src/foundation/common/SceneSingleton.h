#pragma once

#include "engine/scene/Scene.h"
#include "runtime/Log.h"

/// The base of a component T of which one serves the whole game and survives scene loads. A second removes itself.
template <class T> class SceneSingleton : public Component {
public:
    /// The scene's own one, or else a temporary one made for it.
    static Handle<T> Instance()
    {
        if (_instance)
            return _instance;
        if (const auto found = Scene::FindFirst<T>()) {
            found->Become();
            return _instance;
        }
        Log::Warning("No instance of {}, a temporary one is created.", TypeName(typeid(T)));
        _isTemporary = true;
        if (!SceneObject::Create("_" + TypeName(typeid(T)))->AddComponent<T>() || !_instance)
            Log::Error("Problem during the creation of {}", TypeName(typeid(T)));
        return _instance;
    }

    static bool IsTemporaryInstance() { return _isTemporary; }
    static bool IsInitialized() { return static_cast<bool>(_instance); }

protected:
    /// Runs when the component becomes the instance.
    virtual void Init() {}

    void OnCreate() override
    {
        if (_instance) {
            Log::Error("Another instance of {} is already exist! Destroying self...", TypeName(typeid(T)));
            return DestroyNow(this);
        }
        Become();
    }

private:
    void Become()
    {
        _instance = static_cast<T*>(this);
        GetTransform()->Root()->GetObject()->SurvivesSceneLoad = true;
        Init();
    }

    static inline Handle<T> _instance;
    static inline bool _isTemporary = false;
};
