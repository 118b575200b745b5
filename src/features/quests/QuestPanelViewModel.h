#pragma once

#include "engine/math/Color.h"
#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

namespace Korrin::Services {
class QoxaQuest;
class QoxaTask;
class QuestService;
}

/// A quest of the quest list: its title, how far it is, and its signs. A tap opens its task page.
class QuestElementViewModel : public BaseViewModel {
public:
    QuestElementViewModel(Ptr<Korrin::Services::QoxaQuest> quest,
                          std::function<void(const Ptr<Korrin::Services::QoxaQuest>&)> selected,
                          std::string characterTexture);

    Ptr<Korrin::Services::QoxaQuest> Quest;
    Property<std::string> QuestTitle{this, "QuestTitle"};
    /// The quest's description: whole in a row as it was made, cut by `CutDetail` once the row is refilled.
    Property<std::string> QuestDetail{this, "QuestDetail"};
    /// "2 of 3".
    Property<std::string> FinishedTask{this, "FinishedTask"};
    Property<float> Fraction{this, "Fraction"};
    Property<bool> IsNew{this, "IsNew"};
    Property<bool> IsProgress{this, "IsProgress"};
    /// The time left of a timed quest; empty for the others, and for less than a second left.
    Property<std::string> TimeLeft{this, "TimeLeft"};
    Property<bool> IsTimed{this, "IsTimed"};
    /// The clock beside the time left, gone once the time is over.
    Property<bool> TimeRemains{this, "TimeRemains"};
    Property<std::string> CharacterTextureName{this, "CharacterTextureName"};
    /// The boutique the quest belongs to; empty for a quest of any boutique.
    Property<std::string> BoutiqueName{this, "BoutiqueName"};
    /// "Unlocks" and the special deal that the quest opens, once the player's level allows that deal; else empty.
    Property<std::string> UnlockSpecialDealName{this, "UnlockSpecialDealName"};
    Command SelectQuestCommand{this, &QuestElementViewModel::Select};

    /// Reads the quest afresh.
    void UpdateContent();
    /// Makes this row of the panel's few recycled ones show another entry's quest; nothing for the same quest.
    void ChangeElement(const QuestElementViewModel& entry);
    /// Clears what the row was about to do before it is refilled.
    void ResetStatus() {}
    /// A description of more than 30 characters becomes its first 28 and "..."; a shorter one stays whole.
    static std::string CutDetail(std::string_view description);

private:
    void InitInfo();
    void Select();

    std::function<void(const Ptr<Korrin::Services::QoxaQuest>&)> _selected;
};

/// A task of the task page, with its go and skip buttons.
class TaskElementViewModel : public BaseViewModel {
public:
    using Action = std::function<void(const Ptr<Korrin::Services::QoxaTask>&, bool skip)>;

    TaskElementViewModel(Ptr<Korrin::Services::QoxaTask> task, Action selected, bool showBaseLine,
                         std::function<bool(const Korrin::Services::QoxaTask&)> isLocked);

    Ptr<Korrin::Services::QoxaTask> Task;
    Property<std::string> TaskDetail{this, "TaskDetail"};
    /// "3/10"; empty for a text task. A finished task reads its full count.
    Property<std::string> TaskFulFill{this, "TaskFulFill"};
    Property<float> Fraction{this, "Fraction"};
    /// The icon: a picture to load, or else a sprite; the other is empty.
    Property<std::string> TaskTextureName{this, "TaskTextureName"};
    Property<std::string> TaskImageName{this, "TaskImageName"};
    /// The colour that the icon's sprite asks for (a colour tag's); the row tints by the icon's name.
    Property<Color> SpriteColor{this, "SpriteColor", Color::White};
    /// An occasion's picture is a dark glyph on the occasion's colour.
    static constexpr Color OccasionGlyphColor{0.26f, 0.22f, 0.21f, 1};
    Property<bool> IsFinished{this, "IsFinished"};
    /// Waits for another task: its buttons stay in sight, disabled.
    Property<bool> IsLocked{this, "IsLocked"};
    /// The go button is there while the task is open; `CanGo` when it is not locked either.
    Property<bool> ShowGoBtn{this, "ShowGoBtn"};
    Property<bool> CanGo{this, "CanGo"};
    /// The developer cheat mode, fixed when the row is made.
    Property<bool> CanSkip{this, "CanSkip"};
    /// The skip button: in the cheat mode, while the task is open.
    Property<bool> ShowSkip{this, "ShowSkip"};
    /// "GIVE" for a give task, "GO" for any other.
    Property<std::string> GoText{this, "GoText"};
    Property<int> SkipGems{this, "SkipGems"};
    /// The boutique where the task must be done, when the player is in another; empty otherwise.
    Property<std::string> TargetBoutiqueName{this, "TargetBoutiqueName"};
    /// Whether the outfit now worn meets a contest task, in colour.
    Property<std::string> ContestDetail{this, "ContestDetail"};
    /// The occasion of a shopper task is still locked by a quest: the info button tells which.
    Property<bool> InfoEnable{this, "InfoEnable"};
    /// An occasion's icon stands on the occasion's own colour.
    Property<bool> AssistTaskBgEnable{this, "AssistTaskBgEnable"};
    Property<Color> TaskBgColor{this, "TaskBgColor", Color::White};
    bool ShowBaseLine = false;
    Command SelectTaskCommand{this, &TaskElementViewModel::SelectTask};
    Command SkipTaskCommand{this, &TaskElementViewModel::Skip};
    Command ShowInfoCommand{this, &TaskElementViewModel::ShowInfo};

