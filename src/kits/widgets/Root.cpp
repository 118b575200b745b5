/*
 * Keeps a list of the enabled roots and walks it in the layout phase of the frame, where a root
 * scales itself to the window and lays out its tree. Enabling a root adds it to the list and sizes
 * it at once, and disabling takes it out. A root that comes to lie under another one drops its own
 * scaling and destroys its component.
 */
#include "kits/widgets/Root.h"

#include "engine/Screen.h"
#include "engine/scene/Frame.h"
#include "kits/widgets/InputCamera.h"
#include "kits/widgets/drawing/Stage.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"

namespace Ui {
namespace {

constexpr Vector2 UsualReferenceSize{1280, 720};
constexpr float UsualCameraDepth = 10;

std::vector<Root*> activeRoots;

const FrameHook layOut(FramePhase::Layout, [] {
    for (std::size_t i = 0; i < activeRoots.size(); ++i)
        activeRoots[i]->Update();
});

// The smaller ratio wins, so the whole reference size fits and the other axis gets the surplus:
// with 1280 by 720 on a 2400 by 1080 screen the ratio is 1.5 and the result 1600 by 720.
Vector2 WindowIn(Vector2 reference)
{
    return Screen::Size() / std::min(Screen::Size().X / reference.X, Screen::Size().Y / reference.Y);
}

/// Sizes are whole units, and what fills the window must not leave a line at its edge.
Vector2 Covering(Vector2 size)
{
    return {std::ceil(size.X - 0.01f), std::ceil(size.Y - 0.01f)};
}

} // namespace

Handle<Root> Root::Create()
{
    const Handle<SceneObject> object = SceneObject::Create("UI Root");
    object->SetLayer(Layers::UI);
    SceneObject::Create("Camera", object->GetTransform())->AddComponent<InputCamera>()->SetUpCamera(UsualCameraDepth);
    return object->AddComponent<Root>();
}

const std::vector<Root*>& Root::Active()
{
    return activeRoots;
}

Vector2 Root::ScreenSize()
{
    return WindowIn(activeRoots.empty() ? UsualReferenceSize : activeRoots.front()->ReferenceSize);
}

Vector2 Root::ActiveSize() const
{
    return WindowIn(ReferenceSize);
}

int Root::ActiveHeight() const
{
    return RoundAway(ActiveSize().Y);
}

void Root::Update()
{
    const Handle<Transform> parent = GetTransform()->Parent();
    if (parent && parent->GetComponentInParent<Root>()) {
        // Moved under another root, it is an ordinary rectangle.
        GetTransform()->ResetLocalPose();
        return DestroyNow(this);
    }
    FitWindow();
    Area().LayOutAsRoot(Covering(ActiveSize()));
}

void Root::FitWindow()
{
    Transform& transform = *GetTransform();
    // Makes the window's height span two world units, whatever the reference size.
    const Vector3 scale = Vector3::One * (2 / ActiveSize().Y);
    if (transform.LocalScale().Y != scale.Y)
        transform.SetLocalScale(scale);
    // A camera below the root moves along with it, so only a root without one follows the camera
    // found for its object.
    const Handle<InputCamera> camera =
        GetComponentInChildren<InputCamera>() ? Handle<InputCamera>() : InputCamera::Of(Owner());
    if (camera && transform.Position() != camera->GetTransform()->Position())
        transform.SetPosition(camera->GetTransform()->Position());
}

void Root::OnEnable()
{
    Element::OnEnable();
    activeRoots.push_back(this);
    Stage::Get().Invalidate();
    FitWindow();
    Area().Resize(Covering(ActiveSize()));
}

void Root::OnDisable()
{
    std::erase(activeRoots, this);
    Stage::Get().Invalidate();
}

} // namespace Ui

DESCRIBE(Ui::Root)
{
    Base<Ui::Element>();
    FIELDS(ReferenceSize);
}
