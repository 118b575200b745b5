/*
 * Springs an object to a local position, adding to SpringPosition that the panel's clip offset
 * moves the opposite way. With a scroll view present, its MoveRelative does both and notes the
 * move.
 */
#include "kits/widgets/SpringPanel.h"

#include "kits/widgets/ScrollView.h"
#include "runtime/reflection/Describe.h"

namespace Ui {

Handle<SpringPanel> SpringPanel::Begin(const Handle<SceneObject>& object, Vector3 target, float strength)
{
    if (const Handle<ScrollView> view = object->GetComponent<ScrollView>())
        view->ClearMomentum();
    const Handle<SpringPanel> spring = object->GetOrAddComponent<SpringPanel>();
    spring->Restart(target, strength);
    return spring;
}

void SpringPanel::MoveTo(Vector3 position)
{
    const Vector2 offset = (position - GetTransform()->LocalPosition()).XY();
    // Set apart from the rest because the scroll view's offset carries only x and y.
    GetTransform()->SetLocalPosition(GetTransform()->LocalPosition().WithZ(position.Z));
    if (const Handle<ScrollView> view = GetComponent<ScrollView>())
        return view->MoveRelative(offset);
    SpringPosition::MoveTo(position);
    if (const Handle<Panel> panel = GetComponent<Panel>())
        panel->SetClipOffset(panel->ClipOffset() - offset);
}

} // namespace Ui

DESCRIBE(Ui::SpringPanel)
{
    Base<Ui::SpringPosition>();
}
