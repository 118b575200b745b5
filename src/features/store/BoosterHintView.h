#pragma once

#include "ui/framework/light/UIView.h"

namespace Ui {
class Button;
}

class BoosterHintViewModel : public newframework::BaseViewModel {};

/// Where boosters come from: quests, events and videos. Opens from the picker for a booster that is not held.
class BoosterHintView : public UIView<BoosterHintViewModel> {
public:
    Handle<Ui::Button> CloseBtn;

private:
    void FinishInit() override;
};
