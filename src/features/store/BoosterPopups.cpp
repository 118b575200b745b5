/*
 * Fills the two booster popups once their widgets are bound and wires their close buttons to the
 * view controller. The close button is wired before the booster is looked at, so a reward popup
 * without one can still be closed.
 */
#include "data/economy/Booster.h"
#include "features/store/BoosterHintView.h"
#include "features/store/BoosterRewardView.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/light/UIViewController.h"

namespace {

void CloseOn(const Handle<Ui::Button>& button, const Ptr<newframework::BaseViewModel>& viewModel)
{
    // The handler holds the view model weakly, so it does not keep it alive; a click after it is
    // gone does nothing.
    button->Clicked.Add([model = WeakPtr<newframework::BaseViewModel>(viewModel)] {
        if (const auto open = model.Lock())
            newframework::UIViewController::Instance()->CloseView(open, true);
    });
}

}

void BoosterHintView::FinishInit()
{
    UIView::FinishInit();
    CloseOn(CloseBtn, ViewModel());
}

void BoosterRewardView::FinishInit()
{
    UIView::FinishInit();
    CloseOn(CloseBtn, ViewModel());
    const auto booster = ViewModel()->QoxaBooster;
    if (!booster)
        return;
    const auto row = booster->Booster();
    DescriptionText->SetText(row ? row->Description : "");
    BonusText->SetText(booster->GetBonusText());
    Icon->SetSpriteName(booster->IconName());
}

DESCRIBE(BoosterHintView)
{
    Base<newframework::BaseView>();
    FIELDS(CloseBtn);
}

DESCRIBE(BoosterRewardView)
{
    Base<newframework::BaseView>();
    FIELDS(CloseBtn, Icon, BonusText, DescriptionText);
}
