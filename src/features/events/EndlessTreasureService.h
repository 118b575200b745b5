#pragma once

#include "features/events/EndlessTreasure.h"
#include "runtime/OrderedMap.h"
#include "runtime/Property.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>

class TaskLoader;
struct StoreProduct;

namespace Taliko::EndlessTreasureEvent {

/// Tells the main menu that the list of treasures to show has changed; its value carries nothing.
class EndlessTreasureNotifyService : public Object, public Observable {
public:
    Property<bool> EndlessTreasureTobeNotified{this, "EndlessTreasureTobeNotified"};

    void NotifyEndlessTreasureChanged() { RaisePropertyChanged("EndlessTreasureTobeNotified"); }
};

/// The endless treasure event. After the remote switches it fetches the version's three files, takes the treasures
/// whose window holds the game clock, prepares each, and switches on those that the switch and the player's level
/// let through; the others wait for a level-up. It also grants claimed steps and poll rewards. What it read at
/// start-up stays for the run. Main thread only, but for the preference writes of `Save`.
class EndlessTreasureService : public Object, public Observable {
public:
    static constexpr const char* FeatureName = "EndlessTreasure";

    EndlessTreasureService();
    ~EndlessTreasureService() override;

    Ptr<EndlessTreasureNotifyService> EndlessTreasureNotifyService;
    /// Switched on in this run, in that order.
    Property<std::vector<Ptr<EndlessTreasure>>> EndlessTreasureTobeNotified{this, "EndlessTreasureTobeNotified"};
    /// Those whose window held the game clock when the file was read, in file order.
    std::vector<Ptr<EndlessTreasure>> CurrentEndlessTreasure;
    std::vector<Ptr<EndlessTreasure>> AllEndlessTreasureList;
    std::map<std::string, std::string> EndlessTreasureConfigDic;
    /// Prepared treasures that failed the test, waiting for a level-up; absent until the files are read.
    std::optional<OrderedMap<int, Ptr<EndlessTreasure>>> TryEnableFeatureDict;
    Property<bool> IsEnable{this, "IsEnable"};
    Property<int> Version{this, "Version"};

    /// The folder of the version's files, such as "EndlessTreasure/3/".
    std::string Folder() const;

    void Init();
    void OnLevelUp();
    bool TryEnableFeature(const Ptr<EndlessTreasure>& ed);
    /// Reads the version's configuration file; throws when it is missing or damaged, which also deletes a damaged
    /// one so that the next start fetches it again.
    void SetEndlessTreasureConfig();
    /// Reads the treasures, takes the current ones and asks the store for their products; throws as above.
    void SetCurrentEndlessTreasure();
    /// The treasures on at `now`: those that run once and hold it; when none does, the run of the day of each one
    /// that comes back, whose dates and run number it is given.
    static std::vector<Ptr<EndlessTreasure>> RunningOn(const std::vector<Ptr<EndlessTreasure>>& treasures,
                                                       DateTime now);
    /// Every content of the version, read on first use and kept; throws as above, keeping nothing.
    const std::vector<Ptr<EndlessTreasureContent>>& ALLEndlessTreasureContents();

    /// Calls back at once, with null when nothing (or an empty text) is stored.
    void GetUserData(const EndlessTreasure& treasure,
                     const std::function<void(const Ptr<UserEndlessTreasureStatus>&)>& callback);
    /// Stores the treasure's status in the save, with the transaction that it is made in; before the save is open, in
    /// the preferences, where its text is taken now and the writes reach the store in the order of the calls.
    void Save(const Ptr<EndlessTreasure>& et);

    /// Grants a step's contents and raises the claimed watermark to the highest of them, in one write to the save; when
    /// that fails, nothing is granted and the watermark stays.
    void EarnReward(const Ptr<EndlessTreasure>& et, const std::vector<Ptr<EndlessTreasureContent>>& contentList,
                    bool save);
    /// A poll's reward: grants one content of any treasure and records it as claimed there.
    void EarnReward(int endlessTreasureContentId);
    /// Grants one step and stores its treasure's progress as claimed past it.
    void GrantAndMark(const Ptr<EndlessTreasureContent>& content);

    /// Grants the step of a purchase that came back paid with nobody waiting for it, as after a kill between the charge
    /// and the grant. The step of a current treasure is marked bought, to be claimed as usual; that of a treasure
    /// that has ended has its rewards given at once and counts as claimed; a step bought already has its rewards
    /// given again. False for a product that is no step of the version's files.
    bool GrantKeptPurchase(const StoreProduct& product);

    /// Run by `Init` when the remote switches have answered; tests start here.
    void Start(bool featureEnabled, int version);
    /// Whether the files have been read and the current treasures asked to prepare.
    bool IsReady() const { return TryEnableFeatureDict.has_value(); }

private:
    struct Writer;

    void OnDownloaded();
    /// After a failed commit: each treasure's progress is what the save holds again, so that a step whose purchase
    /// was not saved is not shown as bought.
    void ReadProgressBack();
    void RewardClaims(int rewardType, int value, int amount);

    bool featureEnabled = false;
    std::optional<std::vector<Ptr<EndlessTreasureContent>>> _ALLEndlessTreasureContents;
    Ptr<TaskLoader> _loader;
    const std::shared_ptr<Writer> _writer;
    Subscription _takenBack;
};

}
