#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "runtime/Enum.h"

#include <optional>

class BoxCollider;

namespace Ui {
class Widget;
}

/// Sizes a background to a label and a padding around it, in the first frame and whenever asked to or the padding
/// changes, and a box collider with it.
class UIWidgetResize : public Component {
public:
    enum class Styles { None, Horizontal, Vertical, Both };

    struct Offsets {
        int Left = 0, Right = 0, Top = 0, Bottom = 0;
        bool operator==(const Offsets&) const = default;
    };

    Offsets Padding;
    Styles Style = Styles::None;
    /// Resizes at the next frame.
    bool ResizeNow = false;
    Handle<Ui::Widget> Label, Background;
    Handle<::BoxCollider> Collider;

private:
    void OnFrame() override;
    void Resize();

    Vector2 _relativeSize;
    std::optional<Offsets> _previousPadding;
};
DESCRIBE_ENUM(UIWidgetResize::Styles, None, Horizontal, Vertical, Both)
