#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/SceneObject.h"
#include "runtime/Signal.h"

#include <array>
#include <limits>
#include <optional>

namespace Ui {

class Layout;

inline constexpr float Unbounded = std::numeric_limits<float>::infinity();

enum class Side { Left, Bottom, Right, Top };
enum class Align { Start, Center, End };
enum class AspectSource { Free, ByWidth, ByHeight };

/// How long a rectangle wants to be along one axis.
struct Length {
    enum class Kind {
        Content, ///< As its text, picture or children need.
        Fixed,
        Fill, ///< All of the parent; along a row or column, a share of what is
              ///< left, weighted by the amount.
        Share, ///< This fraction of the parent.
    };
    Kind Of = Kind::Content;
    float Amount = 0;
};

struct Insets {
    float Left = 0;
    float Bottom = 0;
    float Right = 0;
    float Top = 0;

    Vector2 Sum() const { return {Left + Right, Bottom + Top}; }
    Rect Inside(const Rect& outer) const;
};

/// Ties one side of a rectangle to a place across another: 0 is its left or
/// bottom, 1 its right or top.
struct Anchor {
    Handle<Transform> Target;
    float Relative = 0;
    float Absolute = 0;
    /// Whatever the parent is, in place of a target.
    bool ToParent = false;

    bool IsSet() const { return ToParent || Target; }
};

/// What a rectangle asks of the layout.
struct LayoutRules {
    std::array<Length, 2> Size;
    Vector2 Least;
    Vector2 Most{Unbounded, Unbounded};
    Insets Padding;
    /// By Side. An anchored rectangle is no part of its parent's row, column,
    /// grid or size.
    std::array<Anchor, 4> Anchors;
    bool AnchorsEnabled = true;
    /// Counts as anchored though no side is: it lies in the middle of its parent.
    bool Floats = false;
    /// It is there for its first child only, and takes no slot while that is inactive.
    bool WrapsChild = false;
    /// In a vertical table, it and the children after it begin a column of their own, which keeps its place while
    /// they are all hidden.
    bool BeginsColumn = false;
    /// Whether a content width becomes the whole width in a column.
    bool Stretches = false;
    /// Across the parent's row or column, in place of the parent's choice.
    std::optional<Align> Across;
    /// From the place that the layout finds along an axis without anchors.
    Vector2 Nudge;
    AspectSource Aspect = AspectSource::Free;
    float AspectRatio = 1;
    /// A free rectangle whose width follows its height shrinks, shape and all, where its parent's room is narrower.
    bool AspectFitsRoom = false;
};

/// The rectangle of a UI object, in layout units with y up, around the object's
/// origin (the pivot). Every widget and panel has one beside it. The layout
/// sizes and places it late in each frame, or at once on UpdateNow, and writes
/// the position only when the rectangle's place has changed: code and tweens
/// may move an object freely.
class RectTransform : public Component {
public:
    /// After a change of size. Changes made by its handlers do not raise it
    /// again.
    Signal<> Resized;

    /// Null when the object has none.
    static RectTransform* Of(const SceneObject& object);

    Vector2 Size() const { return _size; }
    float Width() const { return _size.X; }
    float Height() const { return _size.Y; }
    /// These fix the size, which no longer follows the content. Between two
    /// anchors, the anchors win.
    void SetSize(Vector2 size);
    void SetWidth(float width) { SetLength(0, width); }
    void SetHeight(float height) { SetLength(1, height); }
    /// Width over height.
    void SetAspect(AspectSource source, float ratio);
    /// (0, 0) is the lower left. Setting it leaves the origin where it is.
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot);
    Rect LocalRect() const { return {-_pivot.X * _size.X, -_pivot.Y * _size.Y, _size.X, _size.Y}; }
    /// Bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> WorldCorners() const { return WorldCornersOf(LocalRect()); }
    std::array<Vector3, 4> WorldCornersOf(const Rect& local) const;
    /// Through the camera that draws the object.
    Vector2 ScreenToLocalPoint(Vector2 screenPoint) const;
    Vector2 LocalToScreenPoint(Vector2 localPoint) const;

