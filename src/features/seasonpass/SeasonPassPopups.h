#pragma once

#include "features/seasonpass/SeasonPassRecords.h"
#include "ui/framework/light/UIView.h"
#include "ui/framework/light/bindings/ImageBindAction.h"
#include "ui/framework/light/bindings/RawImageBindAction.h"

namespace Canvas {
class HSVController;
class Image;
}
namespace Ui {
class Button;
class Label;
class Picture;
}

namespace SeasonPass {

class SeasonRewardItem;

class SeasonPassClaimRewardUIViewModel : public newframework::BaseViewModel {};

/// What a claimed reward slot has just given.
class SeasonPassClaimRewardUI : public UIView<SeasonPassClaimRewardUIViewModel> {
public:
    Handle<Canvas::Image> RewardIcon;
    Handle<Ui::Label> RewardText, BonusText;
    Handle<Ui::Button> ExitButton;

    void Setup(const Ptr<SeasonRewardData>& reward);
    void OnExitPressed();

private:
    void FinishInit() override;

    Ptr<SeasonRewardData> _rewardData;
    ImageBindAction _thumbnailBind;
};

class SeasonPassBuyGoldUIViewModel : public newframework::BaseViewModel {};

/// Sells the season's golden ticket: its price, a look at some golden rewards, and the purchase. The pass is set
/// from the purchase's own answer, whatever has become of the popup by then.
class SeasonPassBuyGoldUI : public UIView<SeasonPassBuyGoldUIViewModel> {
public:
    Handle<Ui::Label> PriceCaption, TitleLabel;
    Handle<Ui::Button> BuyButton, ExitButton;
    /// Takes the season's colours.
    Handle<Canvas::HSVController> HSVController;
    Handle<SceneObject> PremiumRewardContent;
    Handle<SeasonRewardItem> RewardTemplate;
    /// How many golden items the popup shows; one at least.
    int RewardDisplayCount = 3;

    void Setup(const Ptr<SeasonPassData>& season);
    std::string GetSku() const;
    /// The season's own price in dollars, for the reports; 0 when it does not read as a number.
    float GetPrice() const;
    void OnPressBuy();
    void OnPressExit();

private:
    void FinishInit() override;

    Ptr<SeasonPassData> _seasonPassData;
};

class SeasonPassHowToPlayUIViewModel : public newframework::BaseViewModel {};

/// How the season works, over its own picture.
class SeasonPassHowToPlayUI : public UIView<SeasonPassHowToPlayUIViewModel> {
public:
    Handle<Ui::Picture> BG;
    Handle<Ui::Button> CloseButton;

    void ButtonOnPress();

private:
    void FinishInit() override;
    void OnDestroy() override;

    RawImageBindAction _background;
};

class SeasonNewUIViewModel : public newframework::BaseViewModel {};

/// A new season has begun: its name, and one button into it. Shown once a season, on the player's first way into it.
class SeasonNewUI : public UIView<SeasonNewUIViewModel> {
public:
    Handle<Ui::Label> SeasonTitle;
    Handle<Ui::Button> Button;

    /// Greets a season that the player has not been shown yet, and marks it shown; `then` runs when the player
    /// goes on. False, and nothing shown, for a season already greeted, one that is over, or none.
    static bool Welcome(std::function<void()> then);

    void SetSeasonTitle(const std::string& title);
    void SetButtonOnPress(std::function<void()> onPress);
    /// Runs the kept callback once.
    void OnPressButton();

private:
    void FinishInit() override;

    std::function<void()> _onPressButton;
};

class SeasonPassNewTierUIViewModel : public newframework::BaseViewModel {};

/// A new season level has been reached.
class SeasonPassNewTierUI : public UIView<SeasonPassNewTierUIViewModel> {
public:
    Handle<Ui::Label> LevelCaption;
    Handle<Ui::Button> CloseButton;

    void PlaySound();
    void DoClose();

private:
    void FinishInit() override;
};

}
