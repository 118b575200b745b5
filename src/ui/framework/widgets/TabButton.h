#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Ui {
class Button;
class Label;
class Sprite;
}

/// A tab that its owner selects. It takes the "on" look of its style (`tab`, `choice`); everything here is optional.
class TabButton : public Component {
public:
    /// By default the one on this object.
    Handle<Ui::Button> Button;
    Handle<Ui::Sprite> SelectedSprite, IconSprite;
    Handle<Ui::Label> Label;
    std::optional<Color> LabelSelectedColor, LabelColor;

    void SetSelected(bool value);

private:
    void OnLoaded() override;
};
