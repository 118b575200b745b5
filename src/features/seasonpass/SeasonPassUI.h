#pragma once

#include "features/seasonpass/SeasonPassRecords.h"
#include "runtime/Routine.h"
#include "runtime/Signal.h"
#include "ui/framework/light/UIView.h"
#include "ui/framework/light/bindings/RawImageBindAction.h"

namespace Canvas {
class HSVController;
}

namespace Ui {
class Button;
class Label;
class Picture;
class ProgressBar;
class ScrollView;
class Toggle;
class Widget;
}

namespace SeasonPass {

class SeasonRewardItem;
class SeasonTaskData;
class SeasonTaskItem;

class SeasonPassUIViewModel : public newframework::BaseViewModel {};

/// The season pass panel: the season's title, time left, level and progress; two tabs, the reward track (a free and
/// a golden row under their level numbers) and the tasks on offer (daily and ongoing, with their countdowns); the
/// golden ticket. It plays the progress: tasks finished since it last looked are shown done and put away one after
/// the other while the bar fills, and a new level opens its popup and moves the marker.
class SeasonPassUI : public UIView<SeasonPassUIViewModel> {
public:
    enum class TabType { Rewards, Tasks };

    static constexpr const char* RefillMinutesTimeFormat = "{0}m {1}s";
    static constexpr const char* RefillHoursTimeFormat = "{0}h {1}m";
    static constexpr const char* ProgressFormat = "{0} / {1}";
    static constexpr const char* CompleteFormat = "Completed";

    Handle<Ui::Label> SeasonTitleCaption, SeasonLevelCaption, ProgressCaption, DaysLeftCaption, RefillLeftCaption,
        DailyTimer;
    Handle<Ui::ProgressBar> ProgressFill;
    Handle<Ui::ScrollView> RewardScrollRect, TaskScrollRect;
    Handle<SceneObject> GoldenTicketObject, GoldenTicketPaidObject, PremiumRewardContent, FreeRewardContent,
        LevelLabelContent, TasksContent, ProgressMarker, GrandRewardTransform, NewTasksCommingTransform, DailyTaskTitle,
        OnGoingTaskTitle, OverBanner, ComingSoonTemplate, LevelLabelTemplate, RefillCountdown;
    /// What each tab shows: its list and what goes with it.
    Handle<SceneObject> RewardPage, TaskPage;
    Handle<SeasonRewardItem> RewardTemplate;
    Handle<SeasonTaskItem> TaskTemplate;
    /// One per `TabType`, in its order.
    std::vector<Handle<Ui::Toggle>> Tabs;
    Handle<Ui::Button> BackButton, HelpButton, GoldenTicketButton, RefreshTasksButton, ProgressBarButton;
    Handle<Ui::Picture> BG, AvaLeft, AvaRight;
    /// Recolours the panel's graphics from the season's colour, and gives the texts its dark colour.
    Handle<Canvas::HSVController> HSVController;
    Handle<Ui::Label> RewardTabText, TaskTabText;
    Handle<Ui::Widget> TabUnderlineImage;

    /// Opens the panel over the main menu, once the season is read, and tells when it has closed. False, and nothing
    /// opened, before.
    static bool Show(std::function<void()> closed = {});

    void SetTab(TabType tabType);
    void GoBack();
    void CloseBubble();
    void RefreshTasks();
    void OnPressGoldenTicket();
    void OnPressRefreshTasks();
    void OnPressProgressBar();
    void OnPressHelp();
    /// The bar runs from the points last shown to the player's over `duration` seconds after `delay`; with a new
    /// level the new-tier popup follows.
    void UpdateProgressUI(float duration, float delay, bool hasNewTier);
    void UpdateTaskUI();
    bool IsRunningTaskAnimation() const { return _RunningTaskAnimation; }
    /// Reads points, premium and rewards anew: after the golden ticket popup, or a purchase.
    void Reload();

    /// The points the panel last showed as reached, across its openings.
    static int _LastProgress;

private:
    void FinishInit() override;
    void OnDestroy() override;

    void Setup();
    void SetupContents();
    void CreateRewards();
    void CreateTasks();
    void TryCreateComingSoonItem();
    bool UpdateProgress(int progress);
    void SetProgressMarker(int sampleProgress);
    void ShowNewSeasonPassTiers(int previousProgress);
    void OnDarkColorChanged(Color color);
    /// The claim effect that every reward cell is handed.
    static void ShowClaimVfx(const std::string& icon, RewardType type, Vector3 position);
    void OnPointsUpdated();
    void OnTasksUpdated();
    /// Once a second: the countdowns, and the refill when it is due.
    Routine Ticker();
    Routine CompletionSequence();
    Routine TierAnimation();
    Routine ShowLevelCaption();
    Routine ScrollToLevel();
    void ShowCountdowns();

    Ptr<SeasonPassData> _seasonPassData;
    std::vector<Ptr<SeasonTaskData>> _tasksData;
    std::vector<Handle<SeasonTaskItem>> _tasksItems;
    std::vector<Handle<SeasonRewardItem>> _rewardCells;
    std::vector<Handle<SceneObject>> _levelLabels;
    DateTime _nextRefresh;
    Handle<SceneObject> _comingSoonObject;
    int _ongoingTaskIndex = 0;
    bool _RunningTaskAnimation = false;
    Color _darkColor;
    Subscription _pointsChanged, _tasksChanged;
    RawImageBindAction _background, _avaLeft, _avaRight;
};

}
