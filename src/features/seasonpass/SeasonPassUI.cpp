/*
 * Runs the season pass panel: reward ladder, task list, progress bar and clocks. Show loads the
 * view; FinishInit wires the controls and calls Setup, which fills the lists and starts watching
 * the controller. After that, updates come from the watched points and tasks, from a routine that
 * ticks once a second, and from the buttons. The bar moves from the static _LastProgress to the
 * controller's present points. While _RunningTaskAnimation is set, the task list is not rebuilt by
 * RefreshTasks, because the completion sequence is still walking its cells.
 */
#include "features/seasonpass/SeasonPassUI.h"

#include "data/user/UserData.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Transform.h"
#include "features/seasonpass/SeasonPassController.h"
#include "features/seasonpass/SeasonPassPopups.h"
#include "features/seasonpass/SeasonRewardItem.h"
#include "features/seasonpass/SeasonTaskData.h"
#include "features/seasonpass/SeasonTaskItem.h"
#include "foundation/converters/Converters.h"
#include "foundation/time/TimeManager.h"
#include "kits/canvas/HSVController.h"
#include "kits/canvas/HsvEffect.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ProgressBar.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"
#include "kits/widgets/Toggle.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Format.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "ui/framework/light/UIViewController.h"

#include <cmath>
#include <fmt/format.h>

