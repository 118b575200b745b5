/*
 * Keeps a list of the enabled input cameras and finds in it the one that serves a layer or an
 * object. Of tries the layer, then the parents, then Main. The drawing itself is left to the
 * Stage, which is invalidated whenever a camera comes, goes or is set up.
 */
#include "kits/widgets/InputCamera.h"

#include "engine/render/Camera.h"
#include "kits/widgets/drawing/Stage.h"
#include "kits/widgets/drawing/StageRenderer.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>

namespace Ui {
namespace {

/// World units before and behind the widgets, for models and particles among them.
constexpr float Reach = 10;

// In the order of enabling, which decides between two cameras for one layer. The pointers are not
// owned: OnEnable adds them and OnDisable must take them out.
std::vector<InputCamera*> activeCameras;

} // namespace

Handle<InputCamera> InputCamera::ForLayer(int layer)
{
    for (InputCamera* camera : activeCameras) {
        if (const Handle<::Camera> lens = camera->GetCamera(); lens && lens->CullingMask.Contains(layer))
            return camera;
    }
    return {};
}

Handle<InputCamera> InputCamera::Main()
{
    const Handle<InputCamera> camera = ForLayer(Layers::UI);
    // Without a camera for the UI layer, the one enabled first stands in; with none at all the
    // handle is empty.
    return camera || activeCameras.empty() ? camera : Handle(activeCameras.front());
}

Handle<InputCamera> InputCamera::Of(const SceneObject& object)
{
    Handle<InputCamera> camera;
    if (object.Layer() != Layers::Default && object.Layer() != Layers::UI)
        camera = ForLayer(object.Layer());
    if (!camera)
        camera = object.GetComponentInParent<InputCamera>();
    return camera ? camera : Main();
}

std::vector<Handle<InputCamera>> InputCamera::Active()
{
    std::vector<Handle<InputCamera>> cameras(activeCameras.begin(), activeCameras.end());
    // Stable, so cameras of equal depth stay in the order of enabling.
    std::ranges::stable_sort(cameras, {}, [](const Handle<InputCamera>& camera) { return camera->GetCamera()->Depth; });
    return cameras;
}

Handle<::Camera> InputCamera::GetCamera() const
{
    return GetComponent<::Camera>();
}

void InputCamera::SetUpCamera(float depth)
{
    ::Camera& camera = *GetOrAddComponent<::Camera>();
    camera.Depth = depth;
    // Taken from the layer at the time of the call; a later change of layer needs another call.
    camera.CullingMask = LayerMask::Of(Owner().Layer());
    camera.ClearFlags = CameraClearFlags::Depth;
    camera.Orthographic = true;
    camera.OrthographicSize = 1;
    camera.NearClip = -Reach;
    camera.FarClip = Reach;
    camera.Multisampling = false;
    Stage::Get().Invalidate();
}

void InputCamera::OnCreate()
{
    // A camera that is already on the object keeps its own settings.
    if (!GetCamera())
        SetUpCamera(0);
    GetOrAddComponent<StageRenderer>();
}

void InputCamera::OnEnable()
{
    activeCameras.push_back(this);
    Stage::Get().Invalidate();
}

void InputCamera::OnDisable()
{
    std::erase(activeCameras, this);
    Stage::Get().Invalidate();
}

} // namespace Ui

DESCRIBE(Ui::InputCamera)
{
    Base<Component>();
    FIELDS(UseTouch, UseMouse, MouseDragThreshold, MouseClickThreshold, TouchDragThreshold, TouchClickThreshold);
}
