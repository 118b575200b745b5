/*
 * Flies a second camera through the scene by pushing the physics body on its object and turning
 * its transform with the mouse. OnFrame reads the function keys first and then, if control is
 * taken and the body's rotation is frozen, passes the frame to MoveDirection and MouseLookUpdate.
 * The hints are drawn apart from this, by a pass that lives only while the component is enabled.
 */
#include "devtools/gui/DevCamera.h"

#include "devtools/gui/DevGui.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"

#include <imgui.h>

DevCamera::DevCamera() = default;
// Defined here because the header only declares DevGui::Pass, and the unique_ptr needs the whole
// type to destroy it.
DevCamera::~DevCamera() = default;

void DevCamera::OnCreate()
{
    if (const Handle<Camera> camera = GetComponent<Camera>())
        camera->Viewport = defaultScreen;
    // OnFrame also takes this as a condition for flying: a body whose rotation is set free again
    // no longer answers the keys or the mouse.
    if (const Handle<Body> body = GetComponent<Body>())
        body->FreezeRotation = true;
    NextCamera();
}

void DevCamera::OnEnable()
{
    _pass = std::make_unique<DevGui::Pass>([this] { DrawHints(); }, 5);
}

void DevCamera::OnDisable()
{
    // The pass calls back into this object, so it must not outlast the enabled time.
    _pass.reset();
}

// With three cameras, of which the second is this object's own, calls go to the first, the third
// and then the first again.
void DevCamera::NextCamera()
{
    const std::vector<Handle<Camera>> cameras = Camera::All();
    // The list is fetched anew on each call and may have become shorter than the index kept from
    // the last one.
    if (cameraPt >= std::ssize(cameras))
        cameraPt = 0;
    if (cameras.size() < 2)
        return;
    // Each call visits the next of the others; none of them is this object's own.
    for (int looked = 0; looked < std::ssize(cameras); ++looked) {
        const Handle<Camera>& camera = cameras[static_cast<size_t>(cameraPt)];
        // Moved on before the camera is tested, so that a skipped one doesn't hold up the search.
        cameraPt = (cameraPt + 1) % static_cast<int>(cameras.size());
        if (!camera || camera->GetObject() == GetObject())
            continue;
        GetTransform()->SetPosition(camera->GetTransform()->Position());
        GetTransform()->SetRotation(camera->GetTransform()->Rotation());
        return;
    }
}

void DevCamera::ToggleDevCameraControl()
{
    takeControl = !takeControl;
    if (const Handle<Kit::CursorLock> cursor = GetComponent<Kit::CursorLock>())
        cursor->SetHidden(takeControl);
}

void DevCamera::ToggleFullscreen(bool full)
{
    if (const Handle<Camera> camera = GetComponent<Camera>())
        camera->Viewport = full ? fullScreen : defaultScreen;
    // Kept even if the object has no camera, as the next toggle starts from it.
    IsFull = full;
}

float DevCamera::Push() const
{
    const bool faster = Input::IsHeld(Key::LeftShift) || Input::WasPressed(Key::RightShift);
    // With the default values 5, or 50 while the left Shift is held.
    return movement.speed * (faster ? movement.multiply : 1);
}

void DevCamera::OnFrame()
{
    if (Input::WasPressed(Key::F1))
        showHints = !showHints;
    if (Input::WasPressed(Key::F2))
        ToggleDevCameraControl();
    if (Input::WasPressed(Key::F3))
        ToggleFullscreen();
    if (Input::WasReleased(Key::F4))
        NextCamera();
    // Without a body there is nothing to move by.
    const Handle<Body> body = GetComponent<Body>();
    // The function keys above work without control; only flying needs it.
    if (body && body->FreezeRotation && takeControl) {
        MoveDirection();
        MouseLookUpdate();
    }
}

void DevCamera::PushRelative(Vector3 direction, float speed)
{
    // Needs a body on the object and doesn't test for one. OnFrame does so before it gets here; a
    // direct caller of the Move methods must see to it.
    GetComponent<Body>()->AddRelativeForce(direction * speed, movement.forceMode);
}

