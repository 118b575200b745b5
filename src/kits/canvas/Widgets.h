#pragma once

#include "kits/canvas/CanvasRoot.h"
#include "kits/canvas/Image.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Grid.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/LinearLayout.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/Slider.h"
#include "kits/widgets/Toggle.h"
#include "kits/widgets/ToggleGroup.h"

// A canvas is filled with the widget kit's own classes, from the same template
// elements. What sets it apart is its root: that sorts it against the kit's
// panels, and keeps its input on when the kit's is switched off.
namespace Canvas {

using RectTransform = Ui::RectTransform;
using Text = Ui::Label;
using RawImage = Ui::Picture;
using Group = Ui::Panel;
using Button = Ui::Button;
using Toggle = Ui::Toggle;
using ToggleGroup = Ui::ToggleGroup;
using Slider = Ui::Slider;
using LinearLayout = Ui::LinearLayout;
using GridLayout = Ui::Grid;
using ScrollRect = Ui::ScrollView;

} // namespace Canvas
