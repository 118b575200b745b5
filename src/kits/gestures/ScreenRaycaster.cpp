/*
 * Finds the object under a screen point by casting rays from cameras into the physics world, and
 * gives scripts the same view of it. Raycast takes the collider hits of the first camera that has
 * some, and where a hit belongs to a piece with a ShapeTouch, it asks Meets to test the ray
 * against the piece's mesh triangles. WorldTargets lists colliders by their area on the screen and
 * answers hit tests through the first raycaster in the scene.
 */
#include "kits/gestures/ScreenRaycaster.h"

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Scene.h"
#include "engine/script/ScriptTargets.h"
#include "kits/gestures/GestureSystem.h"
#include "runtime/reflection/Describe.h"

namespace {

/// Whether the ray from `origin` along `direction` crosses the triangle, ahead of the origin.
bool Crosses(Vector3 origin, Vector3 direction, Vector3 a, Vector3 b, Vector3 c)
{
    // A determinant near zero means that the ray runs along the triangle's plane, and it is the
    // divisor below.
    constexpr float Parallel = 1e-7f;
    const Vector3 ab = b - a, ac = c - a;
    const Vector3 p = Vector3::Cross(direction, ac);
    const float det = Vector3::Dot(ab, p);
    if (std::abs(det) < Parallel)
        return false;
    const Vector3 t = origin - a;
    // The hit is a + u * ab + v * ac. For a = (0,0,0), b = (1,0,0), c = (0,1,0) and a ray from
    // (0.25,0.25,-1) along +Z, det is -1, u and v are 0.25 and the distance is 1. Dividing by the
    // signed det lets triangles count from both sides.
    const float u = Vector3::Dot(t, p) / det;
    if (u < 0 || u > 1)
        return false;
    const Vector3 q = Vector3::Cross(t, ab);
    const float v = Vector3::Dot(direction, q) / det;
    // The last term is the distance along the ray; a negative one lies behind the origin.
    return v >= 0 && u + v <= 1 && Vector3::Dot(ac, q) / det >= 0;
}

/// Shows scripts what gestures can reach, so that they can tap things in the world by name.
class WorldTargets : public ScriptTargetSource {
    void Collect(std::vector<ScriptTarget>& targets) override
    {
        const auto raycaster = Scene::FindFirst<ScreenRaycaster>();
        // Only the first listed camera serves here, whereas Raycast goes on to the others.
        const Handle<Camera> camera =
            raycaster && !raycaster->Cameras.empty() ? raycaster->Cameras.front() : Camera::Main();
        if (!raycaster || !camera)
            return;
        for (const Collider* collider : Collider::AllActive())
            if (LayerMask(raycaster->Mask() & camera->CullingMask).Contains(collider->GetObject()->Layer()))
                if (const auto area = AreaOnScreen(collider->WorldBounds(), *camera))
                    targets.push_back({collider->GetObject(), *area});
    }

    Handle<SceneObject> HitTest(Vector2 screenPoint) override
    {
        const auto raycaster = Scene::FindFirst<ScreenRaycaster>();
        const Handle<GestureSystem> gestures = GestureSystem::Instance();
        // The same conditions as for a real press: the system must be active, and the UI and
        // TouchFilter must leave the point free.
        if (!raycaster || !gestures || !gestures->IsActiveAndEnabled() || !GestureSystem::Accepts(0, screenPoint))
            return {};
        return raycaster->Raycast(screenPoint).value_or(RaycastHit()).GetObject();
    }

    int Depth() const override { return -1; }
} worldTargets;

}

std::optional<Rect> AreaOnScreen(const Bounds& box, const Camera& camera)
{
    std::optional<Rect> area;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of the number choose the low or high side on each axis: corner 5, binary 101,
        // is high in X, low in Y and high in Z.
        const Vector3 side{float(corner & 1), float(corner >> 1 & 1), float(corner >> 2)};
        const Vector3 point = camera.WorldToScreenPoint(box.Min() + Vector3::Scale(box.Size(), side));
        // A point at or behind the camera has no usable place on the screen, so one such corner
        // gives up the whole area.
        if (point.Z <= 0)
            return std::nullopt;
        const Rect dot{point.X, point.Y, 0, 0};
        area = area.value_or(dot).Union(dot);
    }
    return area;
}

bool ShapeTouch::Meets(const Ray& ray) const
{
    const Handle<Transform> root = GetTransform()->Parent();
    if (!root)
        return true;
    bool drawn = false;
    for (const Handle<MeshFilter>& filter : root->GetComponentsInChildren<MeshFilter>()) {
        if (!filter->SharedMesh)
            continue;
        const MeshData& data = filter->SharedMesh->Data();
        // Moving the ray into the mesh's space saves moving every vertex. The direction may change
        // length there, which alters neither u and v nor the sign of the distance.
        const Matrix4 toLocal = filter->GetTransform()->WorldToLocal();
        const Vector3 origin = toLocal.MultiplyPoint3x4(ray.Origin);
        const Vector3 direction = toLocal.MultiplyVector(ray.Direction);
        const std::vector<int> triangles = data.Triangles();
        drawn = drawn || !triangles.empty();
        for (std::size_t at = 0; at + 2 < triangles.size(); at += 3)
            if (Crosses(origin, direction, data.Positions[triangles[at]], data.Positions[triangles[at + 1]],
                        data.Positions[triangles[at + 2]]))
                return true;
    }
    // With no triangles at all the box itself counts as the shape; with some, reaching this point
    // means that the ray missed them all.
    return !drawn;
}

std::optional<RaycastHit> ScreenRaycaster::Raycast(Vector2 screenPoint) const
{
    for (const Handle<Camera>& camera : Cameras.empty() ? std::vector{Camera::Main()} : Cameras) {
        if (!camera)
            continue;
        const Ray ray = camera->ScreenPointToRay(screenPoint);
        const std::vector<RaycastHit> hits = Physics::RaycastAll(ray, Physics::Unlimited, Mask());
        // The next camera is tried only when this one hits nothing whatever.
        if (hits.empty())
            continue;
        // Past open shapes that the ray misses, and the other boxes of their pieces (the box that walkers go round),
        // to the first whose shape it meets; anything else ends the search.
        for (const RaycastHit& hit : hits) {
            const Handle<SceneObject> object = hit.GetObject();
            Handle<ShapeTouch> shape = object ? object->GetComponent<ShapeTouch>() : Handle<ShapeTouch>();
            const bool own = shape != nullptr;
            // An unmarked box may belong to a marked piece, so the other children of its parent
            // are searched for the mark.
            if (!own && object)
                if (const Handle<Transform> piece = object->GetTransform()->Parent())
                    for (const Handle<Transform>& part : piece->Children())
                        if ((shape = part->GetObject()->GetComponent<ShapeTouch>()))
                            break;
            if (!shape)
                break;
            // Only a marked box whose own shape is met takes the touch from the first hit. If the
            // ray misses a rail's shape and then meets that of a marked box behind it, the second
            // hit is returned; if a plain wall follows the rail instead, the search ends and the
            // rail keeps the touch.
            if (shape->Meets(ray)) {
                if (own)
                    return hit;
                break;
            }
        }
        return hits.front();
    }
    return std::nullopt;
}

DESCRIBE(ShapeTouch)
{
    Base<Component>();
}

DESCRIBE(ScreenRaycaster)
{
    Base<Component>();
    FIELDS(Cameras, IgnoreLayerMask);
}
