#pragma once

#include "runtime/Signal.h"
#include "ui/framework/light/UIView.h"

namespace Ui {
class Button;
class Label;
}

class EventGrowthFundViewModel : public newframework::BaseViewModel {};

/// The growth fund: its three tracks side by side, each reward with its level and its claim, and the buttons that buy
/// the silver and the gold tier.
class EventGrowthFundView : public UIView<EventGrowthFundViewModel> {
public:
    Handle<SceneObject> Tier1List, Tier2List, Tier3List, FundRowPrototype;
    Handle<Ui::Button> BuyTier2Button, BuyTier3Button, FundCloseButton;
    Handle<Ui::Label> Tier2PriceLabel, Tier3PriceLabel, FundLevelLabel;
    Handle<SceneObject> Tier2Owned, Tier3Owned;

    /// Opens the panel once the fund has its tiers.
    static void Show();

private:
    void FinishInit() override;
    void OnDestroy() override;
    void Refresh();

    std::vector<Handle<SceneObject>> _rows;
    Subscription _changed;
};
