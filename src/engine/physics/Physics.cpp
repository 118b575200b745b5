/*
 * Answers queries by walking the active colliders one after another, with the layer mask tested
 * before the costlier shape test. The table of ignored layer pairs is separate, and the queries do
 * not consult it.
 */
#include "engine/physics/Physics.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <array>
#include <bitset>

namespace Physics {

namespace {

std::array<std::bitset<Layers::Count>, Layers::Count> ignoredPairs;

bool IsIn(const Collider& collider, LayerMask mask)
{
    return mask.Contains(collider.GetObject()->Layer());
}

}

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, LayerMask mask)
{
    std::optional<RaycastHit> nearest;
    // Of two hits at the same distance the collider enabled earlier wins, as the comparison is
    // strict.
    for (Collider* collider : Collider::AllActive())
        if (IsIn(*collider, mask))
            if (auto hit = collider->Raycast(ray, maxDistance); hit && (!nearest || hit->Distance < nearest->Distance))
                nearest = std::move(hit);
    return nearest;
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask mask)
{
    std::vector<RaycastHit> hits;
    for (Collider* collider : Collider::AllActive())
        if (IsIn(*collider, mask))
            if (auto hit = collider->Raycast(ray, maxDistance))
                hits.push_back(std::move(*hit));
    // Being stable, the sort leaves equal distances in the order the colliders were enabled.
    std::ranges::stable_sort(hits, {}, &RaycastHit::Distance);
    return hits;
}

std::vector<Handle<Collider>> OverlapBox(Vector3 center, Vector3 halfSize, Quaternion rotation, LayerMask mask)
{
    std::vector<Handle<Collider>> found;
    // Bounds takes the full size, hence the doubling. Results come in the order of enabling, not
    // by distance.
    for (Collider* collider : Collider::AllActive())
        if (IsIn(*collider, mask) && collider->Overlaps({center, halfSize * 2}, rotation))
            found.emplace_back(collider);
    return found;
}

void IgnoreLayerCollision(int first, int second, bool ignore)
{
    // Both orders are written so that a lookup may name the layers either way round. The mask
    // wraps numbers into 0 to 31: 33 becomes 1.
    ignoredPairs[first & 31][second & 31] = ignore;
    ignoredPairs[second & 31][first & 31] = ignore;
}

bool IsLayerCollisionIgnored(int first, int second)
{
    return ignoredPairs[first & 31][second & 31];
}

}