    void Update();

private:
    void SelectTask();
    void Skip();
    void ShowInfo();
    void UpdateContestRequirement();

    Action _selected;
    std::function<bool(const Korrin::Services::QoxaTask&)> _isLocked;
};

/// A quest of the completed list.
class QuestCompletedElementViewModel : public BaseViewModel {
public:
    QuestCompletedElementViewModel(Ptr<Korrin::Services::QoxaQuest> quest, std::string characterTexture,
                                   std::string rewardTexture);

    Ptr<Korrin::Services::QoxaQuest> Quest;
    Property<std::string> Title{this, "Title"};
    Property<std::string> CharacterTexture{this, "CharacterTexture"};
    Property<std::string> RewardTexture{this, "RewardTexture"};
    /// An occasion's icon is drawn dark on the occasion's own colour.
    Property<bool> IconBgEnabled{this, "IconBgEnabled"};
    Property<Color> IconBgColor{this, "IconBgColor", Color::White};
    Property<bool> HaveOpenDialog{this, "HaveOpenDialog"};
    Property<bool> HaveCloseDialog{this, "HaveCloseDialog"};
    Command ReplayStartCommand{this, &QuestCompletedElementViewModel::ReplayStart};
    Command ReplayEndCommand{this, &QuestCompletedElementViewModel::ReplayEnd};

    /// Makes this recycled row show another entry; nothing for the same quest.
    void ChangeElement(const QuestCompletedElementViewModel& entry);

private:
    void Replay(int dialogId);
    void ReplayStart();
    void ReplayEnd();
    void ShowOccasionBackground();
};

/// The quest panel: the running quests, the task page of one of them, and the quests that are done.
class QuestPanelViewModel : public BaseViewModel {
public:
    enum class QuestPanelState { None, Quest, Task, QuestCompleted };
    enum class PinnedQuestState { All, Green, Yellow };

    explicit QuestPanelViewModel(Ptr<::UserDataService> userDataService);

    void Init();
    void Dispose() override;
    /// From a quest's tasks or the completed quests back to the list, as the page's back button; the list closes.
    bool DoBack() override;

    // Pages
    Property<QuestPanelState> State{this, "State", QuestPanelState::None};
    void ChangeState(QuestPanelState state);
    bool IsQuestPage() const { return State.Get() == QuestPanelState::Quest; }
    bool IsTaskPage() const { return State.Get() == QuestPanelState::Task; }
    bool IsQuestCompletedPage() const { return State.Get() == QuestPanelState::QuestCompleted; }

    // The quest list
    /// One entry per listed quest, in display order, before and after the boutique filter.
    std::vector<Ptr<QuestElementViewModel>> AllAvailableQuests, AvailableQuests;
    /// The few rows that the list's cells show: one per entry up to six, refilled as the list scrolls.
    ObservableList<Ptr<QuestElementViewModel>> QuestList;
    /// How many entries the list scrolls through.
    Property<int> AllQuestLength{this, "AllQuestLength"};
    /// The list's cell `wrapIndex` now shows the entry at `realIndex`.
    void OnInitQuestItem(int wrapIndex, int realIndex);
    Property<PinnedQuestState> CurrentQuestListState{this, "CurrentQuestListState", PinnedQuestState::All};
    Property<bool> ThisCityOnlyOn{this, "ThisCityOnlyOn"};
    bool ShowThisCityFeature() const;
    bool ShowPinQuestFeature() const;
    void SetListState(PinnedQuestState state);
    void SetThisCityOnly(bool isOn);
    void SelectedQuest(const Ptr<Korrin::Services::QoxaQuest>& quest);
    Command GetAvailableQuestCommand{this, &QuestPanelViewModel::ShowAll};
    Command GetGreenQuestCommand{this, &QuestPanelViewModel::ShowGreen};
    Command GetYellowQuestCommand{this, &QuestPanelViewModel::ShowYellow};
    Command ToggleCityQuestCommand{this, &QuestPanelViewModel::ToggleCity};
    Command ShowCompletedCommand{this, &QuestPanelViewModel::ShowCompleted};
    Command BackCommand{this, &QuestPanelViewModel::Back};

