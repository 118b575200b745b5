#pragma once

#include "features/seasonpass/SeasonPassRecords.h"

#include <string>

namespace SeasonPass {

/// Keeps the player's record of the running season in the save, under "Season_{id}", or "Season_{id}_{run}" for a
/// later run of a season that comes back (the preferences, where an older
/// game kept it, until the save is open). Records of earlier seasons stay there. Every change is stored before the
/// call returns, or with the transaction that it is made in, so that a claim and its payout reach the save together.
/// Main thread only.
class SeasonPassService : public Object {
public:
    /// Empty before Init.
    Ptr<SeasonPass::UserData> UserData;
    int SeasonId = 0;
    /// The run of a season that comes back; 0 for its own dates.
    int64_t Occurrence = 0;
    std::string PreferenceKey() const;

    /// Loads the stored record, or starts a new one. Throws for a stored text that is no record.
    void Init(int seasonId, int64_t occurrence = 0);
    void Save();
    /// The new total.
    int AddSeasonPoints(int points);
    void SetSeasonAsPremium(bool premium);
    /// A negative progress removes the task's entry.
    void SaveSeasonTask(int taskId, int progress, bool save);
    void UpdateSeasonTaskProductId(int taskId, int productId, bool save);
    /// Deletes the stored record; the one in memory stays.
    void ClearUserData();
    /// The claimed state is in the record already: this stores it.
    void AddSeasonRewardClaimed(int rewardId);
};

}
