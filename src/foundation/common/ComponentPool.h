#pragma once

#include "engine/scene/SceneObject.h"

#include <deque>

namespace VantorExtensions {

/// Hands out objects that carry one T, oldest first, and makes new ones when it has none. Make it with New.
template <class T> class ComponentPool : public Object {
public:
    explicit ComponentPool(int count)
    {
        for (int made = 0; made < count; ++made)
            Recycle(Make());
    }

    Handle<T> Take()
    {
        std::erase_if(_freeObjects, std::logical_not());
        if (_freeObjects.empty())
            return Make();
        const auto component = _freeObjects.front();
        _freeObjects.pop_front();
        component->GetObject()->SetActive(true);
        return component;
    }

    Handle<T> Take(Vector3 position, Quaternion rotation)
    {
        const auto component = Take();
        component->GetTransform()->SetPosition(position);
        component->GetTransform()->SetRotation(rotation);
        return component;
    }

    void Recycle(const Handle<T>& component)
    {
        component->GetObject()->SetActive(false);
        _freeObjects.push_back(component);
    }

    /// After scaled seconds.
    void Recycle(const Handle<T>& component, float delay, std::function<void()> onFree = nullptr)
    {
        component->CallLater(delay, Weak(this, [this, component, onFree] {
                                 Recycle(component);
                                 if (onFree)
                                     onFree();
                             }));
    }

    /// The objects stay in the scene, inactive.
    void Clear() { _freeObjects.clear(); }
    int Count() const { return static_cast<int>(_freeObjects.size()); }
    const Handle<T>& operator[](size_t index) const { return _freeObjects.at(index); }

private:
    static Handle<T> Make() { return SceneObject::Create("Pooled Object")->AddComponent<T>(); }

    std::deque<Handle<T>> _freeObjects;
};

}
