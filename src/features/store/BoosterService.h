#pragma once

#include "player/TransactionPlace.h"
#include "runtime/Signal.h"

#include <map>

class QoxaBooster;
namespace Korrin::Models::DB {
enum class BoosterType;
}

/// The player's boosters: what is held, how many may still be earned by video today, and their use. The switch and
/// its settings come from the remote configuration, or from the copy of them that the last answer left. The
/// inventory is read at once, whatever the switch says, so that boosters granted while it is off are kept and an
/// empty list is never saved over the stored one. Main thread.
class BoosterService : public Object {
public:
    struct Settings {
        /// Video chances a day for each kind.
        int BoosterMaxAds = 10;
        /// Minutes between two videos of one kind.
        int BoosterAdsPeriod = 60;
    };

    static constexpr const char* PrefKey = "Booster";
    static constexpr const char* SettingKey = "BoosterSetting";

    BoosterService();

    bool Enable = false;
    Settings BoosterSetting;
    Signal<const Ptr<QoxaBooster>&> OnBoosterUsed;
    /// That of the latest use; the reward popup shows it.
    Ptr<QoxaBooster> CurrentUsedBooster;

    /// Asks the remote configuration, and settles the switch and the settings when it answers.
    void Init();
    /// Answers the stored booster of that kind. A kind above 6 is used at once.
    Ptr<QoxaBooster> AddBooster(const Ptr<QoxaBooster>& booster, int amount, bool saveImmediatetly,
                                TransactionPlace place);
    /// Spends one; `onUsed` learns whether there was one to spend.
    void UseBooster(const Ptr<QoxaBooster>& booster, TransactionPlace place,
                    std::function<void(bool)> onUsed = nullptr);
    /// The stored booster of every kind of that type, in the order of the game data; missing ones are stored empty.
    std::vector<Ptr<QoxaBooster>> GetQoxaBooster(Korrin::Models::DB::BoosterType type);
    /// Fills up the video chances of a video kind once its reset day has come.
    void UpdateAdChance(QoxaBooster& booster) const;
    void Save() const;
    /// Reads the stored boosters back over those in memory, after a commit that failed: a kind keeps its object.
    void TakeBack();
    /// What is held of a kind; none when it was never gained.
    Ptr<QoxaBooster> Find(int boosterId) const;

    static std::string GetBoosterKey(const QoxaBooster& booster);

private:
    void OnConfig(bool fetched);
    void Load();

    std::map<std::string, Ptr<QoxaBooster>> _inventory;
};
