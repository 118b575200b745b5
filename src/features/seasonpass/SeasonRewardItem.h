#pragma once

#include "engine/scene/Component.h"
#include "features/seasonpass/SeasonPassRecords.h"
#include "runtime/Signal.h"
#include "ui/framework/light/bindings/ImageBindAction.h"

#include <functional>

namespace Canvas {
class Image;
}
namespace Ui {
class Button;
class Label;
class ScrollView;
}

namespace SeasonPass {

/// A small bubble that names what it points at, from one of its four sides.
class SimpleInfoBubble : public Component {
public:
    enum class ArrowPos { Top, Bot, Left, Right };

    Handle<Ui::Label> InfoText;
    /// Indexed by `ArrowPos`.
    std::vector<Handle<SceneObject>> Arrows;

    void Setup(const std::string& info, ArrowPos arrowOrigin);
    void DestroySelf();
};

/// One reward slot of the season as a cell: its picture and amount in the look of its track, and the control of its
/// state (locked, to claim, claimed). Claiming grants it and shows what came; the info control names an item.
class SeasonRewardItem : public Component {
public:
    using ClaimEffect = std::function<void(const std::string& sprite, RewardType type, Vector3 position)>;

    Handle<SceneObject> FreeBG, PremiumBG, PremiumOutfitBG, LoadingObject;
    Handle<Ui::Label> AmountCaption, BonusText;
    Handle<Canvas::Image> Icon;
    /// One per `RewardState`, in its order: locked, to claim (holds `ClaimButton`), claimed.
    std::vector<Handle<SceneObject>> RewardStatesObject;
    /// Decorations of golden cells only.
    std::vector<Handle<SceneObject>> PremiumObjects;
    Handle<Ui::Button> ClaimButton, InfoButton;
    /// An inactive bubble that is copied into `BubbleParent`.
    Handle<SceneObject> BubbleTemplate, BubbleParent;

    void Setup(const Ptr<SeasonRewardData>& reward, ClaimEffect onClaiming);
    const Ptr<SeasonRewardData>& Reward() const { return _rewardData; }
    void OnPressClaim();
    void OnPressLockedPremium();
    void SetClaimButton();
    /// Grants the slot; false when there is nothing to claim or the save failed.
    bool RewardClaims();
    bool HasBubble() const { return static_cast<bool>(_bubble); }
    void CloseBubble();

private:
    void OnCreate() override;
    void HandleRewardClaims();
    void AnimateClaimedReward();
    void NudgeScroll();

    Ptr<SeasonRewardData> _rewardData;
    ClaimEffect _afterClaiming;
    Handle<SimpleInfoBubble> _bubble;
    Handle<Ui::ScrollView> _scroll;
    Subscription _scrolled;
    ImageBindAction _imageBind;
};

}
