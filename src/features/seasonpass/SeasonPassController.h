#pragma once

#include "features/quests/IGameEvent.h"
#include "features/seasonpass/SeasonPassRecords.h"
#include "runtime/Property.h"
#include "runtime/Signal.h"

#include <functional>

struct StoreProduct;
class UserDataService;

namespace Korrin::Models::DB {
enum class TaskCode;
}

namespace SeasonPass {

class SeasonPassService;
class SeasonTaskData;
class SeasonTasksController;

/// The season pass: switched on and versioned by the remote configuration, defined by the season files, it turns
/// what the player does into task progress, the tasks' points into season levels, and the levels into rewards.
///
/// Game events reach it through the broadcaster, on the main thread, and are matched there; those that come before
/// the season is running change nothing. Main thread only, but for the parsing of the files.
class SeasonPassController : public Object, public Observable, public IGameEvent {
public:
    /// Never empty: the run's own, made on first use; the engine's shutdown lets it go.
    static Ptr<SeasonPassController> Instance();
    /// For a new run of the game in the same process.
    void BecomeInstance();

    SeasonPassController();

    Ptr<SeasonPassConfig> seasonPassConfig;
    /// The running season; empty until the final initialisation.
    Ptr<SeasonPass::SeasonPassData> seasonPassData;
    Ptr<SeasonTasksController> TaskController;
    const Ptr<SeasonPass::SeasonPassService> SeasonPassService;
    SeasonPassDB SeasonPassDB;
    Property<bool> HasSeasonPointsUpdated{this, "HasSeasonPointsUpdated"};
    Property<bool> HasSeasonTaskUpdated{this, "HasSeasonTaskUpdated"};
    bool IsInitialzed = false;
    int LastLevel = 0;
    bool Enabled = false;
    bool IsWaitingToUnlock = false;
    /// A task has been done since the main menu last looked.
    Signal<> OnTaskDone;

    // Start-up

    /// Waits for the remote configuration, fetches and reads the season files, and opens the running season once the
    /// player's level allows it.
    void Initialize();
    /// At once when the season is running, else when it comes to run.
    void OnInitialzed(std::function<void()> action);
    /// Opens the season when the player's level allows it.
    bool TryUnlock();
    /// The running season, else the nearest coming one; -1 for none.
    int GetCloestStartDateSeasonPassId() const;
    /// The season on at `now`: one that runs once and holds it, else the run of the day of one that comes back, as a
    /// copy with that run's dates and number; null for none.
    static Ptr<SeasonsData> SeasonOn(const std::vector<Ptr<SeasonsData>>& seasons, DateTime now);
    /// The folder of the version's files below the downloads.
    static std::string FolderOf(int version);
    std::string ImageRelativePath() const;
    std::string SeasonIcon() const { return ImageRelativePath() + "seasonpass_icon.png"; }
    std::string SeasonBG() const { return ImageRelativePath() + "seasonpass_panel_bg.jpg"; }
    std::string LeftAva() const { return ImageRelativePath() + "seasonpass_models_left.png"; }
    std::string RightAva() const { return ImageRelativePath() + "seasonpass_models_right.png"; }

    // Points, levels, rewards and premium

