/*
 * Each frame OnFrame eases the local position towards Target and passes the result to the virtual
 * MoveTo, until it snaps to the end, disables itself and raises Finished.
 */
#include "kits/widgets/SpringPosition.h"

#include "engine/scene/Time.h"
#include "runtime/reflection/Describe.h"

namespace Ui {
namespace {

constexpr float CloseEnough = 0.25f;

} // namespace

Handle<SpringPosition> SpringPosition::Begin(const Handle<SceneObject>& object, Vector3 target, float strength)
{
    const Handle<SpringPosition> spring = object->GetOrAddComponent<SpringPosition>();
    spring->Restart(target, strength);
    return spring;
}

void SpringPosition::Restart(Vector3 target, float strength)
{
    Target = target;
    Strength = strength;
    Finished.Clear();
    SetEnabled(true);
}

void SpringPosition::MoveTo(Vector3 position)
{
    GetTransform()->SetLocalPosition(position);
}

void SpringPosition::OnFrame()
{
    // The distance left shrinks by exp(-Strength * delta), so the frame rate does not alter the
    // pace: at strength 10, 0.1 seconds leave about 37 percent.
    const Vector3 position =
        Vector3::Lerp(Target, GetTransform()->LocalPosition(), std::exp(-Strength * Time::UnscaledDelta()));
    if ((position - Target).Magnitude() > CloseEnough)
        return MoveTo(position);
    // Disabled before Finished is raised, so that a handler can begin the spring anew.
    SetEnabled(false);
    MoveTo(Target);
    Finished.Raise();
}

} // namespace Ui

DESCRIBE(Ui::SpringPosition)
{
    Base<Component>();
    FIELDS(Target, Strength);
}