    const LayoutRules& Rules() const { return _rules; }
    /// The layout notices the change.
    LayoutRules& EditRules();

    const Anchor& GetAnchor(Side side) const { return _rules.Anchors.at(static_cast<int>(side)); }
    void SetAnchor(Side side, Anchor anchor);
    /// A side without an anchor gets one to the same side of the parent.
    void SetAnchorOffset(Side side, float absolute);
    /// The rectangle keeps its place and size.
    void ClearAnchor(Side side);
    /// Ties all sides to the target where they now are; none clears them.
    void AnchorTo(const Handle<Transform>& target);
    /// Ties each side to the same side of the target.
    void AnchorTo(const Handle<Transform>& target, float left, float bottom, float right, float top);
    void SetAnchorsEnabled(bool enabled) { EditRules().AnchorsEnabled = enabled; }
    bool IsAnchored() const;
    /// Applies the anchors at once, and takes back any move made since.
    void UpdateAnchors();

    /// The same anchors as fractions of the parent, as canvases think of them. An
    /// axis without any is at 0.5.
    Vector2 AnchorMin() const;
    Vector2 AnchorMax() const;
    /// Keeps the anchored position and the size delta, so the rectangle moves.
    void SetAnchors(Vector2 min, Vector2 max);
    /// The pivot, from its place between the anchors.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    /// The size less the distance between the anchors.
    Vector2 SizeDelta() const;
    void SetSizeDelta(Vector2 delta);
    /// The lower left and upper right corner, from the anchors.
    Vector2 OffsetMin() const { return AnchoredPosition() - Vector2::Scale(SizeDelta(), _pivot); }
    Vector2 OffsetMax() const { return OffsetMin() + SizeDelta(); }
    void SetOffsets(Vector2 min, Vector2 max);

    /// Lays out the tree around this rectangle within the call, active or not.
    void UpdateNow();

    // For layouts.

    /// The size it wants when it may be this wide.
    Vector2 Measure(float availableWidth);
    /// Its width or height in a parent whose inside is that large; a height needs
    /// the width it was given.
    float WidthIn(Vector2 room, bool stretch = false);
    float HeightIn(Vector2 room, float width);
    float Limit(int axis, float length) const;
    /// Puts it into this part of its parent's space.
    void Place(const Rect& slot);
    /// Has the next Place write the position even if the place is the same.
    void ForgetPlace() { _snapsToPlace = true; }
    /// Gives it a size without fixing it, and lays out its children.
    void Resize(Vector2 size);
    /// Raises Resized unless that is running.
    void NotifyResized();
    /// Lays out the tree of a root that has this size.
    void LayOutAsRoot(Vector2 size);

protected:
    void OnCopied(const Component& source, const CopyMap& map) override;
    void OnLoaded() override;

private:
    struct Measurement {
        float Available = -1;
        Vector2 Size;
    };

    void SetLength(int axis, float length);
    bool StoreSize(Vector2 size);
    Layout* ActiveLayout() const;
    Vector2 MeasureContent(float availableWidth);
    void ArrangeChildren();
    static void ArrangeFreely(const Transform& parent, const Rect& outer, const Rect& inner);
    void PlaceFreely(const Rect& outer, const Rect& inner);
    std::optional<float> AnchoredEdge(int side, const Rect& outer) const;
    bool FollowsTarget() const;
    Rect ParentRect() const;
    void ArrangeAlone();
    static void FinishLayout();

    LayoutRules _rules;
    Vector2 _size;
    Vector2 _pivot{0.5f, 0.5f};
    /// Where the layout last put the origin, and under which row, column or
    /// table.
    Vector2 _place;
    Handle<Transform> _placedBy;
    bool _snapsToPlace = false;
    bool _notifying = false;
    std::optional<std::uint64_t> _arrangedStamp;
    std::uint64_t _measuredStamp = 0;
    std::array<Measurement, 3> _measurements;
};

DESCRIBE_ENUM(Align, Start, Center, End)
DESCRIBE_ENUM(AspectSource, Free, ByWidth, ByHeight)

} // namespace Ui
