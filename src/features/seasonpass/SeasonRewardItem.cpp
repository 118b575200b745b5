/*
 * Fills one reward cell and runs its two presses, the claim and the info bubble. `Setup` has to
 * come first: it stores the reward that the later steps read and ties the cell to the scroll view
 * it lies in. A claim is granted through the controller, then the cell redraws its state, and the
 * claim effect runs once the popup has closed. Bubbles are cleared through the shared scroll view:
 * a cell that moves it slightly makes its neighbours drop theirs.
 */
#include "features/seasonpass/SeasonRewardItem.h"

#include "bundles/AtlasManager.h"
#include "controller/GameController.h"
#include "engine/scene/Transform.h"
#include "engine/templates/TemplateBuilder.h"
#include "features/seasonpass/RewardData.h"
#include "features/seasonpass/SeasonPassController.h"
#include "features/seasonpass/SeasonPassPopups.h"
#include "features/seasonpass/SeasonPassService.h"
#include "kits/canvas/Image.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/ScrollView.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/light/UIViewController.h"
#include "ui/framework/light/bindings/PictureFile.h"

namespace SeasonPass {

namespace {

// Rests on the order of `RewardType`: a value placed between `Product` and `Pose` counts as an
// item here without further change.
bool IsItem(RewardType type)
{
    return type >= RewardType::Product && type <= RewardType::Pose;
}

}

// Switches one arrow on and none off, so it expects a fresh copy whose arrows are inactive. `Bot`
// is 1 and picks `Arrows[1]`; a missing arrow leaves the bubble without one.
void SimpleInfoBubble::Setup(const std::string& info, ArrowPos arrowOrigin)
{
    InfoText->SetText(info);
    const auto index = static_cast<std::size_t>(arrowOrigin);
    if (index < Arrows.size() && Arrows[index])
        Arrows[index]->SetActive(true);
}

void SimpleInfoBubble::DestroySelf()
{
    Destroy(GetObject());
}

void SeasonRewardItem::OnCreate()
{
    ClaimButton->Clicked.Add(this, [this] { OnPressClaim(); });
    if (InfoButton)
        InfoButton->Clicked.Add(this, [this] { OnPressLockedPremium(); });
    if (BubbleTemplate)
        BubbleTemplate->SetActive(false);
}

// May run again on the same cell with another reward, so every part is set both ways, on and off.
void SeasonRewardItem::Setup(const Ptr<SeasonRewardData>& reward, ClaimEffect onClaiming)
{
    _rewardData = reward;
    const bool premium = reward->isPremium;
    const bool item = IsItem(reward->rewardType);
    FreeBG->SetActive(!premium);
    PremiumBG->SetActive(premium && !item);
    PremiumOutfitBG->SetActive(premium && item);
    for (const auto& decoration : PremiumObjects)
        decoration->SetActive(premium);
    // A golden item shows its picture alone; every other slot says how many.
    const bool showAmount = !(premium && item);
    AmountCaption->GetObject()->SetActive(showAmount);
    if (showAmount)
        AmountCaption->SetText("X " + std::to_string(reward->rewardAmount));
    const std::string bonus = reward->BonusText();
    BonusText->GetObject()->SetActive(!bonus.empty());
    BonusText->SetText(bonus);
    const bool waits = premium && item;
    LoadingObject->SetActive(waits);
    // Coins, gems, tickets and boosters are sprites of the currency atlas; anything else is a picture's path.
    _imageBind.TargetAtlas = AtlasManager::Instance()->CurrencyAtlas;
    // The wait ends once the picture is in place: one that cannot be had leaves it waiting.
    _imageBind.OnImageLoaded = Weak(this, [this](const Handle<Canvas::Image>& image) {
        if (image->GetSprite())
            LoadingObject->SetActive(false);
    });
    const std::string& thumbnail = reward->Thumbnail();
    _imageBind.OnValueChanged(Icon, Value::From(thumbnail));
    // An atlas sprite can be judged at once. With a path the icon may still hold an earlier
    // picture, so only the callback above ends the wait.
    if (!thumbnail.empty() && !PictureFile::IsPath(thumbnail) && Icon->GetSprite())
        LoadingObject->SetActive(false);
    GetObject()->SetActive(true);
    _afterClaiming = std::move(onClaiming);
    // A second `Setup` keeps the scroll view and the subscription it has, instead of subscribing
    // again.
    if (!_scroll) {
        // Any move of the row closes this cell's bubble.
        _scroll = GetComponentInParent<Ui::ScrollView>();
        if (_scroll)
            _scrolled = _scroll->ValueChanged.Subscribe(this, [this](Vector2) { CloseBubble(); });
    }
    SetClaimButton();
}

// Needs `_rewardData`, so it must not run before `Setup`. A state beyond the end of the list hides
// every control.
void SeasonRewardItem::SetClaimButton()
{
    const auto state = static_cast<std::size_t>(_rewardData->rewardState());
    for (std::size_t index = 0; index < RewardStatesObject.size(); ++index)
        RewardStatesObject[index]->SetActive(index == state);
}

void SeasonRewardItem::OnPressClaim()
{
    HandleRewardClaims();
}

// Nothing on screen changes unless the grant went through. The redraw comes before the popup, so
// the cell behind it already shows its new state.
void SeasonRewardItem::HandleRewardClaims()
{
    if (!_rewardData || _rewardData->rewardState() != RewardState::Claim)
        return;
    if (!RewardClaims())
        return;
    SetClaimButton();
    NudgeScroll();
    // The popup's callback holds the reward itself, so filling the popup does not depend on the
    // cell.
    const auto reward = _rewardData;
    newframework::UIViewController::Instance()->LoadView<SeasonPassClaimRewardUI, SeasonPassClaimRewardUIViewModel>(
        [reward, animate = Weak(this, [this] { AnimateClaimedReward(); })](
            const Handle<SeasonPassClaimRewardUI>& popup, const Ptr<SeasonPassClaimRewardUIViewModel>&) {
            popup->Setup(reward);
            popup->OnViewClosed.Add([animate](const Handle<newframework::BaseView>&) { animate(); });
        });
}

bool SeasonRewardItem::RewardClaims()
{
    return _rewardData && SeasonPassController::Instance()->ClaimReward(_rewardData);
}

// Reads the position when the popup closes: the effect starts where the cell stands then, not
// where it stood at the press.
void SeasonRewardItem::AnimateClaimedReward()
{
    if (_afterClaiming)
        _afterClaiming(_rewardData->Thumbnail(), _rewardData->rewardType, GetTransform()->Position());
}

// Works as a switch: a press with the bubble open only closes it. Rewards that are neither
// boosters nor items open none.
void SeasonRewardItem::OnPressLockedPremium()
{
    if (_bubble) {
        CloseBubble();
        return;
    }
    if (!_rewardData || !(_rewardData->rewardType == RewardType::Booster || IsItem(_rewardData->rewardType)))
        return;
    NudgeScroll();
    const auto game = GameController::Instance();
    if (!game || !BubbleTemplate)
        return;
    // The nudge may raise a scroll event, which would close this cell's bubble too. Made two
    // frames later, the bubble is not yet there to be hit.
    game->DelayFrame(2, Weak(this, [this] {
                         // Two quick presses can both get this far before a bubble exists; the
                         // second must not add a copy, as `_bubble` tracks just one.
                         if (_bubble)
                             return;
                         const auto copy =
                             Instantiate(BubbleTemplate, BubbleParent ? BubbleParent->GetTransform() : GetTransform());
                         copy->SetName("InfoBubble");
                         copy->SetActive(true);
                         _bubble = copy->GetComponent<SimpleInfoBubble>();
                         _bubble->Setup(_rewardData->DisplayName(), SimpleInfoBubble::ArrowPos::Bot);
                     }));
}

// `_bubble` is emptied before the object is destroyed, so a repeated call does nothing and
// `HasBubble` is false at once.
void SeasonRewardItem::CloseBubble()
{
    if (const auto bubble = std::exchange(_bubble, nullptr))
        bubble->DestroySelf();
}

void SeasonRewardItem::NudgeScroll()
{
    // Every cell of the row listens to its scroll view: a nudge closes any bubble that is open.
    if (_scroll) {
        const Vector2 at = _scroll->NormalizedPosition();
        _scroll->SetNormalizedPosition({at.X + 0.0001f, at.Y});
    }
    // Closed directly as well, which also covers a cell without a scroll view.
    CloseBubble();
}

}

DESCRIBE(SeasonPass::SimpleInfoBubble)
{
    Base<Component>();
    FIELDS(InfoText, Arrows);
}

DESCRIBE(SeasonPass::SeasonRewardItem)
{
    Base<Component>();
    FIELDS(FreeBG, PremiumBG, PremiumOutfitBG, LoadingObject, AmountCaption, BonusText, Icon, RewardStatesObject,
           PremiumObjects, ClaimButton, InfoButton, BubbleTemplate, BubbleParent);
    // Without `InfoButton` no bubble press is hooked up; without `BubbleParent` the bubble goes
    // under the cell itself.
    Mark(OptionalReferences{{"InfoButton", "BubbleParent"}});
}
