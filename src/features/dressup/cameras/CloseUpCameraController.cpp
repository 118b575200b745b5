#include "features/dressup/cameras/CloseUpCameraController.h"

#include "engine/Screen.h"
#include "engine/math/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/drawing/Stage.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>

bool CloseUpCameraController::Enabled() const
{
    return Camera && Camera->GetObject()->IsActiveSelf();
}

void CloseUpCameraController::SetEnabled(bool on)
{
    if (Camera)
        Camera->GetObject()->SetActive(on);
}

void CloseUpCameraController::ShowProduct(const Handle<Transform>& root, Vector3 localPosition,
                                          Quaternion localRotation, Vector3 localScale)
{
    if (!root || !Stage)
        return;
    SetEnabled(true);
    if (!_shown.contains(root.Get()))
        _shown[root.Get()] = {root,
                              {root->Parent(), root->LocalPosition(), root->LocalRotation(), root->LocalScale(),
                               root->GetObject()->Layer()}};
    root->SetParent(Stage, false);
    root->SetLocalPosition(localPosition);
    root->SetLocalRotation(localRotation);
    root->SetLocalScale(localScale);
    root->GetObject()->SetActive(true);
    root->GetObject()->SetLayerRecursively(Layers::Define(CloseUpLayer));
}

void CloseUpCameraController::HideProduct(const Handle<Transform>& root)
{
    const auto found = _shown.find(root.Get());
    if (found == _shown.end())
        return;
    const ProductState state = found->second.second;
    _shown.erase(found);
    if (root) {
        root->SetParent(state.OldParent, false);
        root->SetLocalPosition(state.OldLocalPosition);
        root->SetLocalRotation(state.OldLocalRotation);
        root->SetLocalScale(state.OldLocalScale);
        root->GetObject()->SetLayerRecursively(state.OldLayer);
    }
    if (_shown.empty())
        SetEnabled(false);
}

void CloseUpCameraController::OnLateFrame()
{
    if (!Enabled())
        return;
    for (auto& [key, shown] : _shown)
        if (const auto& root = shown.first)
            root->SetLocalRotation(Quaternion::Euler(0, RotationSpeed, 0) * root->LocalRotation());
    FrameOnScreen();
    FrameObjects();
}

namespace {

/// A panel's place in the order of drawing, whatever the depth of a widget in it.
Ui::StageItem::Order PanelOrder(Ui::StageItem::Order order)
{
    order.WidgetDepth = 0;
    return order;
}

bool IsWithin(const SceneObject& object, const SceneObject& ancestor)
{
    for (const Transform* at = &object.TransformReference(); at; at = at->ParentPointer())
        if (at == &ancestor.TransformReference())
            return true;
    return false;
}

}

Rect CloseUpCameraController::UncoveredArea(const SceneObject& frame)
{
    // The camera draws after every widget, so a screen or popup that opened over the frame's own would lie under
    // the product: while anything of a later panel shows over the frame, the product is not drawn at all.
    const auto& items = Ui::Stage::Get().Items();
    const auto found =
        std::ranges::find_if(items, [&](const Ui::StageItem& item) { return item.Owner == &frame && item.Area; });
    if (found == items.end())
        return {};
    const Rect area = found->Actual.ToScreen(found->Area->LocalRect()).Intersection(found->Actual.Clip);
    for (auto later = std::next(found); later != items.end(); ++later) {
        if (!later->Drawn || !later->Area || PanelOrder(later->Rank) <= PanelOrder(found->Rank) ||
            later->Actual.Alpha * later->Drawn->Alpha() <= 0 || !later->Drawn->IsVisible() ||
            IsWithin(*later->Owner, frame))
            continue;
        const Rect shown = later->Actual.ToScreen(later->Area->LocalRect()).Intersection(later->Actual.Clip);
        if (const Rect overlap = shown.Intersection(area); overlap.Width > 0 && overlap.Height > 0)
            return {};
    }
    return area;
}

void CloseUpCameraController::FrameOnScreen()
{
    // The camera draws into the frame's rectangle, and nowhere while no frame is on the screen.
    const auto frame = Scene::FindWithTag(FrameTag);
    Rect area;
    if (frame && frame->IsActiveInHierarchy())
        area = UncoveredArea(*frame);
    const Vector2 screen = Screen::Size();
    Camera->Viewport = area.Width > 0 && area.Height > 0
                           ? Rect{area.X / screen.X, area.Y / screen.Y, area.Width / screen.X, area.Height / screen.Y}
                           : Rect{0, 0, 0, 0};
}

void CloseUpCameraController::FrameObjects()
{
    std::optional<Bounds> bounds;
    for (const auto& renderer : Stage->GetComponentsInChildren<Renderer>()) {
        const Bounds each = renderer->WorldBounds();
        if (bounds)
            bounds->Encapsulate(each);
        else
            bounds = each;
    }
    if (!bounds)
        return;
    const Vector3 centre = bounds->Center;
    const Vector3 size = bounds->Size();
    const float aspect = Camera->Viewport.Height > 0
                             ? Camera->Viewport.Width * Screen::Size().X / (Camera->Viewport.Height * Screen::Size().Y)
                             : 1;
    const float across = std::max(size.X, size.Z);
    Camera->Orthographic = true;
    Camera->OrthographicSize = std::max(size.Y, across / std::max(aspect, 0.1f)) * 0.58f;
    Camera->GetTransform()->SetPosition(centre + Vector3{0, 0, 6});
    Camera->GetTransform()->LookAt(centre);
}

DESCRIBE(CloseUpCameraController)
{
    Base<Component>();
    FIELDS(Stage, Camera, RotationSpeed);
}