    /// The player's record of the running season; empty before it runs.
    Ptr<SeasonPass::UserData> Record() const;
    int progress() const;
    /// For a negative argument, the player's own points.
    int GetSeasonPassLevel(int sampleProgress = -1) const;
    int GetCurrentSeasonPointsInLevel(int sampleProgress = -1) const;
    int GetTotalXPByLevel(int level) const;
    bool IsSeasonComplete() const;
    bool IsSeasonOver() const;
    bool IsPlayerHasPremium() const;
    void ProgressSeasonPoints(int points);
    void UpdatePlayerSeasonData();
    std::vector<Ptr<SeasonRewardData>> ParseSeasonRewardFromData(const std::vector<Ptr<SeasonRewardData>>& rewards);
    void RefreshTasks(bool forceRefresh);
    void CheatActiveAllTasks();
    std::vector<Ptr<SeasonTaskData>> GetAllActiveTasks() const;
    bool ProgressTasks(const Ptr<SeasonTaskData>& task,
                       const std::function<void(const Ptr<SeasonTaskData>&)>& onProgressTask = {});
    bool ProgressTasks(const Ptr<SeasonTaskData>& task, int toAdd,
                       const std::function<void(const Ptr<SeasonTaskData>&)>& onProgressTask = {});
    void SetTaskAsClaimed(int id, bool isClaimed);
    /// Marks a reward claimed and grants it in one write to the save. False, with the reward still to claim, when
    /// there is no season or the save failed.
    bool ClaimReward(const Ptr<SeasonRewardData>& reward);
    /// For a purchase or a poll reward; stored at once. Nothing before the season runs.
    void SetSeasonAsPremium(bool premium);
    /// Makes the running season premium for a purchase of its pass that came back paid with nobody waiting for it,
    /// as after a kill between the charge and the grant. False for any other product.
    bool GrantKeptPurchase(const StoreProduct& product);
    void AddSeasonPoints(int points);
    /// Notes in the save, in the caller's transaction, points and the premium pass that a grant gives while the season
    /// may not be open; `PayOwed` pays them. The grant and its note then share one commit, as the payment and the
    /// note's clearing do, so that a kill between the two neither loses them nor pays them twice.
    static void Owe(UserDataService& player, int points, bool premium);
    /// Pays what the save notes as owed to the running season, in the commit that clears the note; nothing before the
    /// season runs, when the note waits for it. False when the commit failed.
    bool PayOwed();

    // What the player does

    QOXA_GAME_EVENTS(QOXA_GAME_EVENT_OVERRIDE)

    /// Whether a Give would count now: not while another boutique than the season's is on show.
    bool WouldCountGive() const;
    /// Pays the rest of a give task's target and gives it; spends nothing for a gift that would not count (a done
    /// task, a season that is over, another boutique) or that the player cannot pay. In the game the payment may wait
    /// for the player's answer to the spending question: it tells whether the gift was paid or is being asked about.
    bool GiveForTask(const Ptr<SeasonTaskData>& task);

    /// Builds the running season from files read already; false when none runs now. For the start-up and tests.
    bool FinalInit();
    /// Reads the version's files from the downloads folder; throws for a file that is missing or no season file.
    static SeasonPass::SeasonPassDB ReadFiles(const std::string& folder);

private:
    /// The give tasks' counts and the season's points before a gift, for a gift whose commit fails.
    struct GiftCounts {
        std::vector<std::pair<Ptr<SeasonTaskData>, int>> Tasks;
        int Points = 0;
    };
    GiftCounts CountsBeforeGift();
    void RestoreCounts(const GiftCounts& counts);

    void OnRemoteConfig();
    void OnFilesThere(std::string folder);
    void OnParsed(std::string folder, SeasonPass::SeasonPassDB db);
    void OnImagesThere();
    void DownloadRewardAssets(const std::vector<Ptr<SeasonRewardData>>& rewards);
    Ptr<SeasonsData> RunningSeason() const;
    /// The tasks that an event may advance: empty before the season runs or after it is over.
    std::vector<Ptr<SeasonTaskData>> TasksToMatch(bool seasonGuard) const;
    bool InSeasonBoutique() const;
    /// `accepted`, when given, follows each step that the task took.
    template <class Passes>
    void Advance(DB::TaskCode type, Passes passes, bool seasonGuard = false, bool taskGuard = false,
                 const std::function<void(SeasonTaskData& task)>& accepted = {});
    /// Counts the placing tasks of a kind of surface cover (`coverType`, the wallpapers or the floor tiles) again by
    /// `count`, which is told whether the task counts by tag and brand, or else by brand or kind.
    void UpdatePlaceCover(int coverType, const std::function<int(const SeasonTaskData& task, bool byTag)>& count);

    std::vector<std::function<void()>> _onInitialzedAction;
    Subscription _taskDone;
};

}
