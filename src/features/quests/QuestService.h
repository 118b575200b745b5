#pragma once

#include "data/Rows.h"
#include "engine/math/Color.h"
#include "runtime/OptionalText.h"
#include "runtime/OrderedMap.h"
#include "runtime/Property.h"
#include "runtime/time/DateTime.h"

#include <deque>
#include <unordered_map>

class UserDataService;

namespace Korrin::Models::DB {
enum class TaskCode;
}

namespace Korrin::Services {

class QoxaCharacter;
class QoxaFurniture;
class QoxaQuest;
class QoxaTask;
class StaffCharacter;

/// The quest engine: it offers quests, advances their tasks as the game reports what the player does, and pays their
/// rewards. Construct it, `Preload` it, and run `DoPreload2ndStage` when the other services exist. Main thread only.
class QuestService : public Object, public Observable {
public:
    static constexpr int FirstQuestId = 4001;
    /// Read only for the dialog that opens a new game.
    static constexpr int DummyNUXQuestId = 6465;
    static constexpr int CustomerFeedbackQuestId = 4075;

    explicit QuestService(Ptr<UserDataService> player);

    /// The game's, or else the one registered in the service container, as the screens find it; throws KeyError when
    /// there is neither.
    static Ptr<QuestService> Current();

    void Preload();
    void DoPreload2ndStage();

    Signal<const Ptr<QoxaQuest>&> OnQuestAdded;
    Signal<const Ptr<QoxaQuest>&> OnQuestCompleted;
    /// With the furniture id.
    Signal<int> OnFurniturePlaced;
    std::function<void(int questId)> CrossPromoFinishQuest;

    /// The sign on the quest button. Its notice also announces a change of `QuestStateText`.
    Property<bool> ShowNewQuestIndicator{this, "ShowNewQuestIndicator"};
    /// "new", "progress" or empty.
    const std::string& QuestStateText() const { return _questStateText; }
    void RefreshNewQuestIndicator();

    // Look-ups, which give an empty answer for an unknown id
    Ptr<QoxaQuest> GetQuest(int questId) const { return _quests.ValueOr(questId); }
    Ptr<DB::Quest> GetQuestRaw(int questId) const;
    /// Only tasks that the player has been given; an unknown id is logged.
    Ptr<QoxaTask> GetTask(int taskId) const;
    std::string GetQuestTitle(int questId) const;
    int GetQuestRequiredLevel(int questId) const;
    /// The active quests, in the order in which they became so.
    std::vector<int> AvailQuestIdList() const { return _activeQuestIds; }
    std::vector<Ptr<QoxaQuest>> ActiveQuests() const;
    std::vector<Ptr<QoxaQuest>> GetCompletedQuest() const;
    bool IsTaskLocked(const QoxaTask& task) const;
    Ptr<DB::TaskMeta> GetTaskMeta(const QoxaTask& task) const;
    std::string GetAvailCharacterThumbnail() const;
    /// The picture of what a task is about: a path, or none. When no rule of its type applies, `noTexture` is set and
    /// the icon is asked of `GetTaskImageString`; none without it means the picture is not there yet.
    OptionalText GetTaskTextureString(const QoxaTask& task, bool& noTexture) const;
    /// The icon of a task that has no picture: a sprite (`imageType` 1) or a picture's path (0), in `color`; empty or
    /// none when the type has none.
    OptionalText GetTaskImageString(const QoxaTask& task, Color& color, int& imageType) const;
    std::string GetSlidePath(int slideBGId) const;

    /// The quest that the panel opens by itself when it is next shown; 0 for none.
    int GetAutoStartQuestId() const { return _autoStartQuestId; }
    void RegisterAutoStartQuestId(int questId) { _autoStartQuestId = questId; }
    void ResetAutoStartQuestId() { _autoStartQuestId = 0; }

    /// The quest that is still to be announced; 0 for none.
    int GetNewQuestId();
    void SetNewQuestId(int questId) { _newQuestId = questId; }
    void ResetNewQuest() { _newQuestId = 0; }

    // Offering. A quest is added later, through the dispatcher.
    void OnUpgrade();
    void LevelUp();
    bool CheckCanAddNewQuest(int questId);
    void AddQuest(int questId, bool forceOutdated = false, bool forceTimeTrigger = false);
    bool HasQuestToAddWaitingForServerTime = false;

