/*
 * Ties a canvas to the input camera found for its object, and supplies a root where none exists
 * above.
 */
#include "kits/canvas/CanvasRoot.h"

#include "engine/render/Camera.h"
#include "kits/widgets/InputCamera.h"
#include "kits/widgets/Root.h"
#include "runtime/reflection/Describe.h"

namespace Canvas {

Handle<Camera> CanvasRoot::WorldCamera() const
{
    const Handle<Ui::InputCamera> camera = Ui::InputCamera::Of(Owner());
    return camera ? camera->GetCamera() : Handle<Camera>();
}

void CanvasRoot::SetWorldCamera(const Handle<Camera>& camera)
{
    // An empty camera, or the one already in use, leaves the layers alone.
    if (camera && camera != WorldCamera())
        Owner().SetLayerRecursively(camera->GetObject()->Layer());
}

void CanvasRoot::OnFirstFrame()
{
    // A canvas under an existing root keeps that root's reference size.
    if (!GetComponentInParent<Ui::Root>())
        AddComponent<Ui::Root>()->ReferenceSize = ReferenceSize;
}

} // namespace Canvas

DESCRIBE(Canvas::CanvasRoot)
{
    Base<Ui::Panel>();
    FIELDS(ReferenceSize);
}
