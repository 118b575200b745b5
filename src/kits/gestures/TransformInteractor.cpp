/*
 * Lets a press select one flat object, which then follows the touches or the mouse. All
 * interactors share one selected handle, and each judges a new press for itself in OnFrame by
 * asking whether it is the topmost under the pointer. The selected one then moves, scales or
 * turns, and OnLateFrame lays the outline round its box afterwards. The picking methods all start
 * from the ray that RayAt returns.
 */
#include "kits/gestures/TransformInteractor.h"

#include "engine/input/Input.h"
#include "engine/math/Plane.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Scene.h"
#include "runtime/reflection/Describe.h"

namespace {

constexpr float ScalePerNotch = 1.1f;
constexpr float DegreesPerPixel = 0.5f;
constexpr float OutlinePixels = 2;

Handle<TransformInteractor> selected;

/// The first finger, or else the mouse as one.
std::optional<Touch> Pointer()
{
    // While there is any touch the mouse is not consulted.
    if (!Input::Touches().empty())
        return Input::Touches().front();
    if (!Input::IsHeld(MouseButton::Left))
        return std::nullopt;
    return Touch{0, Input::WasPressed(MouseButton::Left) ? TouchPhase::Began : TouchPhase::Moved,
                 Input::MousePosition(), Input::MouseDelta()};
}

}

bool TransformInteractor::IsSelected() const
{
    return selected == this;
}

void TransformInteractor::Select()
{
    // This must come before the handle is overwritten, as it removes the old outline and ends the
    // old drag. It also covers selecting the same object again, which would otherwise gain a
    // second outline.
    if (selected)
        selected->Unselect();
    selected = this;
    _outline = AddComponent<LineRenderer>();
    _outline->Loop = _outline->WidthInPixels = true;
    _outline->UseWorldSpace = false;
    _outline->Width = OutlinePixels;
}

void TransformInteractor::Unselect()
{
    // Also runs on interactors that are not selected, on any press elsewhere. Without the test
    // they would clear a selection that another one has just made in the same frame.
    if (IsSelected())
        selected = nullptr;
    _held = false;
    DestroyNow(_outline);
}

void TransformInteractor::OnFrame()
{
    const std::optional<Touch> pointer = Pointer();
    const bool isNewPress = pointer && pointer->Phase == TouchPhase::Began;
    if (isNewPress)
        IsTopmostAt(pointer->Position) ? Select() : Unselect();
    if (!IsSelected())
        return;
    // A drag starts with the press that selects and lasts until the pointer is gone.
    _held = isNewPress || (_held && pointer);

    if (const auto& touches = Input::Touches(); touches.size() >= 2) {
        const Vector2 span = touches[1].Position - touches[0].Position;
        // Undoes this frame's movement of both fingers. With fingers at X 100 and 300 that moved
        // by -10 and +10, the span is 200 and was 180, so the factor is about 1.11.
        const Vector2 before = span - touches[1].Delta + touches[0].Delta;
        ScaleAndTurn(before == Vector2::Zero ? 1 : span.Magnitude() / before.Magnitude(),
                     Vector2::SignedAngle(before, span));
        // Leaving here keeps the first of two fingers from dragging the object as well.
        return;
    }
    if (_held && !isNewPress)
        Move(pointer->Position - pointer->Delta, pointer->Position);
    const bool turns = Input::IsHeld(MouseButton::Right) && !Input::WasPressed(MouseButton::Right);
    // An unmoved wheel gives 1.1 to the power 0, which is 1, so turning alone keeps the scale; two
    // notches give 1.21. Moving the mouse 20 pixels to the right turns by -10 degrees.
    if (turns || Input::Wheel() != 0)
        ScaleAndTurn(std::pow(ScalePerNotch, Input::Wheel()), turns ? -Input::MouseDelta().X * DegreesPerPixel : 0);
}

void TransformInteractor::OnLateFrame()
{
    const auto box = _outline ? GetComponent<BoxCollider2D>() : nullptr;
    if (!box)
        return;
    _outline->Points.clear();
    // In the object's own space: a box of size (4, 2) with offset (1, 0) has its upper right
    // corner at (1, 0) + (4, 2) / 2 = (3, 1).
    for (const Vector2 corner : {Vector2{-1, -1}, {-1, 1}, {1, 1}, {1, -1}})
        _outline->Points.push_back(Vector3::From(box->Offset + Vector2::Scale(corner, box->Size) / 2));
}

std::optional<Ray> TransformInteractor::RayAt(Vector2 screenPoint) const
{
    std::optional<Ray> ray;
    // Each camera that draws the layer replaces the one before, so the last in the list decides.
    for (const Handle<Camera>& camera : Camera::All())
        if (camera->CullingMask.Contains(GetObject()->Layer()))
            ray = camera->ScreenPointToRay(screenPoint);
    return ray;
}

std::optional<float> TransformInteractor::DistanceAt(Vector2 screenPoint) const
{
    const auto box = GetComponent<BoxCollider2D>();
    // A disabled interactor or box yields no distance, so it can neither be picked nor hide
    // another.
    const auto ray = IsEnabled() && box && box->IsEnabled() ? RayAt(screenPoint) : std::nullopt;
    return ray ? box->Raycast(*ray) : std::nullopt;
}

std::optional<Vector2> TransformInteractor::PointAt(Vector2 screenPoint) const
{
    const auto distance = DistanceAt(screenPoint);
    if (!distance)
        return std::nullopt;
    // The ray is certain to exist here, because the distance was found along it.
    const Vector3 hit = RayAt(screenPoint)->GetPoint(*distance);
    return GetTransform()->InverseTransformPoint(hit).XY() - GetComponent<BoxCollider2D>()->Offset;
}

bool TransformInteractor::IsTopmostAt(Vector2 screenPoint) const
{
    Handle<TransformInteractor> topmost;
    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& candidate : Scene::FindAll<TransformInteractor>()) {
        // At equal distances the later candidate wins. All interactors walk the same list by the
        // same rule, which is how they agree on one winner.
        if (const auto distance = candidate->DistanceAt(screenPoint); distance && *distance <= nearest)
            std::tie(topmost, nearest) = std::pair(candidate, *distance);
    }
    return topmost == this;
}

void TransformInteractor::Move(Vector2 from, Vector2 to)
{
    Transform& transform = *GetTransform();
    const auto onPlane = [&](Vector2 screenPoint) {
        // Both points are taken on the object's own plane, so it keeps pace with the pointer at
        // any distance from the camera.
        const Ray ray = RayAt(screenPoint).value_or(Ray());
        return ray.GetPoint(Plane(transform.Forward(), transform.Position()).Raycast(ray).value_or(0));
    };
    transform.Translate(onPlane(to) - onPlane(from), Space::World);
}

void TransformInteractor::ScaleAndTurn(float factor, float degrees)
{
    Transform& transform = *GetTransform();
    // The limits apply to the size of X, and all axes then change by the same ratio. At scale 8, a
    // factor of 1.5 asks for 12, is held to 10 and multiplies by 1.25. A mirrored -8 becomes -10,
    // and a scale of 0 is left alone since it would be the divisor.
    if (const float scale = std::abs(transform.LocalScale().X); scale > 0)
        transform.SetLocalScale(transform.LocalScale() * (Math::Clamp(scale * factor, MinScale, MaxScale) / scale));
    transform.Rotate(Vector3::Forward, degrees);
}

DESCRIBE(TransformInteractor)
{
    Base<Component>();
    FIELDS(MinScale, MaxScale);
}
