#pragma once

#include "ui/framework/viewkit/UIView.h"

namespace Ui {
class Label;
class Sprite;
}

/// The overlay of a screen that is waiting for the back end.
class LoadingContainer : public ViewKit::UIView {
public:
    /// Takes the touches.
    Handle<Ui::Sprite> Block;
    Handle<Ui::Sprite> Image;
    Handle<Ui::Label> Text;
};
