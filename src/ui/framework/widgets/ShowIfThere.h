#pragma once

#include "engine/scene/SceneObject.h"
#include "runtime/Handle.h"

// Shows or hides a part of a view that its template may leave out: an absent one is passed over.

inline void SetActive(const Handle<SceneObject>& object, bool active)
{
    if (object)
        object->SetActive(active);
}

template <class W> void SetActive(const Handle<W>& widget, bool active)
{
    if (widget)
        widget->GetObject()->SetActive(active);
}
