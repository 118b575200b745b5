/*
 * Finds the UI camera and the screen size, and sets objects in their place on the layer.
 */
#include "ui/framework/viewkit/UILayer.h"

#include "kits/widgets/InputCamera.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/Root.h"

namespace ViewKit {

Handle<Ui::InputCamera> UILayer::FindCamera(int layer)
{
    return Ui::InputCamera::ForLayer(layer);
}

Vector2 UILayer::Size()
{
    return Ui::Root::ScreenSize();
}

void UILayer::SetInputEnabled(bool enabled)
{
    // In a scene without the camera this does nothing.
    if (const auto camera = FindCamera())
        camera->UseTouch = camera->UseMouse = enabled;
}

void UILayer::Place(const Handle<Transform>& child, const Handle<Transform>& parent)
{
    child->SetParent(parent, false);
    child->SetAsLastSibling();
    child->SetLocalPosition(Vector3::Zero);
    child->SetLocalScale(Vector3::One);
}

void UILayer::GiveOwnPanel(const Handle<SceneObject>& object)
{
    // Asked before the panel is added, so that the answer tells of the object as it came: a
    // rectangle that was there keeps its anchors.
    const bool hadRectangle = Ui::RectTransform::Of(*object) != nullptr;
    const auto panel = object->GetOrAddComponent<Ui::Panel>();
    panel->SetDepth(panel->Depth());
    if (hadRectangle)
        return;
    for (const Ui::Side side : {Ui::Side::Left, Ui::Side::Bottom, Ui::Side::Right, Ui::Side::Top})
        panel->Area().SetAnchorOffset(side, 0);
}

}