void DevCamera::MoveForward(float speed)
{
    PushRelative({0, 0, 1}, speed);
}

void DevCamera::MoveLeft(float speed)
{
    PushRelative({-1, 0, 0}, speed);
}

void DevCamera::MoveBackward(float speed)
{
    PushRelative({0, 0, -1}, speed);
}

void DevCamera::MoveRight(float speed)
{
    PushRelative({1, 0, 0}, speed);
}

void DevCamera::MoveUp(float speed)
{
    PushRelative({0, 1, 0}, speed);
}

void DevCamera::MoveDown(float speed)
{
    PushRelative({0, -1, 0}, speed);
}

void DevCamera::MoveDirection()
{
    const float push = Push();
    const std::pair<Key, void (DevCamera::*)(float)> directions[] = {
        {Key::W, &DevCamera::MoveForward}, {Key::A, &DevCamera::MoveLeft}, {Key::S, &DevCamera::MoveBackward},
        {Key::D, &DevCamera::MoveRight},   {Key::E, &DevCamera::MoveUp},   {Key::Q, &DevCamera::MoveDown},
    };
    // Every held key gives its own push, so W with D goes diagonally.
    for (const auto& [key, move] : directions)
        if (Input::IsHeld(key))
            (this->*move)(push);
}

void DevCamera::MouseLookUpdate()
{
    const Vector2 mouse = Input::MouseDelta();
    Vector3 angles = GetTransform()->LocalEulerAngles();
    switch (mouseLook.axes) {
    case RotationAxes::MouseX:
        GetTransform()->SetLocalEulerAngles({angles.X, angles.Y + mouse.X * mouseLook.sensitivityX, angles.Z});
        return;
    case RotationAxes::MouseY:
    case RotationAxes::MouseXAndY: {
        const float yaw =
            mouseLook.axes == RotationAxes::MouseXAndY ? angles.Y + mouse.X * mouseLook.sensitivityX : angles.Y;
        // Pitch is added up in its own field, not read back from the transform, so that the limits
        // apply to a signed angle. At 50, a mouse step of 2 times 15 gives 80, which is cut to 60
        // and set as -60.
        mouseLook.rotationY =
            std::clamp(mouseLook.rotationY + mouse.Y * mouseLook.sensitivityY, mouseLook.minimumY, mouseLook.maximumY);
        GetTransform()->SetLocalEulerAngles({-mouseLook.rotationY, yaw, 0});
        return;
    }
    }
}

void DevCamera::DrawHints() const
{
    if (!showHints)
        return;
    // A box of lines that starts at the top left corner of the screen, as a group laid out by itself does.
    ImGui::SetNextWindowPos({0, 0}, ImGuiCond_Always);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoInputs;
    if (ImGui::Begin("###DevCameraHints", nullptr, flags))
        for (const char* line :
             {"DevCamera Hits :", "F1 : Show/Hide this Hits.", "F2 : Enable/Disable control.",
              "F3 : Toggle fullscreen.", "F4 : Jump to next camera position.", "W/A/S/D : move direction.",
              "E : move up.", "Q : move down.", "Shift : speed multiply."})
            ImGui::TextUnformatted(line);
    // ImGui wants an End for each Begin, whatever Begin returned.
    ImGui::End();
}

void Kit::CursorLock::OnFrame()
{
    // Both flags must be set for the key to count; otherwise ownership stays as it was.
    if (CursorControl && ToggleCursorMode && Input::WasReleased(ToggleCursorKey))
        _ownCursor = !_ownCursor;
}

DESCRIBE(DevCamera)
{
    Base<Component>();
    FIELDS(IsFull, takeControl, showHints);
}

DESCRIBE(Kit::CursorLock)
{
    Base<Component>();
    FIELDS(CursorControl, ToggleCursorMode, AutoTakenCursorMode);
}
