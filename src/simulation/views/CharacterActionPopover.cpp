/*
 * Keeps the bubble over a shopper in step with its view model. Bind subscribes a handler to each
 * model value, then runs the state handlers once so that the widgets match from the start. State
 * changes switch the tap button and the waiting view, while reward and text requests start short
 * animations. Handlers fetch the view model anew and return when it is missing, and many widgets
 * are optional and checked before use.
 */
#include "simulation/views/CharacterActionPopover.h"

#include "controller/GameController.h"
#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/EventSystem.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "simulation/QoxaCharacter.h"
#include "simulation/ai/CharacterAIModelComponent.h"
#include "simulation/views/CharacterListViewModel.h"
#include "ui/framework/widgets/AnimatedActionPopover.h"
#include "ui/framework/widgets/AnimatedReward.h"

namespace {

using State = CharacterViewModel::PopoverState;

// Seconds that the text bubble stays up after the latest request to show it.
constexpr float TextDuration = 3;
/// Longer than a player takes between seeing the bubble and the touch coming down.
constexpr float GoneSeconds = 0.6f;

}

void CharacterActionPopover::Bind(BindingSet<CharacterViewModel>& set)
{
    const auto model = ViewModel();
    // Without a parent list there is no floor mode to follow, and ShowHideActionPopover returns
    // early for the same reason.
    if (const auto parent = model->Parent())
        AddDisposable(parent->CanDoNormalAction.Watch(Weak(this, &CharacterActionPopover::ShowHideActionPopover)));
    if (CleanUpButton)
        set.Click(CleanUpButton, &CharacterViewModel::ActionCommand);
    set.Picture(AssistIcon, &CharacterViewModel::AssistIconName);
    AddDisposable(model->Watch("State", Weak(this, &CharacterActionPopover::ShowState)));
    AddDisposable(model->ShowRewardRequest.Watch(Weak(this, [this] {
        if (const auto model = ViewModel())
            ShowRewardAnimation(model->ShowRewardRequest);
    })));
    AddDisposable(model->ShowText.Watch(Weak(this, &CharacterActionPopover::ShowTextAnimation)));
    AddDisposable(model->UpdateContent.Watch(Weak(this, &CharacterActionPopover::UpdateContent)));
    AddDisposable(model->AssistIconName.Watch(Weak(this, &CharacterActionPopover::ShowHideVideoAdRewardSprite)));
    // The bubble starts hidden, and ShowTextAnimation is what brings it up.
    if (TextBubble)
        TextBubble->SetActive(false);
    // Applies the model's present values now, so that the view need not wait for the first change
    // to look right.
    ShowHideActionPopover();
    ShowState();
    ShowHideVideoAdRewardSprite();
    UpdateContent();
}

void CharacterActionPopover::OnDestroy()
{
    // The hide timer is registered under the bubble, so it is stopped here while the bubble can
    // still identify it.
    if (TextBubble)
        Tweens::Kill(TweenId(TextBubble));
    Corvane::Bindwell::Binding::Vantor::Views::BnxView::OnDestroy();
}

void CharacterActionPopover::ShowHideActionPopover()
{
    const auto model = ViewModel();
    const auto parent = model ? model->Parent() : nullptr;
    if (!parent || !model->Character)
        return;
    const bool normal = parent->CanDoNormalAction;
    if (IsNormalMode)
        IsNormalMode->SetActive(normal);
    // The waiting shopper holds its patience while the floor is in another mode.
    if (const auto& ai = model->Character->AIModel()) {
        // The two flags are written as opposites each time: leaving normal mode gives true and
        // false, coming back gives false and true.
        ai->OnNormalLeave = !normal;
        ai->OnNormalEnterAgain = normal;
    }
}

void CharacterActionPopover::ShowState()
{
    const auto model = ViewModel();
    if (!model)
        return;
    const State state = model->State();
    // The state is cast by number, so both enums must keep the same order and values; a state
    // inserted into one alone would show the wrong picture.
    if (AnimatedActionPopover)
        AnimatedActionPopover->SetStateCharacter(static_cast<CharacterPopoverState>(state));
    // Waiting shows nothing to tap, only that the staff is on the way.
    const bool asks = state == State::Assist || state == State::Advice || state == State::VideoAd;
    // She stopped asking as the player reached for her bubble, as she gave up and turned to walk away: the touch still
    // comes down where it showed, and would reach the rack that she stood at.
    if (CleanUpButton && CleanUpButton->IsActiveInHierarchy() && !asks && state != State::Waiting)
        Ui::EventSystem::KeepPlace(CleanUpButton, GoneSeconds);
    // Hidden only after the check above, which depends on the button still being active. Going
    // from Assist to Waiting keeps no place, since the shopper has been answered; going from
    // Assist to a state that neither asks nor waits holds the spot for 0.6 seconds.
    if (CleanUpButton)
        CleanUpButton->SetActive(asks);
    if (WaitingView)
        WaitingView->SetActive(state == State::Waiting);
}

// Exactly one of the two icons is meant to show: an assist icon name brings up the assist picture,
// an empty name the video icon.
void CharacterActionPopover::ShowHideVideoAdRewardSprite()
{
    const auto model = ViewModel();
    if (VideoAdIcon && model)
        VideoAdIcon->GetObject()->SetActive(model->AssistIconName.Get().empty());
    if (AssistIcon && model)
        AssistIcon->GetObject()->SetActive(!model->AssistIconName.Get().empty());
}

