/*
 * Borrows objects from elsewhere in the scene, turns them under the stage, and returns them to
 * their old parent, placement and layer. The map of shown objects holds what is needed for the
 * return and the state of each turn. Placing an object starts a short countdown, which the late
 * frame runs down before it measures the centre and begins turning. The same late frame then fits
 * the viewport to the tagged frame widget and the camera to whatever is on the stage.
 */
#include "features/dressup/cameras/CloseUpCameraController.h"

#include "engine/Screen.h"
#include "engine/math/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/drawing/Stage.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "services/analytics/VessaCrashReporter.h"
#include "ui/framework/widgets/WidgetHolders.h"

#include <algorithm>

bool CloseUpCameraController::Enabled() const
{
    // Asks the camera object's own switch, not those of its parents. Having no camera counts as
    // off.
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
    // Shown again, it keeps the place it had before the first showing, and the turn it has.
    if (!_shown.contains(root.Get()))
        _shown[root.Get()] = {root,
                              {root->Parent(), root->LocalPosition(), root->LocalRotation(), root->LocalScale(),
                               root->GetObject()->Layer()}};
    // Must follow the recording above, because Place overwrites the parent, the placement and the
    // layer.
    Place(root, localPosition, localRotation, localScale);
    // An object that is already turning goes on about the centre measured earlier; otherwise the
    // countdown starts anew.
    if (ProductState& state = _shown[root.Get()].second; !state.IsTurning)
        state.FramesBeforeTurn = 1;
}

void CloseUpCameraController::ApplyProductNewSetting(const Handle<Transform>& root, Vector3 localPosition,
                                                     Quaternion localRotation, Vector3 localScale)
{
    if (!root || !Stage)
        return;
    Place(root, localPosition, localRotation, localScale);
    // The turn stops until the centre is measured again, since the old centre belongs to the old
    // place. An object that was never shown is placed but gets no turn.
    if (const auto found = _shown.find(root.Get()); found != _shown.end()) {
        found->second.second.IsTurning = false;
        found->second.second.FramesBeforeTurn = 1;
    }
}

void CloseUpCameraController::Place(const Handle<Transform>& root, Vector3 localPosition, Quaternion localRotation,
                                    Vector3 localScale)
{
    // The parent comes first because the local values below are measured from it.
    root->SetParent(Stage, false);
    root->SetLocalPosition(localPosition);
    root->SetLocalRotation(localRotation);
    root->SetLocalScale(localScale);
    root->GetObject()->SetActive(true);
    // The children must change layer too, or the camera, which draws this layer alone, would miss
    // them.
    root->GetObject()->SetLayerRecursively(Layers::Define(CloseUpLayer));
}

void CloseUpCameraController::HideProduct(const Handle<Transform>& root)
{
    if (!root) {
        Log::Error("Cannot hide a null object from CloseUpCameraController.");
        return;
    }
    const auto found = _shown.find(root.Get());
    if (found == _shown.end()) {
        Log::Error("Cannot hide an object from CloseUpCameraController that is not showing.");
        return;
    }
    // Copied out, because erasing the entry destroys the state that is still needed below.
    const ProductState state = found->second.second;
    _shown.erase(found);
    root->SetParent(state.OldParent, false);
    root->SetLocalPosition(state.OldLocalPosition);
    root->SetLocalRotation(state.OldLocalRotation);
    root->SetLocalScale(state.OldLocalScale);
    root->GetObject()->SetLayerRecursively(state.OldLayer);
}

void CloseUpCameraController::StartRotation(const Handle<Transform>& root, ProductState& state)
{
    // Ends the countdown before anything can fail, so an object without meshes is reported once
    // and not in each frame.
    state.FramesBeforeTurn = -1;
    if (!root) {
        Vessa::Diagnostics::VessaCrashReporter::StaticLogBreadCrumbs(
            "CloseUp Camera Controller vornRootComponent is null");
        return;
    }
    // Left empty until the first mesh, so that no box around the origin slips into the union.
    std::optional<Bounds> bounds;
    for (const auto& renderer : root->GetComponentsInChildren<MeshRenderer>()) {
        if (bounds)
            bounds->Encapsulate(renderer->WorldBounds());
        else
            bounds = renderer->WorldBounds();
    }
    if (!bounds) {
        Vessa::Diagnostics::VessaCrashReporter::StaticLogBreadCrumbs("vornRootComponent: " + root->GetObject()->Name());
        Log::Error("The close-up of {} has no meshes to turn about", root->GetObject()->Name());
        return;
    }
    // Measured once and kept: the box around a turning object changes shape, and a centre taken
    // anew each frame could wander.
    state.TurnCentre = bounds->Center;
    state.IsTurning = true;
}