    // The task page
    Ptr<Korrin::Services::QoxaQuest> Selected;
    ObservableList<Ptr<TaskElementViewModel>> TaskList;
    Property<std::string> QuestTitle{this, "QuestTitle"};
    Property<std::string> QuestDetail{this, "QuestDetail"};
    Property<std::string> QuestTag{this, "QuestTag"};
    Property<int> RewardCoins{this, "RewardCoins"};
    Property<int> RewardGems{this, "RewardGems"};
    Property<int> RewardTickets{this, "RewardTickets"};
    Property<int> RewardExp{this, "RewardExp"};
    Property<int> RewardBooster{this, "RewardBooster"};
    Property<bool> HasRewards{this, "HasRewards"};
    Property<std::string> UnlockTextureName{this, "UnlockTextureName"};
    /// The quest unlocks a thing that the game knows, whether or not its picture is on the device yet.
    Property<bool> HasUnlockItem{this, "HasUnlockItem"};
    /// An occasion that the quest unlocks: its icon is drawn dark on the occasion's own colour.
    Property<bool> IconBgEnabled{this, "IconBgEnabled"};
    Property<Color> IconBgColor{this, "IconBgColor", Color::White};
    /// The small image of the brand or maker of what the quest unlocks; empty when there is none on the device.
    Property<std::string> CollectionSpriteName{this, "CollectionSpriteName"};
    Property<std::string> CharacterTextureName{this, "CharacterTextureName"};
    Property<std::string> UnlockSpecialDealName{this, "UnlockSpecialDealName"};
    /// The countdown of a timed quest; empty for the others.
    Property<std::string> TimeLeft{this, "TimeLeft"};
    /// The chosen quest is timed: its countdown shows, with a clock while time remains.
    Property<bool> IsTimed{this, "IsTimed"};
    Property<bool> TimeRemains{this, "TimeRemains"};
    Property<bool> HaveStory{this, "HaveStory"};
    Property<bool> IsQuestPinnedYellow{this, "IsQuestPinnedYellow"};
    Property<bool> IsQuestPinnedGreen{this, "IsQuestPinnedGreen"};
    Property<bool> CheckTutorial{this, "CheckTutorial"};
    Command PinnedGreenCommand{this, &QuestPanelViewModel::PinGreen};
    Command PinnedYellowCommand{this, &QuestPanelViewModel::PinYellow};
    Command ReplayCommand{this, &QuestPanelViewModel::Replay};
    void PinQuest(PinnedQuestState state);
    /// What a tap on a task row does; `skip` pays gems to finish it.
    void SelectedTask(const Ptr<Korrin::Services::QoxaTask>& task, bool skip);
    /// The task to be done once the panel has closed.
    Property<Ptr<Korrin::Services::QoxaTask>> SelectTask{this, "SelectTask"};
    /// The countdowns of the timed quests, on the page and in the list.
    void RefreshTimeLeft();

    // The completed list
    /// One entry per completed quest, the newest first.
    std::vector<Ptr<QuestCompletedElementViewModel>> TotalQuestCompletedList;
    /// Its few recycled rows, as for the quest list.
    ObservableList<Ptr<QuestCompletedElementViewModel>> QuestCompletedList;
    Property<int> QuestCompletedLength{this, "QuestCompletedLength"};
    void OnInitQuestCompletedItem(int wrapIndex, int realIndex);

    /// The recycled rows of a list: one per entry, up to one more than the count; 0 is no limit.
    static constexpr int ShownRows = 5;

    std::string GetQuestCharacterTextureName(const Ptr<Korrin::Services::QoxaQuest>& quest) const;
    std::string GetQuestRewardedImageString(const Ptr<Korrin::Services::QoxaQuest>& quest) const;

private:
    /// A pose shows on the task page only; the completed list has no picture for it.
    std::string RewardedImage(const Ptr<Korrin::Services::QoxaQuest>& quest, bool withPose) const;
    std::string RewardedBrandImage(const Korrin::Services::QoxaQuest& quest) const;
    void ShowAll() { SetListState(PinnedQuestState::All); }
    void ShowGreen() { SetListState(PinnedQuestState::Green); }
    void ShowYellow() { SetListState(PinnedQuestState::Yellow); }
    void ToggleCity() { SetThisCityOnly(!ThisCityOnlyOn.Get()); }
    void ShowCompleted() { ChangeState(QuestPanelState::QuestCompleted); }
    void Back() { ChangeState(QuestPanelState::Quest); }
    void PinGreen() { PinQuest(PinnedQuestState::Green); }
    void PinYellow() { PinQuest(PinnedQuestState::Yellow); }
    void EnterQuestPage();
    void EnterTaskPage();
    void EnterCompletedPage();
    void ApplyCityFilter();
    void CreateQuestElement(int count);
    void ReInitAllQuests();
    void SetupWrapQuestCompletedList(int take);
    void Replay();
    void OpenDialog(int slideshowId, std::function<void()> done);
    void CallToUpdate(const Ptr<Korrin::Services::QoxaTask>& task);
    void AfterTaskDone(const Ptr<Korrin::Services::QoxaTask>& task, bool closeLater);
    void SkipWithGems(const Ptr<Korrin::Services::QoxaTask>& task);
    void FinishText(const Ptr<Korrin::Services::QoxaTask>& task);
    void GoToTask(const Korrin::Services::QoxaTask& task);

    const Ptr<Korrin::Services::QuestService> _quests;
    bool _needInit = false;
    bool _disposed = false;
};
