#pragma once

#include "kits/widgets/Element.h"

namespace Ui {

/// Places the children of its object that are active and not anchored.
/// Disabled, it leaves them where they are.
class Layout : public Element {
public:
    /// The room between two children.
    Vector2 Gap;
    bool HideInactive = true;

    /// The children that are laid out, in order.
    virtual std::vector<Handle<Transform>> ChildList() const;
    /// Copies a template, or a live object, to the end, and activates the copy.
    Handle<SceneObject> AddChild(const Handle<SceneObject>& original);
    /// Puts every child into its place within the call, also those that were
    /// moved.
    void Reposition();
    /// The same, in this frame's layout.
    void RepositionLater();

    /// The size that the children need, without the padding.
    virtual Vector2 Measure(float availableWidth) = 0;
    virtual void Arrange(const Rect& inner) = 0;
    /// What a scroll view must show, in local space, if that is not the
    /// children's bounds.
    virtual std::optional<Rect> ScrollBounds() const { return std::nullopt; }

protected:
    /// The rectangles of ChildList. A child without one is given one, so an empty
    /// object takes a slot.
    std::vector<RectTransform*> Items() const;
    /// Whether a repositioning was asked for since the last call.
    bool TakeRequest();

private:
    bool _requested = false;
};

} // namespace Ui