// From a count of 1, the first frame lowers it to 0, the second measures the centre, and the third
// makes the first step. At 0.8 degrees a frame a full turn takes 450 frames.
void CloseUpCameraController::Turn()
{
    for (auto& [key, shown] : _shown) {
        auto& [root, state] = shown;
        if (state.FramesBeforeTurn > 0)
            --state.FramesBeforeTurn;
        else if (state.FramesBeforeTurn == 0)
            StartRotation(root, state);
        else if (state.IsTurning && root)
            root->RotateAround(state.TurnCentre, Vector3::Up, RotationSpeed);
    }
}

void CloseUpCameraController::OnLateFrame()
{
    // What is shown keeps turning while the view is switched off, as under an alert.
    Turn();
    if (!Enabled())
        return;
    // The viewport must be set first, since FrameObjects takes its aspect from it.
    FrameOnScreen();
    FrameObjects();
}

namespace {

/// A panel's place in the order of drawing, whatever the depth of a widget in it.
Ui::StageItem::Order PanelOrder(Ui::StageItem::Order order)
{
    // With the depth levelled, two widgets of one panel compare equal, so a frame is not covered
    // by its own panel.
    order.WidgetDepth = 0;
    return order;
}

// An object counts as within itself. The climb ends at the root, which has no parent.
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
    // the product: while anything of a later panel shows over the frame, the product is not drawn at all. A screen
    // blocker only catches touches (the developer windows lay one over the screens) and shows nothing.
    const auto& items = Ui::Stage::Get().Items();
    const auto found =
        std::ranges::find_if(items, [&](const Ui::StageItem& item) { return item.Owner == &frame && item.Area; });
    // A frame with no item on the stage has no area, so nothing is drawn for it.
    if (found == items.end())
        return {};
    const Rect area = found->Actual.ToScreen(found->Area->LocalRect()).Intersection(found->Actual.Clip);
    for (auto later = std::next(found); later != items.end(); ++later) {
        // Passes over items that show nothing, that belong to the same or an earlier panel, or
        // that hang inside the frame. The alphas are multiplied, so either one at zero makes the
        // item invisible.
        if (!later->Drawn || !later->Area || PanelOrder(later->Rank) <= PanelOrder(found->Rank) ||
            later->Actual.Alpha * later->Drawn->Alpha() <= 0 || !later->Drawn->IsVisible() ||
            IsWithin(*later->Owner, frame) || later->Owner->GetComponentInParent<ScreenBlocker>())
            continue;
        const Rect shown = later->Actual.ToScreen(later->Area->LocalRect()).Intersection(later->Actual.Clip);
        // Any real overlap, however small, hides the whole product; areas that merely share an
        // edge have an overlap of no width or height and do not count.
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
    // The viewport is in fractions of the screen: on 1000 by 2000 pixels, a frame of 500 by 500 at
    // (250, 1000) becomes (0.25, 0.5, 0.5, 0.25).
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
    // The aspect in pixels, not in fractions: a viewport of 0.5 by 0.25 on a 1000 by 2000 screen
    // is 500 by 500, so 1. An empty viewport also gives 1, which avoids dividing by zero.
    const float aspect = Camera->Viewport.Height > 0
                             ? Camera->Viewport.Width * Screen::Size().X / (Camera->Viewport.Height * Screen::Size().Y)
                             : 1;
    // The object turns about the vertical, so either its width or its depth may face the camera.
    const float across = std::max(size.X, size.Z);
    Camera->Orthographic = true;
    // The width is turned into the height needed to fit it. For a box 2 high and 3 across at
    // aspect 0.5, max(2, 6) * 0.58 gives 3.48. The floor of 0.1 keeps a very narrow frame from
    // blowing up the size.
    Camera->OrthographicSize = std::max(size.Y, across / std::max(aspect, 0.1f)) * 0.58f;
    Camera->GetTransform()->SetPosition(centre + Vector3{0, 0, 6});
    Camera->GetTransform()->LookAt(centre);
}

DESCRIBE(CloseUpCameraController)
{
    Base<Component>();
    FIELDS(Stage, Camera, RotationSpeed);
}