namespace SeasonPass {

// Static, so it outlives the panel: opened again, the panel can move the bar from the points it
// showed last. 0 means not set yet, and Setup then fills it in.
int SeasonPassUI::_LastProgress = 0;

namespace {

/// The bar of the next launch in the process starts from the points of its own season.
const FrameHook forgetProgress(FramePhase::Shutdown, [] { SeasonPassUI::_LastProgress = 0; });

Ptr<SeasonPassController> Season()
{
    return SeasonPassController::Instance();
}

/// The i-th active child of a container, or a new copy of the template there.
template <class T> Handle<T> CellAt(const Handle<SceneObject>& content, const Handle<T>& prototype, std::size_t index)
{
    // Counts only active children that carry a T and are not the template, so titles and hidden
    // cells are passed over. Cells must be asked for in rising order: with two active ones, index
    // 2 makes the third, but index 5 would make the third as well.
    std::size_t seen = 0;
    for (const auto& child : content->GetTransform()->Children()) {
        const auto object = child->GetObject();
        const auto cell = object->template GetComponent<T>();
        if (!cell || !object->IsActiveSelf() || object == prototype->GetObject())
            continue;
        if (seen++ == index)
            return cell;
    }
    const auto copy = Instantiate(prototype->GetObject(), content->GetTransform());
    copy->SetActive(true);
    return copy->template GetComponent<T>();
}

// A time already past shows as zero rather than as a negative clock.
std::string TimerText(double seconds)
{
    return Converters::TimerText.Convert(std::max(seconds, 0.0), 2).ToString();
}

}

bool SeasonPassUI::Show(std::function<void()> closed)
{
    // False means that nothing was loaded and `closed` will not be called.
    if (!Season()->IsInitialzed)
        return false;
    newframework::UIViewController::Instance()->LoadView<SeasonPassUI, SeasonPassUIViewModel>(
        [closed = std::move(closed)](const Handle<SeasonPassUI>&, const Ptr<SeasonPassUIViewModel>& panel) {
            if (closed)
                panel->OnClosed.Add(closed);
        });
    return true;
}

void SeasonPassUI::FinishInit()
{
    UIView::FinishInit();
    BackButton->Clicked.Add(this, [this] { GoBack(); });
    BackButtons = {BackButton};
    HelpButton->Clicked.Add(this, [this] { OnPressHelp(); });
    GoldenTicketButton->Clicked.Add(this, [this] { OnPressGoldenTicket(); });
    RefreshTasksButton->Clicked.Add(this, [this] { OnPressRefreshTasks(); });
    ProgressBarButton->Clicked.Add(this, [this] { OnPressProgressBar(); });
    // The position in Tabs is cast to TabType, so the two must stay in the same order. Only a tab
    // going on is acted upon, because SetTab itself turns the others off.
    for (std::size_t index = 0; index < Tabs.size(); ++index) {
        Tabs[index]->Changed.Add(this, [this, index](bool on) {
            if (on)
                SetTab(static_cast<TabType>(index));
        });
    }
    // Hidden here, the templates stay out of the lists; whoever copies one switches the copy on.
    for (const auto& prototype :
         {RewardTemplate->GetObject(), TaskTemplate->GetObject(), ComingSoonTemplate, LevelLabelTemplate})
        prototype->SetActive(false);
    // The bar makes its fill itself, so its share of the season's colour is added here.
    if (ProgressFill->Foreground)
        HSVController->Modifiers.push_back(ProgressFill->Foreground->GetObject()->AddComponent<Canvas::HsvEffect>());
    Setup();
}

void SeasonPassUI::Setup()
{
    // Without a running season or a record the panel keeps its wired buttons but is neither filled
    // nor watched.
    const auto season = Season();
    if (!season->seasonPassData || !season->Record())
        return;
    // A theme colour that does not read leaves the template's own.
    const auto& theme = *season->seasonPassData->seasonData;
    // Added before the colours are set, so that the captions hear of the first one. No task cells
    // exist yet, so the handler only recolours at this point.
    HSVController->OnDarkColorChanged.Add(this, [this](Color color) { OnDarkColorChanged(color); });
    // Parsed here instead of through the record's getters, which answer white for a bad text and
    // would hide that the fallback is needed.
    HSVController->SelectColor = Color::TryParse(theme.ThemeColorHSVHex).value_or(Ui::Theme::ColorOf("rose-pale"));
    HSVController->DarkColor = Color::TryParse(theme.ThemeColorDarkHex).value_or(SeasonTitleCaption->GetColor());
    HSVController->UpdateColor(true);
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogFirstStats("SeasonPass_Panel");
    // Refreshing comes before the tasks are read and before SetupContents takes the time of the
    // next refill.
    season->RefreshTasks(false);
    _seasonPassData = season->seasonPassData;
    // On a first opening with 340 points the bar starts at 340 instead of climbing from 0.
    if (_LastProgress == 0)
        _LastProgress = season->progress();
    _tasksData = season->GetAllActiveTasks();
    SetupContents();
    // Must precede SetProgressMarker, which hangs the marker on the level labels made here.
    CreateRewards();
    CreateTasks();
    SetProgressMarker(-1);
    season->ProgressSeasonPoints(0);
    // Watching starts after the first fill, so the lists exist before a change can ask for a
    // rebuild. The weak callbacks do nothing once the panel is gone.
    _pointsChanged = season->Watch("HasSeasonPointsUpdated", Weak(this, [this] { OnPointsUpdated(); }));
    _tasksChanged = season->Watch("HasSeasonTaskUpdated", Weak(this, [this] { OnTasksUpdated(); }));
    _background.OnValueChanged(BG, Value::From(season->SeasonBG()));
    _avaLeft.OnValueChanged(AvaLeft, Value::From(season->LeftAva()));
    _avaRight.OnValueChanged(AvaRight, Value::From(season->RightAva()));
}

void SeasonPassUI::OnDestroy()
{
    // The watches go first, so no change reaches the panel while it is taken apart.
    _pointsChanged = {};
    _tasksChanged = {};
    _background.OnUnRegister(BG);
    _avaLeft.OnUnRegister(AvaLeft);
    _avaRight.OnUnRegister(AvaRight);
    UIView::OnDestroy();
}

// The template's title is recoloured for copies made later; cells already on show are set up again
// through CreateTasks.
void SeasonPassUI::OnDarkColorChanged(Color color)
{
    _darkColor = color;
    for (const auto& text : {SeasonTitleCaption, RewardTabText, TaskTabText, TaskTemplate->TitleCaption})
        text->SetColor(color);
    TabUnderlineImage->SetColor(color);
    if (!_tasksItems.empty())
        CreateTasks();
}

void SeasonPassUI::SetupContents()
{
    const auto season = Season();
    UpdateProgress(-1);
    SeasonTitleCaption->SetText(_seasonPassData->seasonData->seasonName);
    const bool over = season->IsSeasonOver();
    DaysLeftCaption->SetText(TimerText(_seasonPassData->TimeLeft().TotalSeconds()));
    // A pass once bought is never sold again, nor one of a season that is over.
    const bool premium = season->IsPlayerHasPremium() || season->Record()->isSeasonPremium;
    // Three cases follow: unbought and running shows the offer, bought shows the paid mark, and
    // unbought but over shows neither of them.
    GoldenTicketObject->SetActive(!premium && !over);
    GoldenTicketPaidObject->SetActive(premium);
    OverBanner->SetActive(over);
    // Over, no task moves: the refresh would only offer the pass that is no longer sold.
    RefreshTasksButton->GetObject()->SetActive(!over);
    _nextRefresh = season->Record()->SeasonPassOngoingTaskNextDate();
    // The clocks read their first times at the ticker's first second.
    RefillCountdown->SetActive(!over);
    StartRoutine(Ticker());
    // Rewards is the starting page, but during Setup CreateTasks runs later and may turn to Tasks
    // to show finished ones.
    SetTab(TabType::Rewards);
}

void SeasonPassUI::ShowClaimVfx(const std::string&, RewardType, Vector3)
{
    // The claim popup shows what came; the panel adds no effect of its own.
}

// Can be run again: CellAt finds the active cells by index, so they are set up anew instead of
// doubled.
void SeasonPassUI::CreateRewards()
{
    const auto& data = *_seasonPassData;
    _rewardCells.clear();
    const auto fill = [&](const Handle<SceneObject>& row, const std::vector<Ptr<SeasonRewardData>>& rewards,
                          const char* track) {
        for (std::size_t index = 0; index < rewards.size(); ++index) {
            const auto cell = CellAt(row, RewardTemplate, index);
            // Object names count from 1, as in "PremiumReward1" and "ClaimPremium1", while the
            // level labels below count from 0.
            cell->GetObject()->SetName(fmt::format("{}Reward{}", track, index + 1));
            cell->ClaimButton->GetObject()->SetName(fmt::format("Claim{}{}", track, index + 1));
            cell->Setup(rewards[index], &SeasonPassUI::ShowClaimVfx);
            _rewardCells.push_back(cell);
        }
    };
    fill(PremiumRewardContent, data.premiumRewards, "Premium");
    fill(FreeRewardContent, data.freeRewards, "Free");
    // The longer track decides: 30 free and 28 premium slots give labels 0 to 29. Labels are kept
    // between calls and only the lacking ones are made.
    const std::size_t count = std::max(data.freeRewards.size(), data.premiumRewards.size());
    for (std::size_t index = 0; index < count; ++index) {
        if (index >= _levelLabels.size()) {
            const auto label = Instantiate(LevelLabelTemplate, LevelLabelContent->GetTransform());
            label->SetName(fmt::format("LevelLabel{}", index));
            _levelLabels.push_back(label);
        }
        _levelLabels[index]->SetActive(true);
        if (const auto text = _levelLabels[index]->GetTransform()->FindDescendant("LevelNumber"))
            text->GetObject()->GetComponent<Ui::Label>()->SetText(std::to_string(index));
    }
    GrandRewardTransform->GetTransform()->SetAsLastSibling();
    GrandRewardTransform->SetActive(false);
}

// Cell i always shows task i, and the loops below rely on _tasksItems and _tasksData sharing that
// index. Clearing the list drops handles only; the active cells are found again by CellAt.
void SeasonPassUI::CreateTasks()
{
    _tasksItems.clear();
    DailyTaskTitle->GetTransform()->SetAsFirstSibling();
    TryCreateComingSoonItem();
    bool anyDone = false;
    _ongoingTaskIndex = 0;
    Handle<SeasonTaskItem> firstOngoing;
    for (std::size_t index = 0; index < _tasksData.size(); ++index) {
        const auto& task = _tasksData[index];
        const auto cell = CellAt(TasksContent, TaskTemplate, index);
        cell->GetObject()->SetName(fmt::format("Task{}", index + 1));
        if (!task->isDailyTask && !firstOngoing)
            firstOngoing = cell;
        cell->Setup(task, this);
        cell->GoBtn->GetObject()->SetName(fmt::format("GoButton{}", index + 1));
        cell->GoLabel->GetObject()->SetName(fmt::format("GoTask{}", task->SeasonPassTaskId));
        _tasksItems.push_back(cell);
        anyDone = anyDone || task->isDone();
    }
    // The ongoing header stands right above the first ongoing task, or last when there is none.
    OnGoingTaskTitle->GetTransform()->SetAsLastSibling();
    if (firstOngoing) {
        // Read while the header stands last, so the header does not shift the index. With the
        // first ongoing cell at 3, the header goes to 3 and pushes that cell to 4.
        _ongoingTaskIndex = firstOngoing->GetTransform()->SiblingIndex();
        OnGoingTaskTitle->GetTransform()->SetSiblingIndex(_ongoingTaskIndex);
    }
    NewTasksCommingTransform->GetTransform()->SetAsLastSibling();
    for (std::size_t index = 0; index < _tasksItems.size(); ++index)
        if (_tasksData[index]->isDone())
            _tasksItems[index]->GetObject()->SetActive(true);
    // Finished tasks or fresh points start the completion sequence, which passes over tasks
    // already claimed.
    if (anyDone || Season()->HasSeasonPointsUpdated)
        UpdateTaskUI();
}

void SeasonPassUI::TryCreateComingSoonItem()
{
    // No daily task at all counts like all of them claimed: either way the card is shown.
    const bool dailyLeft = std::ranges::any_of(
        _tasksData, [](const Ptr<SeasonTaskData>& task) { return task->isDailyTask && !task->isClaimed(); });
    if (dailyLeft) {
        // The exchange empties the member along with the destruction, so a later call can make a
        // new card. At most one stands at a time.
        if (const auto cell = std::exchange(_comingSoonObject, nullptr))
            Destroy(cell);
    } else if (!_comingSoonObject) {
        _comingSoonObject = Instantiate(ComingSoonTemplate, TasksContent->GetTransform());
        _comingSoonObject->SetName("ComingSoon");
        _comingSoonObject->SetActive(true);
    }
}

// The level comes from the present points and only the points within it from the argument, so
// during the animation the level number already shows its final value. Returns true while the
// level lies above LastLevel; ShowNewSeasonPassTiers is what raises that.
bool SeasonPassUI::UpdateProgress(int progress)
{
    const auto season = Season();
    const int level = season->GetSeasonPassLevel();
    const int inLevel = season->GetCurrentSeasonPointsInLevel(progress);
    const auto& levels = _seasonPassData->seasonLevels;
    // levels[level] is the step being climbed: at level 2 with 50 of 200 points the bar stands at
    // 0.25. A level equal to the list's size has no such step and shows the complete text.
    if (level < static_cast<int>(levels.size())) {
        const int require = levels[level]->XPRequire;
        ProgressCaption->SetText(Format(ProgressFormat, inLevel, require));
        // A step that needs nothing would divide by zero, so it shows an empty bar.
        ProgressFill->SetValue(require > 0 ? static_cast<float>(inLevel) / require : 0.0f);
    } else {
        ProgressCaption->SetText(CompleteFormat);
        ProgressFill->SetValue(1);
    }
    SeasonLevelCaption->SetText(std::to_string(level));
    if (season->LastLevel >= level)
        return false;
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogFirstStats(fmt::format("SeasonPass_Level_{}", level));
    StartRoutine(ShowLevelCaption());
    return true;
}

// A negative sample means the present points. Other values let the marker stand on an earlier
// level until TierAnimation moves it.
void SeasonPassUI::SetProgressMarker(int sampleProgress)
{
    const auto season = Season();
    if (season->IsSeasonComplete()) {
        ProgressMarker->SetActive(false);
        return;
    }
    ProgressMarker->SetActive(true);
    if (sampleProgress < 0)
        sampleProgress = season->progress();
    const auto level = static_cast<std::size_t>(season->GetSeasonPassLevel(sampleProgress));
    // The marker rings the number of the level reached.
    if (level < _levelLabels.size()) {
        ProgressMarker->GetTransform()->SetParent(_levelLabels[level]->GetTransform(), false);
        ProgressMarker->GetTransform()->SetAsFirstSibling();
        // TierAnimation shrinks the marker to nothing, so the full size has to be restored here.
        ProgressMarker->GetTransform()->SetLocalScale(Vector3::One);
    }
}

// The toggles are set as well as the pages, so a switch made from code keeps the tabs in step.
void SeasonPassUI::SetTab(TabType tabType)
{
    CloseBubble();
    RewardPage->SetActive(tabType == TabType::Rewards);
    TaskPage->SetActive(tabType == TabType::Tasks);
    for (std::size_t index = 0; index < Tabs.size(); ++index)
        Tabs[index]->SetOn(static_cast<TabType>(index) == tabType);
}

void SeasonPassUI::CloseBubble()
{
    for (const auto& cell : _rewardCells)
        if (cell)
            cell->CloseBubble();
}

void SeasonPassUI::GoBack()
{
    newframework::UIViewController::Instance()->CloseView(ViewModel());
}

// Ends for good once the panel is hidden; SetupContents is what starts a ticker.
Routine SeasonPassUI::Ticker()
{
    while (true) {
        co_yield WaitSeconds{1};
        if (!GetObject()->IsActiveInHierarchy())
            co_return;
        ShowCountdowns();
        // Over, the season refills nothing: a refill that stays due would rebuild the list every second.
        const auto season = Season();
        if (!season->IsSeasonOver() && _nextRefresh < TimeManager::Instance()->CurrentTime())
            RefreshTasks();
    }
}

void SeasonPassUI::ShowCountdowns()
{
    const auto season = Season();
    const auto record = season->Record();
    if (!record || !season->seasonPassConfig)
        return;
    const DateTime now = TimeManager::Instance()->CurrentTime();
    const TimeSpan refill = _nextRefresh - now;
    // Over, nothing refills: the clock goes with its time rather than standing empty.
    RefillCountdown->SetActive(!season->IsSeasonOver());
    // 90 minutes left show as 1 and 30, in hours and minutes; 12 and a half minutes show as 12 and
    // 30, in minutes and seconds. An overdue refill has negative parts, which are raised to 0.
    RefillLeftCaption->SetText(season->IsSeasonOver() ? ""
                               : refill.Hours() < 1   ? Format(RefillMinutesTimeFormat, std::max(refill.Minutes(), 0),
                                                               std::max(refill.Seconds(), 0))
                                                    : Format(RefillHoursTimeFormat, refill.Hours(), refill.Minutes()));
    // Counted from midnight of the starting day, not from the hour it began. With 24 hours, a
    // start at 15:00 and a present time of 18:00 that day, 6 hours are left.
    const TimeSpan daily = TimeSpan::FromHours(season->seasonPassConfig->dailyTaskDuration) -
                           (now - record->SeasonPassDailyTaskStartDate.Date());
    DailyTimer->SetText(TimerText(daily.TotalSeconds()));
}

void SeasonPassUI::RefreshTasks()
{
    // The completion walks the cells for seconds: the list is rebuilt once it is through.
    if (_RunningTaskAnimation)
        return;
    const auto season = Season();
    _nextRefresh = season->Record()->SeasonPassOngoingTaskNextDate();
    season->RefreshTasks(false);
    for (const auto& cell : _tasksItems) {
        if (cell) {
            // Hidden before it is destroyed, since CellAt skips inactive children and so cannot
            // pick up a cell that is on its way out.
            cell->GetObject()->SetActive(false);
            Destroy(cell->GetObject());
        }
    }
    _tasksItems.clear();
    _tasksData = season->GetAllActiveTasks();
    CreateTasks();
}

// Refreshing at will belongs to the premium pass; other players are led to its offer.
void SeasonPassUI::OnPressRefreshTasks()
{
    if (Season()->IsPlayerHasPremium())
        RefreshTasks();
    else
        OnPressGoldenTicket();
}

void SeasonPassUI::OnPressGoldenTicket()
{
    CloseBubble();
    const auto season = Season();
    // A pass once bought is not sold again, even after its season.
    if (season->IsPlayerHasPremium() || !season->Record() || season->Record()->isSeasonPremium)
        return;
    // The popup holds only a weak way back to this panel, so closing it after the panel is gone
    // does nothing.
    newframework::UIViewController::Instance()->LoadView<SeasonPassBuyGoldUI, SeasonPassBuyGoldUIViewModel>(
        [data = _seasonPassData, reload = Weak(this, [this] { Reload(); })](const Handle<SeasonPassBuyGoldUI>& popup,
                                                                            const Ptr<SeasonPassBuyGoldUIViewModel>&) {
            popup->Setup(data);
            popup->OnViewClosed.Add([reload](const Handle<newframework::BaseView>&) { reload(); });
        });
}

// Runs whenever the offer closes, bought or not, so that the ticket, the paid mark and the reward
// cells match the record.
void SeasonPassUI::Reload()
{
    Season()->ProgressSeasonPoints(0);
    SetupContents();
    CreateRewards();
}

void SeasonPassUI::OnPressProgressBar()
{
    const auto player = UserDataService::Instance();
    // Only a player flagged as cheating gets the 100 points; for others the bar does nothing when
    // pressed.
    if (player && player->UserData()->IsCheating)
        Season()->ProgressSeasonPoints(100);
}

void SeasonPassUI::OnPressHelp()
{
    CloseBubble();
    newframework::UIViewController::Instance()->LoadView<SeasonPassHowToPlayUI, SeasonPassHowToPlayUIViewModel>();
}

void SeasonPassUI::OnPointsUpdated()
{
    // The watch may also report the flag going down, which needs no animation.
    if (!Season()->HasSeasonPointsUpdated)
        return;
    if (UpdateProgress(-1))
        UpdateProgressUI(1.5f, 0, true);
}

void SeasonPassUI::OnTasksUpdated()
{
    // A change that comes during the completion sequence does not rebuild the list, as that would
    // take away the cells being animated.
    if (!_RunningTaskAnimation)
        RefreshTasks();
}

void SeasonPassUI::UpdateTaskUI()
{
    SetTab(TabType::Tasks);
    StartRoutine(CompletionSequence());
    // Cleared silently, so the watch in Setup is not called for it.
    Season()->HasSeasonPointsUpdated.SetSilently(false);
}

Routine SeasonPassUI::CompletionSequence()
{
    _RunningTaskAnimation = true;
    const int start = _LastProgress;
    // Each task to complete adds a second: two of them make the bar rise for 5 seconds, after the
    // delay of 3 passed below.
    float duration = 3;
    const auto pending = [](const Handle<SeasonTaskItem>& cell) {
        return cell && cell->Task()->isDone() && !cell->Task()->isClaimed();
    };
    for (const auto& cell : _tasksItems) {
        if (!pending(cell))
            continue;
        duration += 1;
        cell->GetObject()->SetActive(true);
        cell->ResetProgressTexts();
        // Each one goes to the top in turn, so tasks A, B, C end up as C, B, A.
        cell->GetTransform()->SetAsFirstSibling();
    }
    // Puts the bar back to the points shown last, from where the animation sets out.
    const bool hasNewTier = UpdateProgress(start);
    UpdateProgressUI(duration, 3, hasNewTier);
    // Moved on only now, because UpdateProgressUI has just taken the old value as its starting
    // point.
    _LastProgress = Season()->progress();
    // The list may be rebuilt while this runs no more; the cells are held here.
    auto cells = _tasksItems;
    // Reversed to match the order on screen, so that the completions run from the top down.
    std::ranges::reverse(cells);
    for (const auto& cell : cells) {
        // Asked again, since the waits for earlier cells leave time for this one to be claimed or
        // destroyed.
        if (!pending(cell))
            continue;
        co_yield Nothing{};
        cell->AnimateComplete(0);
        co_yield WaitSeconds{0.33f};
        co_yield WaitSeconds{2};
        // The cell may have been destroyed during the wait; its task is then not claimed here.
        if (!cell)
            continue;
        cell->AnimateHide();
        Season()->SetTaskAsClaimed(cell->Task()->SeasonPassTaskId, true);
    }
    TryCreateComingSoonItem();
    // Directly under the daily title, since the finished cells moved to the top have changed the
    // order.
    if (_comingSoonObject)
        _comingSoonObject->GetTransform()->SetSiblingIndex(DailyTaskTitle->GetTransform()->SiblingIndex() + 1);
    // Until this is reached, RefreshTasks returns without doing anything.
    _RunningTaskAnimation = false;
}

void SeasonPassUI::UpdateProgressUI(float duration, float delay, bool hasNewTier)
{
    // Both ends are fixed at the call: the caller may change _LastProgress straight afterwards,
    // and points earned later do not bend a running animation.
    const int from = _LastProgress;
    const int to = Season()->progress();
    Tweens::Float(
        0, 1, duration,
        Weak(this, [this, from, to](float y) { UpdateProgress(static_cast<int>(std::ceil(from + (to - from) * y))); }))
        .SetDelay(delay)
        .OnComplete(Weak(this, [this, from, hasNewTier] {
            if (hasNewTier)
                ShowNewSeasonPassTiers(from);
        }));
}

void SeasonPassUI::ShowNewSeasonPassTiers(int previousProgress)
{
    const auto season = Season();
    // Marks the level as announced, so UpdateProgress reports it as new no longer.
    season->LastLevel = season->GetSeasonPassLevel();
    newframework::UIViewController::Instance()->LoadView<SeasonPassNewTierUI, SeasonPassNewTierUIViewModel>(
        [animate = Weak(this, [this] { StartRoutine(TierAnimation()); })](const Handle<SeasonPassNewTierUI>& popup,
                                                                          const Ptr<SeasonPassNewTierUIViewModel>&) {
            popup->OnViewClosed.Add([animate](const Handle<newframework::BaseView>&) { animate(); });
        });
    // The marker waits on the level of the earlier points; closing the popup starts TierAnimation,
    // which carries it to the new one.
    SetProgressMarker(previousProgress);
    SetTab(TabType::Rewards);
    CreateRewards();
    StartRoutine(ScrollToLevel());
}

Routine SeasonPassUI::ScrollToLevel()
{
    co_yield WaitSeconds{0.2f};
    const auto levels = static_cast<float>(_seasonPassData->seasonLevels.size());
    // At level 4 of 9 this is 5 / 10, the middle of the ladder; at the last level it is 1, the far
    // end.
    RewardScrollRect->SetNormalizedPosition(
        {(static_cast<float>(Season()->GetSeasonPassLevel()) + 1) / (levels + 1), 0});
}

Routine SeasonPassUI::ShowLevelCaption()
{
    co_yield WaitSeconds{0.1f};
    SeasonLevelCaption->GetObject()->SetActive(true);
}

Routine SeasonPassUI::TierAnimation()
{
    co_yield WaitSeconds{0.5f};
    ProgressMarker->SetActive(true);
    // The ring leaves the level that was, and comes back round the new one.
    Tweens::Scale(ProgressMarker->GetTransform(), 0.0f, 0.3f).OnComplete(Weak(this, [this] {
        ProgressMarker->SetActive(false);
    }));
    // Longer than the 0.3 s shrinking, so the marker is already hidden when it moves to its new
    // label and gets its size back.
    co_yield WaitSeconds{0.76f};
    SetProgressMarker(-1);
    ProgressMarker->SetActive(true);
}

}

DESCRIBE(SeasonPass::SeasonPassUIViewModel)
{
    Base<newframework::BaseViewModel>();
}

// Lists the scene handles; state such as the cell lists, the subscriptions and the next refill
// time is left out.
DESCRIBE(SeasonPass::SeasonPassUI)
{
    Base<newframework::BaseView>();
    FIELDS(SeasonTitleCaption, SeasonLevelCaption, ProgressCaption, DaysLeftCaption, RefillLeftCaption, DailyTimer,
           ProgressFill, RewardScrollRect, TaskScrollRect, GoldenTicketObject, GoldenTicketPaidObject,
           PremiumRewardContent, FreeRewardContent, LevelLabelContent, TasksContent, ProgressMarker,
           GrandRewardTransform, NewTasksCommingTransform, DailyTaskTitle, OnGoingTaskTitle, OverBanner, RewardPage,
           TaskPage, ComingSoonTemplate, LevelLabelTemplate, RefillCountdown, RewardTemplate, TaskTemplate, Tabs,
           BackButton, HelpButton, GoldenTicketButton, RefreshTasksButton, ProgressBarButton, BG, AvaLeft, AvaRight,
           HSVController, RewardTabText, TaskTabText, TabUnderlineImage);
}
