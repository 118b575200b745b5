#pragma once

#include "features/store/QoxaBooster.h"
#include "ui/framework/light/UIView.h"

namespace Ui {
class Button;
class Label;
class Sprite;
}

class BoosterRewardViewModel : public newframework::BaseViewModel {
public:
    Ptr<::QoxaBooster> QoxaBooster;

    void Init(const Ptr<::QoxaBooster>& booster) { QoxaBooster = booster; }
};

/// Announces a booster that was used the moment it was gained: its picture, what it did and its bonus.
class BoosterRewardView : public UIView<BoosterRewardViewModel> {
public:
    Handle<Ui::Button> CloseBtn;
    Handle<Ui::Sprite> Icon;
    Handle<Ui::Label> BonusText, DescriptionText;

private:
    void FinishInit() override;
};
