/*
 * Gives an object its one listener, first adding a hit area where a rectangle has no box collider,
 * since pointer hits are found through colliders.
 */
#include "kits/widgets/EventListener.h"

#include "kits/widgets/HitArea.h"
#include "kits/widgets/RectTransform.h"
#include "runtime/reflection/Describe.h"

namespace Ui {

Handle<EventListener> EventListener::Get(const Handle<SceneObject>& object)
{
    if (RectTransform::Of(*object) && !object->GetComponent<BoxCollider>())
        HitArea::AddTo(object);
    return object->GetOrAddComponent<EventListener>();
}

} // namespace Ui

DESCRIBE(Ui::EventListener)
{
    Base<Component>();
}