    // Finishing
    /// Measures the running tasks afresh against the state of the game.
    void CheckExistingQuestComplete();
    /// True when a quest finished and `goToPopupState` was set.
    bool CheckQuestFinishAndAddNewQuest(const std::vector<int>& questIds, bool goToPopupState);
    void FinishTask(const Ptr<QoxaTask>& task);
    void ForceFinishQuest(int questId, bool goToPopupState);
    /// Queues the finished quests whose rewards are still to be collected, and tells whether there were any.
    bool CheckQuestFinishedAndNotRewardYet(bool canGoToPopupState);
    bool HaveFinishedQuest() const { return !_finishedQuestIds.empty(); }
    Ptr<QoxaQuest> DequeueFinishedQuest();
    /// Puts a quest taken off that queue back at its head, once: its reward could not be saved, and it waits there to
    /// be collected again.
    void PutBackFinishedQuest(int questId);
    void RemoveQuestFromDB(int questId);

    // Rewards. Neither does anything a second time.
    void RewardQuest(const Ptr<QoxaQuest>& quest);
    /// Gives the picture of what it unlocked, or an empty text.
    std::string UnlockQuestReward(const Ptr<QoxaQuest>& quest);

    // Time, in UTC. The play clock stands still while the game is paused.
    static DateTime PlayClock();
    static DateTime WallClock();
    static bool IsTimeOutdated(DateTime time) { return time < WallClock(); }
    static bool IsTriggerQuestReady(const DB::Quest& quest);
    bool HasTimeLimitQuestUnderOneDay() const;
    Ptr<QoxaQuest> GetOutdatedOrActiveQuestEventQuest(int questEventId) const;
    bool IsQuestEventAvaliable(int questEventId) const;

    /// Repairs of stored rows; unless forced, each acts once for a player.
    bool HackRestartDurationQuest(int questId, bool force);
    void HackResetQuestEndTime(int questId, bool force);
    bool HackRestartQuestEvent(int questEventId, bool force);
    /// Rows made in memory for trying things out, never stored: a quest open from level 1 that unlocks nothing, and a
    /// task of it with the given type and variables, described by `testName`.
    static Ptr<DB::Quest> CreateFakeQuest(int questId, const std::string& testName);
    static Ptr<DB::Task> CreateFakeTask(int questId, int taskId, const std::string& testName, const std::string& type,
                                        int c, int d, int x, int y, const std::string& s, int n, int z);

    // What the player does. Report it right after it has happened.
    void UnlockBoutique(int boutiqueId);
    void ExpandBoutique(int level);
    void ReachLevel(int level, bool canGoToPopupState);
    void BestSalesRecord();
    void TakeSnapshotStaff(int staffId);
    void TakeSnapshotBoutique(int boutiqueId);
    void AssistShopper(const Ptr<StaffCharacter>& staff, const Ptr<QoxaCharacter>& shopper);
    void OrderProduct(const Ptr<DB::Product>& product);
    void DesignProduct(const Ptr<DB::Product>& product, bool goToPopupState = false);
    void StockProduct(const Ptr<DB::Product>& product, int userFurnitureBoutiqueId);
    void UpdatePlaceFurniture(const Ptr<QoxaFurniture>& furniture);
    void UpdatePlaceWallpaper();
    void UpdatePlaceFloorTile();
    void CleanUpFurniture(const Ptr<QoxaFurniture>& furniture);
    /// Both answer the completion check's result, which asks for no popup: false.
    bool UpdateDressUp(const Ptr<QoxaCharacter>& character, const std::vector<Ptr<DB::Item>>& newlyAddedItems);
    bool UpdateMannequin();
    void EnterContest(const Ptr<DB::Contest>& contest);
    void VoteContest(const Ptr<DB::Contest>& contest);
    void GetContestReward(const Ptr<DB::Contest>& contest, int score);
    void GetContestTopResult(const Ptr<DB::Contest>& contest, int ranking);

    /// Pays a give task. `giveAction` hears false when the player cannot afford it and true once it is paid; it hears
    /// nothing when she declines, or when the task is finished already.
    void Give(const Ptr<QoxaTask>& task, std::function<void(bool)> giveAction);
    /// Finishes a text task; false for any other.
    bool ShowText(const Ptr<QoxaTask>& task);

    int GetNumnersOfItemsFullFilled(const QoxaTask& task, const std::vector<Ptr<DB::Item>>& items) const;
    /// Whether the player's outfit would do for a contest task, and a line that says so.
    bool IsFullfillAnyContestDressupTag(const QoxaTask& task, std::string& display) const;

