#pragma once

#include "kits/widgets/Widget.h"
#include "kits/widgets/drawing/Affine.h"

class BoxCollider;
class Camera;

namespace Ui {

class InputCamera;

/// Where something lies on the screen, in pixels, and how much of it shows.
struct Placement {
    Affine ToScreen;
    Rect Clip;
    /// Of the panels and widgets above it.
    float Alpha = 1;
};

/// One UI object as it stands. Its pointers hold until the scene changes.
struct StageItem {
    struct Order {
        float CameraDepth = 0;
        int SortOrder = 0;
        bool InCanvas = false;
        int PanelDepth = 0;
        int PanelNumber = 0;
        int WidgetDepth = 0;
        auto operator<=>(const Order&) const = default;
    };

    SceneObject* Owner = nullptr;
    RectTransform* Area = nullptr;
    Widget* Drawn = nullptr;
    BoxCollider* Touchable = nullptr;
    InputCamera* Viewer = nullptr;
    Order Rank;
    WidgetState State;
    float PixelsPerUnit = 1;
    Placement Actual;
    /// With the squeeze of buttons and the entrance of panels, which only the eye sees.
    Placement Pictured;

    bool IsHitAt(Vector2 screenPoint) const;
};

/// Everything under the active roots, from the back to the front: what drawing, hit tests and scripts share. It is
/// gathered only when asked for, and only after a change.
class Stage {
public:
    static Stage& Get();
    /// From the plane of the widgets in the world to the pixels of a camera.
    static Affine WorldToScreen(const ::Camera& camera);

    const std::vector<StageItem>& Items();
    /// Differs whenever Items has been gathered anew.
    int Version() const { return _version; }
    /// For changes that no root's tree stamp shows.
    void Invalidate() { _stamps.clear(); }
    /// The depth of the highest camera that draws a widget which hides the whole screen (see ScreenCover), or none.
    std::optional<float> CoverDepth();

private:
    bool IsCurrent() const;
    void Gather(SceneObject& object, StageItem item, const Affine& outerEffect);
    void EnterCamera(StageItem& item, InputCamera* camera);
    bool EnterPanels(StageItem& item);

    void NoteCover(const StageItem& item, const Widget& widget);

    std::vector<StageItem> _items;
    std::optional<float> _coverDepth;
    std::vector<std::uint64_t> _stamps;
    Vector2 _screenSize;
    int _version = 0;

    // While gathering.
    std::vector<std::pair<InputCamera*, Affine>> _projections;
    int _panelCount = 0;
    int _untouchable = 0;
};

} // namespace Ui
