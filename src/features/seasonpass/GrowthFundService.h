#pragma once

#include "data/economy/RewardType.h"
#include "runtime/Object.h"
#include "runtime/Signal.h"

struct StoreProduct;

namespace newframework {
class BaseViewModel;
}

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// Flags of the tiers: a mask holds the tiers that a player owns, or has claimed at one level.
enum class GrowthFundTier { None = 0, Tier1 = 1, Tier2 = 2, Tier3 = 4 };

/// A tier, from "GrowthFundTier.json": 1 free, 2 silver, 3 gold.
class GrowthFundTierData : public Object {
public:
    static constexpr const char* JsonName = "GrowthFundTier.json";

    int TierLevel = 0;
    bool isFree = false;
    float Price = 0;
    std::string SKU;
};

/// A reward of a tier at a player level, from "GrowthFundRewards.json". The state is worked out by each refresh.
class GrowthFundRewardData : public Object {
public:
    static constexpr const char* JsonName = "GrowthFundRewards.json";

    int TierLevel = 0;
    int UnlockLevel = 0;
    int RewardTypeId = 0;
    /// For a product, its id.
    int RewardAmount = 0;
    SeasonPass::RewardType RewardType = SeasonPass::RewardType::None;
    SeasonPass::RewardState RewardState = SeasonPass::RewardState::Locked;
};

struct GrowthFundData {
    std::vector<Ptr<GrowthFundTierData>> GrowthFundTiers;
    std::vector<Ptr<GrowthFundRewardData>> GrowthFundRewards;
};

/// Three tracks of rewards laid along the player's level: a free tier, and two bought once each. Switched on and
/// versioned by the remote switches, defined by two versioned files of the cloud store; the player's tiers and claims
/// are kept in the player's row. Main thread only.
class GrowthFundService : public Object {
public:
    /// Never empty: the run's own, made on first use; the engine's shutdown lets it go.
    static Ptr<GrowthFundService> Instance();

    static int FlagOf(int tierLevel) { return tierLevel >= 1 && tierLevel <= 3 ? 1 << (tierLevel - 1) : 0; }

    GrowthFundData Data;
    std::vector<Ptr<GrowthFundRewardData>> Tier1Rewards, Tier2Rewards, Tier3Rewards;
    int PreviousUnlockLevel = 0;
    bool initialized = false;
    bool EnableGrowthFund = false;
    bool isPurchasing = false;
    /// After each refresh.
    Signal<> Changed;

    bool IsEventEnabled() const;
    int CurrentTier() const;

    /// Waits for the remote switches, then fetches and reads the version's files and refreshes.
    void Init();
    /// Reads the version's files from the downloads folder; a file that does not parse is deleted for the next start.
    void Load(int version);
    /// Each reads one stored file; one that does not parse throws, and is deleted for the next start.
    void InitGrowthFundTier(const std::string& tierPath);
    void InitGrowthFundRewards(const std::string& fullPath);
    /// The player's level, from which the fund's levels count as reached.
    int CurrentUnlockedLevel() const;
    void CheckAndUpdateGrowthFund();
    /// `tier` is a flag.
    void ClaimReward(int level, int tier);
    void UnlockTier(int tier);
    Ptr<GrowthFundTierData> GetTierData(int tierLevel) const;
    bool HasClaimableRewards() const;
    bool HasNewTierUnlocked() const;
    /// Buys tier 2 or 3 from the panel, which closes while the store asks; the tier is the player's from the
    /// purchase's own callback, and the alert that says so opens the panel again.
    void PurchaseTier(const Ptr<newframework::BaseViewModel>& panel, int tierLevel);
    /// Grants the tier of a purchase that came back paid with nobody waiting for it, as after a kill between the charge
    /// and the grant: the tier is the player's, whether or not the fund still runs. False for a product that is no
    /// tier of the fund's files.
    bool GrantKeptPurchase(const StoreProduct& product);
    /// Grants a reward that is waiting for its claim, and records the claim.
    bool Claim(const Ptr<GrowthFundRewardData>& reward);

    const std::vector<int>& EventGrowthFundClaimedRewards();

private:
    void StoreClaims();
    void BuyTier(int tierLevel);

    bool _tierInited = false, _rewardInited = false;
    std::optional<std::vector<int>> _claims;
};
