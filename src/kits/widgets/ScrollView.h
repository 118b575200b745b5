#pragma once

#include "kits/widgets/Panel.h"

namespace Ui {

class ScrollIndicator;
class SpringPanel;

/// Scrolls the clipping panel on its object by moving that object and the clip
/// offset against it: dragging left lowers the local x, and dragging up raises
/// y. At (0, 0) the content is at its start. Drags and the wheel reach it from
/// any collider below it. Disabled, it stays put and its cells can still be
/// tapped.
class ScrollView : public Element {
public:
    enum class Movement { Horizontal, Vertical, Unrestricted };

    Movement Direction = Movement::Vertical;
    /// Whether the content springs back when it has left the view.
    bool RestrictWithinPanel = true;
    Handle<ScrollIndicator> Indicator;
    Signal<> DragStarted;
    Signal<> DragFinished;
    Signal<> StoppedMoving;
    /// Late in a frame in which it moved, with the normalised position.
    Signal<Vector2> ValueChanged;

    Handle<Panel> GetPanel() const;
    bool CanMoveHorizontally() const { return Direction != Movement::Vertical; }
    bool CanMoveVertically() const { return Direction != Movement::Horizontal; }
    bool IsDragging() const { return _dragging; }
    /// In thousands of units a second.
    Vector2 Momentum() const { return _velocity / 1000; }
    void ClearMomentum();
    /// Ends the momentum and any spring.
    void StopMovement();

    void MoveRelative(Vector2 offset);
    Vector2 ContentPosition() const { return GetTransform()->LocalPosition().XY(); }
    void SetContentPosition(Vector2 position) { MoveRelative(position - ContentPosition()); }
    Vector2 ViewportSize() const { return Area().Size(); }
    /// Around the active content as it lies now, with the padding, in local
    /// space.
    Rect ContentBounds() const;
    /// (0, 0) is the upper left end and (1, 1) the lower right; clamped.
    void SetDragAmount(float x, float y);
    /// To the start of the present content.
    void ResetPosition() { SetDragAmount(0, 0); }
    /// As canvases count: x is 0 at the left end, y is 1 at the top.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    /// Brings content that has left the view back, along the movable axes; tells
    /// whether it had.
    bool RestrictWithinBounds(bool instant);
    /// Moves as little as shows this descendant whole.
    void Reveal(const Handle<Transform>& item, bool instant = true);
    /// Springs along the movable axes until this descendant stands in the middle of the view; the spring tells when
    /// it is there. It may take the content past its bounds, which `RestrictWithinBounds` brings back; or, `within`
    /// them, it stops as near the middle as the content's ends allow.
    Handle<SpringPanel> SpringToCentre(const Handle<Transform>& item, float strength, bool within = false);

    // For the event system; deltas are screen pixels.
    virtual void BeginDrag();
    void Drag(Vector2 delta);
    void EndDrag();
    void Scroll(float notches);

protected:
    void OnDisable() override;

private:
    void OnLateFrame() override;
    void Glide(float seconds);
    void ReportMove();
    Vector2 Movable(Vector2 offset) const;
    /// A descendant's rectangle in this object's space.
    Rect RectOf(const Handle<Transform>& item) const;
    /// The content positions that show the upper left and the lower right end.
    std::pair<Vector2, Vector2> Range() const;
    /// The move that brings a content position into the range.
    Vector2 Correction(Vector2 position) const;

    bool _dragging = false;
    bool _moving = false;
    bool _moved = false;
    Vector2 _velocity;
    Vector2 _draggedThisFrame;
    Vector2 _wheelDistance;
    std::uint64_t _restingStamp = 0;
};

DESCRIBE_ENUM(ScrollView::Movement, Horizontal, Vertical, Unrestricted)

} // namespace Ui
