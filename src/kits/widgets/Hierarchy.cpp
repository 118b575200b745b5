/*
 * Measures, renumbers and copies parts of the widget tree. The depth functions share two
 * templates, Shift and Normalize, which need only Depth and SetDepth and so serve panels and
 * widgets alike. They write to the components directly and keep no state here.
 */
#include "kits/widgets/Hierarchy.h"

#include "kits/widgets/Panel.h"
#include "kits/widgets/Widget.h"
#include "runtime/Numbers.h"

#include <algorithm>

namespace Ui {
namespace {

template <class T> bool Shift(const Handle<SceneObject>& object, int amount)
{
    // Passing true takes in the inactive ones too, so they keep their depth relative to the rest.
    const std::vector<Handle<T>> found = object->GetComponentsInChildren<T>(true);
    // The sum is formed in 64 bits, so it cannot overflow before it is saturated.
    for (const Handle<T>& each : found)
        each->SetDepth(Saturate(std::int64_t{each->Depth()} + amount));
    return !found.empty();
}

template <class T> void Normalize(std::vector<Handle<T>> all)
{
    std::ranges::stable_sort(all, {}, [](const Handle<T>& each) { return each->Depth(); });
    int next = -1;
    std::optional<int> previous;
    for (const Handle<T>& each : all) {
        // Equal depths stay equal: 3, 3, 7 become 0, 0, 1. The first always differs from the empty
        // previous, which takes next from -1 to 0.
        next += std::exchange(previous, each->Depth()) != each->Depth();
        each->SetDepth(next);
    }
}

} // namespace

Bounds WidgetBounds(const Handle<Transform>& relativeTo, const Handle<Transform>& content, bool includeInactive)
{
    std::optional<Bounds> bounds;
    for (const Handle<Widget>& widget : content->GetComponentsInChildren<Widget>(includeInactive)) {
        if (!bounds)
            widget->UpdateNow();
        for (const Vector3 corner : widget->Area().WorldCorners()) {
            const Vector3 point = relativeTo->InverseTransformPoint(corner);
            // Starts from a real corner, since an empty box at the origin would stretch the result
            // to there.
            if (!bounds)
                bounds.emplace(point, Vector3::Zero);
            bounds->Encapsulate(point);
        }
    }
    return bounds.value_or(Bounds());
}

Shifted ShiftDepths(const Handle<SceneObject>& object, int amount)
{
    // The first kind found ends the chain, so widgets keep their depths when there is any panel.
    return Shift<Panel>(object, amount)    ? Shifted::Panels
           : Shift<Widget>(object, amount) ? Shifted::Widgets
                                           : Shifted::Nothing;
}

void NormalizePanelDepths()
{
    std::vector<Handle<Panel>> panels = Panel::Active();
    std::erase_if(panels, [](const Handle<Panel>& panel) { return !panel->HasOwnDepth(); });
    Normalize(std::move(panels));
}

void NormalizeWidgetDepths(const Handle<SceneObject>& object)
{
    Normalize(object->GetComponentsInChildren<Widget>(true));
}

Handle<SceneObject> AddChild(const Handle<SceneObject>& parent, const Handle<SceneObject>& original)
{
    const Handle<SceneObject> child = Instantiate(original, parent->GetTransform());
    child->GetTransform()->ResetLocalPose();
    child->SetLayerRecursively(parent->Layer());
    return child;
}

} // namespace Ui