void CharacterActionPopover::UpdateContent()
{
    const auto model = ViewModel();
    const auto game = GameController::Instance();
    if (!model || !game)
        return;
    const std::string& icon = model->AssistIconName;
    // An icon name without "Occasions" in it leaves the label and background as they were; nothing
    // is cleared.
    if (icon.find("Occasions") == std::string::npos)
        return;
    if (TextLabel)
        TextLabel->SetText(fmt::format("Outfit for {0}?", game->GetOccasionName(icon)));
    if (IconBg)
        IconBg->SetColor(game->GetOccasionBgColor(icon));
}

void CharacterActionPopover::ShowTextAnimation()
{
    const auto model = ViewModel();
    if (!model || !model->ShowText)
        return;
    // Fires before the bubble checks, so the shopper's animation plays even when there is no text
    // to show.
    if (Animator)
        Animator->SetTrigger(SHOW_TEXT);
    if (!TextBubble || !TextLabel || TextLabel->Text().empty())
        return;
    // Stops the timer of an earlier show. Without this, text shown at second 0 and again at second
    // 2 would vanish at second 3 instead of 5.
    Tweens::Kill(TweenId(TextBubble));
    TextBubble->SetActive(true);
    // The tween changes nothing and serves purely as a timer; its id is the bubble, which is how
    // the kill calls find it.
    Tweens::Float(0, 1, TextDuration, [](float) {}).SetId(TextBubble).OnComplete(Weak(this, [this] {
        if (TextBubble)
            TextBubble->SetActive(false);
    }));
}

// For coins and gems a gain hides a cost. A reward with 120 coins gained and 300 spent shows 120,
// and one with no gain shows -300. Coins, gems and experience are judged separately, so one reward
// can start three animations.
void CharacterActionPopover::ShowRewardAnimation(const ::UserDataService::Reward& reward)
{
    if (reward.TotalCoinGain() >= 1)
        ShowCoinsAnimation(reward.TotalCoinGain(), reward.IsBonus);
    else if (reward.BuyFurnitureCoinCost > 0)
        ShowCoinsAnimation(-reward.BuyFurnitureCoinCost);
    if (reward.ShopperAssistGemGain > 0)
        ShowGemAnimation(reward.ShopperAssistGemGain);
    else if (reward.BuyFurnitureGemCost > 0)
        ShowGemAnimation(-reward.BuyFurnitureGemCost);
    if (reward.TotalXpGain() > 0)
        ShowXpAnimation(reward.TotalXpGain());
}

void CharacterActionPopover::ShowCoinsAnimation(int amount, bool isBonus, Callback callback)
{
    ShowMoneyAnimation(amount, isBonus ? "cash bonus" : "cash", std::move(callback));
}

void CharacterActionPopover::ShowGemAnimation(int amount, bool isBonus, Callback callback)
{
    // The std::string must be spelled out. A bare literal is a pointer, which converts to bool
    // more readily than to a string, so the call would pick this same overload and recurse without
    // end.
    ShowGemAnimation(amount, std::string(isBonus ? "gems bonus" : "gems"), std::move(callback));
}

void CharacterActionPopover::ShowMoneyAnimation(int amount, const std::string& currency, Callback callback)
{
    // The bonus flag has become a currency name by now, and that name is how the reward widget
    // tells the two kinds apart.
    AnimatedReward->ShowMoneyAnimation(amount, currency, std::move(callback));
}

void CharacterActionPopover::ShowGemAnimation(int amount, const std::string& currency, Callback callback)
{
    AnimatedReward->ShowGemAnimation(amount, currency, std::move(callback));
}

void CharacterActionPopover::ShowXpAnimation(int amount, Callback callback)
{
    AnimatedReward->ShowExpAnimation(amount, std::move(callback));
}

void CharacterActionPopover::ShowTipsAnimation(int amount, Callback callback)
{
    AnimatedReward->ShowTipsAnimation(amount, std::move(callback));
}

void CharacterActionPopover::TestXpAnimation()
{
    ShowXpAnimation(1000);
}

void CharacterActionPopover::TestCoinsAnimation()
{
    ShowCoinsAnimation(1000);
}

void CharacterActionPopover::TestAIBuyAnimations()
{
    ShowCoinsAnimation(1000);
    ShowXpAnimation(1000);
}

void CharacterActionPopover::TestTipsAnimations()
{
    ShowCoinsAnimation(50);
    ShowTipsAnimation(25);
}

DESCRIBE(CharacterActionPopover)
{
    Base<BaseView<CharacterViewModel>>();
    FIELDS(AnimatedActionPopover, AnimatedReward, IsNormalMode, CleanUpButton, WaitingView, AssistIcon, VideoAdIcon,
           IconBg, TextBubble, TextLabel, Animator);
    // AnimatedReward is not listed here, and the reward methods use it without a null check, so a
    // template has to supply it.
    Mark(OptionalReferences{{"AnimatedActionPopover", "WaitingView", "IconBg", "TextBubble", "TextLabel", "Animator"}});
}
