/*
 * Shows how many gems an action has put into the stash, with a bag picture for how full the stash
 * is now. The view model's Init works out both, and it must have run before the view's FinishInit,
 * which reads them once.
 */
#include "features/seasonpass/CollectStashGemView.h"

#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/light/UIViewController.h"

void CollectStashGemViewModel::Init(StylishStashService::StylishStashTransactionPlace place)
{
    const auto stash = StylishStashService::Instance();
    AddGem = stash->GetGemEarnedPerAction(place);
    const auto current = stash->GetCurrentStylishStash();
    const int gems = stash->StashGem();
    // With a minimum of 100 and a maximum of 500, say, 99 gems give the empty bag, 100 the half
    // one and 500 the full one.
    BagImageName = !current                                            ? "sylish_stash_lv1_empty_icon"
                   : gems == 0 || gems < stash->GetMinGemForPurchase() ? current->StashEmptyImageName
                   : gems == stash->GetMaxGemForPurchase()             ? current->StashFullImageName
                                                                       : current->StashHalfImageName;
}

void CollectStashGemView::FinishInit()
{
    UIView::FinishInit();
    CloseBtn->Clicked.Add(this, [this] { newframework::UIViewController::Instance()->CloseView(ViewModel(), true); });
    BackButtons = {CloseBtn};
    AddGemText->SetText("+ " + std::to_string(ViewModel()->AddGem));
    // An empty name leaves the sprite as it was.
    if (!ViewModel()->BagImageName.empty())
        BagImage->SetSpriteName(ViewModel()->BagImageName);
}

DESCRIBE(CollectStashGemViewModel)
{
    Base<newframework::BaseViewModel>();
}

DESCRIBE(CollectStashGemView)
{
    Base<newframework::BaseView>();
    FIELDS(AddGemText, BagImage, CloseBtn);
}
