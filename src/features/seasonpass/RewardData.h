#pragma once

#include <functional>

#include "data/economy/RewardType.h"
#include "player/CurrencyType.h"
#include "player/TransactionPlace.h"

#include <string>

struct StoreProduct;

/// A currency amount or a reward of any kind, in one shape.
class RewardData {
public:
    using Kind = SeasonPass::RewardType;

    static RewardData CreateData(Kind type, int amount, int contentId);
    static RewardData CreateData(CurrencyType currency, int amount);

    /// Follows the currency when there is one, and keeps it; throws for keys, which no reward pays.
    Kind RewardType();
    void SetRewardType(Kind type) { _type = type; }

    ::CurrencyType CurrencyType = CurrencyType::CURRENCY_NONE;
    int Amount = 0;
    int ContentId = 0;

    std::string ToString();

private:
    Kind _type = Kind::None;
};

namespace SeasonPass {

/// How much of a kind a feature grants. The season pass only unlocks furniture; the treasures and the bundles also add
/// the pieces, and grant expressions and props; the growth fund grants currencies and products alone, without a sound.
enum class GrantScope { Track, Full, Fund };

/// Grants one reward to the player, with its sound. A kind that the scope does not grant, or a content id that names
/// nothing, grants nothing. Main thread only.
void RewardClaims(RewardType type, int contentId, int amount, TransactionPlace place,
                  GrantScope scope = GrantScope::Track);

/// Runs a claim and its payout as one write to the save, so that a kill or a failed write leaves both or neither.
/// When the save fails, `undo` puts back what the claim marked in memory (the rows take their stored values again)
/// and the player is told that the game cannot save. Returns whether the claim was stored.
bool StoreClaim(const std::function<void()>& claimAndPay, const std::function<void()>& undo);

/// Reports a purchase of a timed feature (the golden ticket, a fund tier, a stash) to the analytics and the
/// statistics, at `price` dollars. A failing report is logged and keeps neither the other nor the purchase from going
/// through.
void LogIAPStats(const StoreProduct& product, float price, const std::string& category);

}
