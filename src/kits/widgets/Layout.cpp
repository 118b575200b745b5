/*
 * Chooses which children a layout places and keeps the request to place them anew; the arranging
 * itself is left to derived classes. A request stays set until the arranging code collects it with
 * TakeRequest().
 */
#include "kits/widgets/Layout.h"

#include "kits/widgets/Hierarchy.h"
#include "runtime/reflection/Describe.h"

namespace Ui {

std::vector<Handle<Transform>> Layout::ChildList() const
{
    std::vector<Handle<Transform>> children;
    for (Transform* child : GetTransform()->ChildPointers()) {
        const SceneObject& object = *child->GetObject();
        const RectTransform* area = RectTransform::Of(object);
        // A wrapper counts as inactive when its first child is, so that it leaves no empty slot.
        const bool wraps = area && area->Rules().WrapsChild && child->ChildCount() > 0;
        const bool active = object.IsActiveSelf() && (!wraps || child->Child(0)->GetObject()->IsActiveSelf());
        if ((active || !HideInactive) && !(area && area->IsAnchored()))
            children.emplace_back(child);
    }
    return children;
}

std::vector<RectTransform*> Layout::Items() const
{
    std::vector<RectTransform*> items;
    for (const Handle<Transform>& child : ChildList()) {
        RectTransform* area = RectTransform::Of(*child->GetObject());
        items.push_back(area ? area : child->AddComponent<RectTransform>().Get());
    }
    return items;
}

Handle<SceneObject> Layout::AddChild(const Handle<SceneObject>& original)
{
    const Handle<SceneObject> child = Ui::AddChild(GetObject(), original);
    child->SetActive(true);
    return child;
}

void Layout::Reposition()
{
    // The request must be set before the update, or children that were moved would not be told to
    // forget their place.
    RepositionLater();
    Area().UpdateNow();
}

void Layout::RepositionLater()
{
    _requested = true;
    MarkChanged();
}

bool Layout::TakeRequest()
{
    // Clears the request as it reads it, so a second call answers false.
    return std::exchange(_requested, false);
}

} // namespace Ui

DESCRIBE(Ui::Layout)
{
    Base<Ui::Element>();
    FIELDS(Gap, HideInactive);
    METHODS(Reposition);
}
