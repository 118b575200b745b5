#pragma once

#include "features/seasonpass/GrowthFundService.h"
#include "runtime/Routine.h"
#include "runtime/Signal.h"
#include "ui/framework/light/UIView.h"
#include "ui/framework/light/bindings/ImageBindAction.h"
#include "ui/framework/light/bindings/RawImageBindAction.h"

#include <functional>

class Texture;
namespace Canvas {
class Image;
}
namespace Ui {
class Button;
class Label;
class Picture;
class ScrollView;
}
namespace SeasonPass {
class SimpleInfoBubble;
}

/// One reward of a growth fund tier as a cell: its picture and amount in the look of its tier, the control of its
/// state, and a bubble that tells how a locked reward opens.
class GrowthFundRewardItem : public Component {
public:
    using ClaimCallback = std::function<void(int unlockLevel, int tierFlag)>;

    Handle<SceneObject> FreeBG, PremiumBG, PremiumOutfitBG, LoadingObject, InfiniteIcon;
    Handle<Ui::Label> FreeAmountCaption, PremiumAmountCaption, ClaimText;
    Handle<Canvas::Image> CurrencyIcon;
    /// The product's picture of a free cell and of a premium one.
    Handle<Ui::Picture> Icon, OutfitIcon;
    /// What a product reward shows when the catalogue has no product of its id.
    Handle<Texture> OutfitTexture;
    /// One per reward state: locked, to claim (holds `ClaimButton`), claimed.
    std::vector<Handle<SceneObject>> RewardStatesObject;
    std::vector<Handle<SceneObject>> PremiumObjects;
    Handle<Ui::Button> ClaimButton, LockedButton;
    Handle<SeasonPass::SimpleInfoBubble> InfoBubble;

    void Setup(const Ptr<GrowthFundRewardData>& reward, bool isPremium, ClaimCallback onClaiming);
    const Ptr<GrowthFundRewardData>& Reward() const { return _rewardData; }
    void SetClaimButton();
    void OnPressClaim();
    void OnPressLockedPremium();

private:
    void OnCreate() override;
    void SetAsFreeReward();
    void SetAsPremiumReward();
    void SetCurrencySprite();
    void ShowKindSprite();
    void ShowProduct(const Handle<Ui::Picture>& picture);
    /// A kind that lasts a time shows the infinite mark and its duration for the amount.
    void ShowDuration(const Handle<Ui::Label>& amount);

    Ptr<GrowthFundRewardData> _rewardData;
    ClaimCallback _afterClaiming;
    Handle<SceneObject> _bubble;
    RawImageBindAction _imageBind;
};

class EventGrowthFundViewModel : public newframework::BaseViewModel {
public:
    /// The menu bar's button of the fund then reads it afresh: what the panel showed, such as a new tier, is no news.
    void Close() override;
};

/// The growth fund: its three tracks side by side, a column to each unlock level under its number, the player's place
/// marked, and the buttons that buy the silver and the gold tier. A new level reached since the last look is shown
/// first, and the marker then moves on.
class EventGrowthFundView : public UIView<EventGrowthFundViewModel> {
public:
    Handle<SceneObject> FreeTierContent, SecondTierContent, ThirdTierContent, LevelLabelContent, LevelLabelTemplate,
        ProgressMarker;
    Handle<GrowthFundRewardItem> CellTemplate;
    Handle<Ui::ScrollView> RewardScrollRect;
    Handle<Ui::Button> BtnBack, BtnInfo, BtnTier2, BtnTier3;
    Handle<Ui::Label> SilverText, GoldText;
    Handle<Ui::Picture> AvatarImage;

    /// Opens the panel once the fund has its tiers, and tells when it has closed. False, and nothing opened, before.
    static bool Show(std::function<void()> closed = {});

    void RefreshRewardItems();
    bool HasPassedLevelRequired(int levelRequired) const;

private:
    void FinishInit() override;
    void OnDestroy() override;
    void OnCreateAllRewards(int currentTier);
    void ShowPrices();
    /// The silver and the gold buy buttons show while their tier is not in `currentTier`.
    void ShowBuyButtons(int currentTier);
    /// Whether the cells show the service's records, in the order that the columns were built from them.
    bool HoldsRecordsOf(const GrowthFundService& fund) const;
    void OnClaimItem(int level, int tier);
    void OnPressClaimItem(int level, int tier);
    /// Buy the silver or the gold tier, unless it is owned.
    void UnlockTier2();
    void UnlockTier3();
    void OnPuchaseTier(int tier);
    /// Scrolls the columns so that the marker stands at that share of the viewport's width.
    Routine SetScrollPosNormalize(float value, bool smooth);
    void CanShowNewTierUnlocked();
    void ShowLevelLock(bool shouldAnimate);
    void PlaceMarker(std::size_t column);
    Routine AnimateunlockNewTier();

    std::vector<Handle<GrowthFundRewardItem>> _cells;
    std::vector<Handle<SceneObject>> _labels;
    std::string _priceTier2, _priceTier3;
    Subscription _changed;
    RawImageBindAction _avatar;
};

class EventGrowthFundHowToPlayUIViewModel : public newframework::BaseViewModel {};

/// How the growth fund works, in three steps; a tap anywhere closes it.
class EventGrowthFundHowToPlayUIView : public UIView<EventGrowthFundHowToPlayUIViewModel> {
public:
    Handle<Ui::Button> BtnTap;
    Handle<Ui::Label> HowToPlay, Step1, Step2, Step3, TapToContinue;

    void OnPressTap();

private:
    void FinishInit() override;
};

class EventGrowthFundNewTierViewModel : public newframework::BaseViewModel {
public:
    void OnPressBackBtn();
};

/// A new level of the growth fund has been reached; a tap anywhere closes it.
class EventGrowthFundNewTierView : public UIView<EventGrowthFundNewTierViewModel> {
public:
    Handle<Ui::Button> BtnBack;
    Handle<Ui::Label> TapToContinueText;

    void CloseThis();

private:
    void FinishInit() override;
};