    /// Advances a task by one and finishes it at its target. It does not look at the state.
    void ProgresssTask(QoxaTask& task);
    /// Enters a task that a screen shows into the three task dictionaries, logging what was there already.
    void CheckQoxaTaskInDictionary(const Ptr<QoxaTask>& task);
    /// Takes the ids out of the type's list, and drops repeated ones; an empty removal list changes nothing.
    void UpdateTaskTypeList(DB::TaskCode type, const std::vector<int>& removeList);
    /// Starts a task's count from the state of the game, without saving it, and tells whether that completes it.
    bool UpdateTaskBeforeCreate(const DB::Task& task, DB::UserTask& userTask) const;
    /// The task ids that the events of a type walk.
    std::vector<int> TaskTypeList(DB::TaskCode type) const;
    void AddAvailableQuest(int level, int vipLevel);

private:
    using TaskTest = std::function<bool(QoxaTask&)>;
    using TaskRule = std::function<void(QoxaTask&)>;
    /// What a walk passes over before its test: the finished tasks, or none (a walk that measures its tasks again,
    /// or tests their counts itself).
    enum class Skip { Finished, Measured };

    struct Definitions;

    /// Marks the quest rewarded and pays it, in the caller's transaction.
    void PayQuest(const Ptr<QoxaQuest>& quest);

    void LoadPlayerQuest(const Ptr<DB::UserQuest>& row, const Ptr<DB::Quest>& quest);
    Ptr<DB::UserQuest> UserQuestOf(int questId) const;
    void AddQoxaTaskToDictionary(const Ptr<QoxaTask>& task);
    void AddQuestEventToDictionary(const Ptr<QoxaQuest>& quest);
    void ExtendQuest();
    void ShowIndicator(const std::string& stateText);

    void AddQuestNow(int questId, bool forceOutdated, bool forceTimeTrigger);
    void CreateQuest(const Ptr<DB::Quest>& quest, bool forceOutdated, bool forceTimeTrigger);
    std::vector<int> CheckQuestFinish(const std::vector<int>& questIds);
    void CheckAddNewQuest(const std::vector<int>& finishedIds);
    int SetQuestFinish(const Ptr<QoxaQuest>& quest);
    void ForceFinishNow(int questId, bool goToPopupState);
    void EnqueueReward(int questId);

    /// One walk over the tasks of a type: `test` picks those that the event concerns and `rule` advances them. The
    /// tasks that end finished leave the type list and put their quest on `checkList`.
    void Pass(DB::TaskCode type, std::vector<int>& checkList, const TaskTest& test, const TaskRule& rule,
              Skip skip = Skip::Finished);
    /// A snapshot task's kind, in its VariableY; 0 takes either.
    static constexpr int SnapshotOfBoutique = 1;
    static constexpr int SnapshotOfStaff = 2;
    /// A snapshot of that kind, of the subject `id`: the task's `subject` variable names it, or is 0 for any.
    void PassSnapshot(int kind, int DB::Task::* subject, int id);
    /// One pass, and then the check of the quests that it finished.
    void PassAndCheck(DB::TaskCode type, const TaskTest& test, const TaskRule& rule, bool canGoToPopupState);
    void MarkTaskFinished(QoxaTask& task);
    void SetToValue(QoxaTask& task, int value);
    void FinishNow(QoxaTask& task);
    void Recount(QoxaTask& task, int count);
    void RaiseOnly(QoxaTask& task, int count);
    void StepDistinct(QoxaTask& task, const std::string& keyFormat, int itemId);
    void GiveFinish(const Ptr<QoxaTask>& task);
    void UpdatePlaceSurface(int typeId);

    const Ptr<UserDataService> _player;

    std::unordered_map<int, std::vector<int>> _questToPrereq;
    std::unordered_map<int, std::vector<int>> _questTriggerPrereqQuest;
    std::unordered_map<int, Ptr<DB::QuestPrerequisite>> _prereqs;
    std::unordered_map<int, std::vector<int>> _questToTask;
    std::unordered_map<int, Ptr<DB::Task>> _taskRows;

    OrderedMap<int, Ptr<QoxaQuest>> _quests;
    OrderedMap<int, Ptr<QoxaTask>> _tasks;
    std::unordered_map<int, std::vector<int>> _taskTypeToTask;
    std::unordered_map<int, std::vector<Ptr<QoxaQuest>>> _eventQuests;
    std::vector<int> _activeQuestIds;
    std::deque<int> _finishedQuestIds;
    std::vector<std::string> _movedStockKeys;

    std::string _questStateText;
    int _autoStartQuestId = 0;
    int _newQuestId = 0;
};

}
