#pragma once

#include "kits/widgets/Element.h"

namespace Ui {

/// Sorts, fades and perhaps clips everything on and below its object. Disabled,
/// it hides all that. Until it is given a depth, its content is drawn in turn
/// with that of the panel around it.
class Panel : public Element {
public:
    /// After the clip offset has changed.
    Signal<Handle<Panel>> ClipMoved;
    /// Keeps its content in turn with that of the panel around it, whatever its
    /// depth. Scroll views do, so that what follows them in a template lies over
    /// them.
    bool DrawsInTurn = false;

    /// The enabled panels of active objects.
    static std::vector<Handle<Panel>> Active();

    int Depth() const { return _panel.Depth.value_or(0); }
    void SetDepth(int depth) { Change(_panel.Depth, std::optional(depth)); }
    bool HasOwnDepth() const { return _panel.Depth && !DrawsInTurn; }
    /// Counts before any depth. None is that of the panel around it, and 0 at the
    /// top.
    std::optional<int> SortOrder() const { return _panel.SortOrder; }
    void SetSortOrder(std::optional<int> order) { Change(_panel.SortOrder, order); }
    float Alpha() const { return _panel.Alpha; }
    void SetAlpha(float alpha) { Change(_panel.Alpha, alpha); }
    /// Off, touches pass through everything in it.
    bool TakesTouches() const { return _panel.TakesTouches; }
    void SetTakesTouches(bool takes) { Change(_panel.TakesTouches, takes); }

    bool Clips() const { return _panel.Clips; }
    void SetClips(bool clips) { Change(_panel.Clips, clips); }
    Vector2 ClipOffset() const { return _panel.ClipOffset; }
    void SetClipOffset(Vector2 offset);
    /// The rectangle moved by the clip offset, in local space.
    Rect ClipRect() const;
    /// Of the clip rectangle: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> WorldCorners() const;
    void UpdateAnchors() { Area().UpdateAnchors(); }

    virtual bool IsCanvas() const { return false; }

protected:
    void OnCopied(const Component& source, const CopyMap& map) override;

private:
    struct Settings {
        std::optional<int> Depth;
        std::optional<int> SortOrder;
        float Alpha = 1;
        bool TakesTouches = true;
        bool Clips = false;
        Vector2 ClipOffset;
    };

    Settings _panel;
};

} // namespace Ui
