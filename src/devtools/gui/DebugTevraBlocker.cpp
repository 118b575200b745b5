/*
 * Puts up a panel under the target transform when OnVisible is called and switches it off in
 * OnHidden. The panel is made once, at the first showing that has both a template and a target,
 * and is reused afterwards.
 */
#include "devtools/gui/DebugTevraBlocker.h"

#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "runtime/reflection/Describe.h"

void DebugTevraBlocker::OnVisible()
{
    // A target set directly wins; the tag is searched again at each showing until it finds
    // something.
    if (!TargetCamera && !TargetCameraTag.empty())
        if (const Handle<SceneObject> canvas = Scene::FindWithTag(TargetCameraTag))
            TargetCamera = canvas->GetTransform();
    if (TevraBlockerPrefab.empty() || !TargetCamera)
        return;
    if (blocker) {
        blocker->SetActive(true);
        return;
    }
    blocker = Instantiate(Resources::Require<SceneObject>(TevraBlockerPrefab), TargetCamera);
    Transform& place = blocker->TransformReference();
    place.SetLocalPosition({0, 0, 0});
    place.SetLocalRotation(Quaternion::Identity);
    place.SetLocalScale({1, 1, 1});
}

void DebugTevraBlocker::OnHidden()
{
    if (blocker)
        blocker->SetActive(false);
}

DESCRIBE(DebugTevraBlocker)
{
    Base<Component>();
    FIELDS(TevraBlockerPrefab, TargetCamera, TargetCameraTag);
    METHODS(OnVisible, OnHidden);
}
