#pragma once

#include "ui/framework/viewkit/UIView.h"

namespace Ui {
class Panel;
}

namespace ViewKit {

/// Takes every touch that would reach what lies below it, and dims it by its panel's alpha, which starts at 0.
class UIShieldView : public UIView {
public:
    static Handle<UIShieldView> Create();

    Handle<Ui::Panel> Panel() const;
};

}
