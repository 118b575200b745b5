#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "runtime/Log.h"

/// The base of a developer component of which one instance is used: `Instance()` is the one cached at creation, or
/// else the first active one of the scene.
template <class T> class DevSingleTon : public Component {
public:
    static Handle<T> Instance()
    {
        if (!_instance)
            _instance = Scene::FindFirst<T>();
        return _instance;
    }

protected:
    void OnCreate() override
    {
        if (_instance && _instance.Get() != this) {
            Log::Warning("Mutiple instances of singleton {}", Name());
            return;
        }
        _instance = Handle<T>(static_cast<T*>(this));
    }

private:
    static inline Handle<T> _instance;
};
