#pragma once

#include "features/seasonpass/SeasonPassRecords.h"
#include "runtime/Routine.h"
#include "runtime/Signal.h"
#include "ui/framework/light/UIView.h"
#include "ui/framework/light/bindings/RawImageBindAction.h"

namespace Ui {
class Button;
class Label;
class ProgressBar;
class Sprite;
class Widget;
}

namespace SeasonPass {

class SeasonTaskData;

class SeasonPassUIViewModel : public newframework::BaseViewModel {};

/// The season pass panel: the season's level and points, the free and premium reward tracks with their claims, the
/// tasks on offer, the golden ticket that opens the premium track, and how the season works. It follows the
/// controller: every change of points or tasks shows at once.
class SeasonPassUI : public UIView<SeasonPassUIViewModel> {
public:
    Handle<Ui::Label> SeasonNameLabel, DaysLeftLabel, LevelLabel, PointsLabel, PremiumLabel, PriceLabel, RefillLabel,
        DailyTimer;
    Handle<Ui::ProgressBar> LevelBar;
    Handle<Ui::Button> CloseButton, InfoButton, GoldenTicketButton, BuyButton, BuyCloseButton, InfoCloseButton,
        RefreshTasksButton;
    Handle<SceneObject> RewardRow, RewardPrototype, TaskColumn, TaskPrototype, PurchaseOverlay, InfoOverlay, OwnedBadge,
        OverBanner;

    /// Opens the panel over the main menu.
    static void Show();

private:
    void FinishInit() override;
    void OnDestroy() override;
    void Refresh();
    void BuildRewards();
    void BuildTasks();
    void Claim(const Ptr<SeasonRewardData>& reward);
    void GiveFor(const Ptr<SeasonTaskData>& task);
    void ShowPurchase();
    void OnPressRefreshTasks();
    /// Once a second: the countdowns, and the refill when it is due.
    Routine Tick();
    void ShowCountdowns();
    void Buy();

    std::vector<Handle<SceneObject>> _cells;
    Subscription _pointsChanged, _tasksChanged;
    std::string _price;
    bool _refreshing = false;
    RawImageBindAction _pictures;
};

}
