#pragma once

#include "engine/math/Bounds.h"
#include "engine/scene/SceneObject.h"

namespace Ui {

/// Around all widgets on and under `content`, in the space of `relativeTo`,
/// after laying them out.
Bounds WidgetBounds(const Handle<Transform>& relativeTo, const Handle<Transform>& content,
                    bool includeInactive = false);
inline Bounds WidgetBounds(const Handle<Transform>& content, bool includeInactive = false)
{
    return WidgetBounds(content, content, includeInactive);
}

enum class Shifted { Nothing, Panels, Widgets };
/// Adds to the depths of the panels on and under an object or, when it has
/// none, of its widgets. Sums saturate.
Shifted ShiftDepths(const Handle<SceneObject>& object, int amount);
/// Renumbers the active panels from 0 and keeps their order.
void NormalizePanelDepths();
/// The same for the widgets on and under an object.
void NormalizeWidgetDepths(const Handle<SceneObject>& object);

/// Copies a template to the origin of a parent, unscaled and on the parent's
/// layer.
Handle<SceneObject> AddChild(const Handle<SceneObject>& parent, const Handle<SceneObject>& original);

} // namespace Ui
