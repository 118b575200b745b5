/*
 * Runs the growth fund from its remote switch to its rewards. `Init` fetches the two files of the
 * configured version, `Load` reads them, and `CheckAndUpdateGrowthFund` works out each reward's
 * state from the player's level, owned tiers and claims, then raises `Changed`. Claims and bought
 * tiers are written to the player's data as bit flags, and the reward records are shared between
 * `Data` and the three track lists, so a state set in one place shows in both. Until the first
 * full pass has set `initialized`, no reward can be claimed and no purchase started.
 */
#include "features/seasonpass/GrowthFundService.h"

#include "controller/GameController.h"
#include "data/catalogue/Product.h"
#include "data/user/UserData.h"
#include "features/seasonpass/EventGrowthFundView.h"
#include "features/seasonpass/FeatureFiles.h"
#include "features/seasonpass/RewardData.h"
#include "features/seasonpass/TimedFeature.h"
#include "features/settings/AlertView.h"
#include "features/settings/CustomerService.h"
#include "features/store/IapPackage.h"
#include "features/store/QoxaIapService.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/formats/Json.h"
#include "runtime/formats/TypedJson.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/platform/FirebaseRemoteConfigService.h"
#include "services/platform/FirebaseStorageService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/framework/light/UIViewController.h"

#include <fmt/format.h>

namespace {

// Gives a path such as `GrowthFund/3/<name>` for version 3. `Init` fetches by it and `Load` reads
// by it, so both must build it here.
std::string FileOf(int version, const char* name)
{
    return fmt::format("GrowthFund/{}/{}", version, name);
}

template <class T> T ReadFile(const std::string& path)
{
    return SeasonPass::ReadFeatureFile<T>(path, "growth fund");
}

using SeasonPass::Player;

// Without a player the level is 0, which keeps the fund disabled and locks rewards with an unlock
// level above 0.
int Level()
{
    const auto user = Player();
    return user ? user->UserLevel.Get() : 0;
}

}

Ptr<GrowthFundService> GrowthFundService::Instance()
{
    return SeasonPass::MadeForTheRun<GrowthFundService>();
}

bool GrowthFundService::IsEventEnabled() const
{
    // Level 1 is still too low; the fund can first be on at level 2.
    return EnableGrowthFund && Level() > 1;
}

int GrowthFundService::CurrentTier() const
{
    const auto user = Player();
    return user ? user->EventGrowthFundTier.Get() : 0;
}

void GrowthFundService::Init()
{
    SeasonPass::OnRemoteSwitches(this, [this](GameController& game) {
        const auto& remote = *game.FirebaseRemoteConfigService;
        using Tag = FirebaseRemoteConfigService::Tag;
        EnableGrowthFund = remote.GetConfigStringValueByTag(Tag::ENABLE_GROWTH_FUND) == "1";
        // Text that is no number gives 0, and so ends below like a version that was never set:
        // nothing is fetched and the fund stays off.
        const int version = TryParseInt(remote.GetConfigStringValueByTag(Tag::GROWTH_FUND_VERSION)).value_or(0);
        if (version < 1)
            return;
        SeasonPass::FetchFeatureFiles(
            this, game.FirebaseStorageService.get(),
            {FileOf(version, GrowthFundTierData::JsonName), FileOf(version, GrowthFundRewardData::JsonName)},
            "growth fund", [this, version] {
                // The fetch reports back even when a download failed, so a missing file first
                // shows here, as an error thrown while reading. Catching it leaves `initialized`
                // false, and the menu button stays hidden.
                try {
                    Load(version);
                } catch (const Error& error) {
                    Log::Info("The growth fund stays off in this run: {}", error.what());
                }
            });
    });
}

// Both files must be read before the check, which returns without doing anything until each has
// set its own flag. An error in either read skips all that follows, the registration with the
// store included.
void GrowthFundService::Load(int version)
{
    InitGrowthFundTier(SeasonPass::LocalFeaturePath(FileOf(version, GrowthFundTierData::JsonName)));
    InitGrowthFundRewards(SeasonPass::LocalFeaturePath(FileOf(version, GrowthFundRewardData::JsonName)));
    CheckAndUpdateGrowthFund();
    // The tiers' products are known now: a tier paid in a run that ended before it was given is given here.
    Korrin::Services::QoxaIapService::SetOwner("growth fund", Weak(this, &GrowthFundService::GrantKeptPurchase));
}

int GrowthFundService::CurrentUnlockedLevel() const
{
    return Level();
}

void GrowthFundService::InitGrowthFundTier(const std::string& tierPath)
{
    Data.GrowthFundTiers = ReadFile<std::vector<Ptr<GrowthFundTierData>>>(tierPath);
    auto& packages = Korrin::Services::QoxaIapService::IapGrowthFundPackages();
    // The list belongs to the store service and outlives a load, so it is filled only while empty;
    // a second load would otherwise add each product twice.
    if (packages.empty()) {
        int position = 0;
        for (const auto& tier : Data.GrowthFundTiers) {
            // Free tiers count towards the position though they add no package: with one free tier
            // ahead of two paid ones, the paid ones get positions 2 and 3.
            ++position;
            if (!tier->isFree)
                packages.push_back(Korrin::Services::IapPackage::FeatureProduct(position, tier->Price, tier->SKU));
        }
    }
    _tierInited = true;
}

void GrowthFundService::InitGrowthFundRewards(const std::string& fullPath)
{
    Data.GrowthFundRewards = ReadFile<std::vector<Ptr<GrowthFundRewardData>>>(fullPath);
    _rewardInited = true;
}

// Reads the claims on first use and keeps them. The index is an unlock level and the value a mask
// of the tier flags claimed at it. Code that uses `_claims` directly must call this first, since
// it may be unset at the start or after a failed claim. With no player the list is empty.
const std::vector<int>& GrowthFundService::EventGrowthFundClaimedRewards()
{
    if (!_claims) {
        const auto user = Player();
        _claims = SeasonPass::ReadStoredIds(user ? user->EventGrowthFundClaimedRewards.Get() : std::string(),
                                            "The growth fund's claimed rewards");
    }
    return *_claims;
}

// Expects `_claims` to be loaded, and writes the whole list back as JSON. Without a player nothing
// is stored.
void GrowthFundService::StoreClaims()
{
    if (const auto user = Player()) {
        user->EventGrowthFundClaimedRewards = Json::ListOf(*_claims).Serialize();
        user->Save();
    }
}

// Rebuilds the track lists and every reward's state from the player's data. It can be run again at
// any time, as after a purchase, because it clears what it fills.
void GrowthFundService::CheckAndUpdateGrowthFund()
{
    const auto user = Player();
    if (!_tierInited || !_rewardInited || !user)
        return;
    // The free tier is owned from the start. Without its flag the ownership test below would lock
    // the whole free track.
    if (user->EventGrowthFundTier == 0) {
        user->EventGrowthFundTier = static_cast<int>(GrowthFundTier::Tier1);
        user->Save();
    }
    EventGrowthFundClaimedRewards();
    // Worked out again in the loop as the highest unlock level that the player has reached: with
    // rewards at 2, 5 and 10 and a player at level 7 it ends as 5. Each run therefore also ends
    // the new tier sign of `HasNewTierUnlocked`.
    PreviousUnlockLevel = 0;
    Tier1Rewards.clear();
    Tier2Rewards.clear();
    Tier3Rewards.clear();
    const int level = Level();
    const int owned = CurrentTier();
    for (const auto& reward : Data.GrowthFundRewards) {
        // A negative unlock level shares slot 0, as it cannot be an index.
        const int at = std::max(reward->UnlockLevel, 0);
        if (static_cast<int>(_claims->size()) <= at) {
            // The list grows to reach this level: with 3 entries and a reward at level 5 it
            // becomes 6 long, the new slots 0, meaning nothing claimed.
            _claims->resize(at + 1, 0);
            StoreClaims();
        }
        const int flag = FlagOf(reward->TierLevel);
        const int mask = _claims->at(at);
        using SeasonPass::RewardState;
        // The level is tested first, then the claim. With a flag of 2, a mask of 3 holds it and
        // reads as claimed, while a mask of 1 leaves the reward to claim.
        reward->RewardState = level < reward->UnlockLevel          ? RewardState::Locked
                              : flag != 0 && (mask & flag) == flag ? RewardState::Claimed
                                                                   : RewardState::Claim;
        // Ownership overrides the result above: a reward of a tier that the player lacks is locked
        // whatever the level or mask says, and so is one whose tier level has no flag.
        if (flag == 0 || (owned & flag) != flag)
            reward->RewardState = RewardState::Locked;
        switch (reward->TierLevel) {
        case 1: Tier1Rewards.push_back(reward); break;
        case 2: Tier2Rewards.push_back(reward); break;
        case 3: Tier3Rewards.push_back(reward); break;
        default: break;
        }
        if (reward->UnlockLevel > PreviousUnlockLevel && level >= reward->UnlockLevel)
            PreviousUnlockLevel = reward->UnlockLevel;
    }
    initialized = true;
    // Raised last, so that listeners find the lists, the states and `initialized` complete.
    Changed.Raise();
}

// Here `tier` is a flag, not a tier level; `Claim` converts it with `FlagOf`. The flag is added to
// the mask by OR, so the claims of other tiers at the same level stay.
void GrowthFundService::ClaimReward(int level, int tier)
{
    if (!initialized || level < 0)
        return;
    EventGrowthFundClaimedRewards();
    if (static_cast<int>(_claims->size()) <= level)
        _claims->resize(level + 1, 0);
    (*_claims)[level] |= tier;
    StoreClaims();
}

bool GrowthFundService::Claim(const Ptr<GrowthFundRewardData>& reward)
{
    // Once a claim has set the state to `Claimed`, a second press for the same reward ends here
    // and pays nothing.
    if (!initialized || reward->RewardState != SeasonPass::RewardState::Claim)
        return false;
    // The claim and its grant reach the save together, so that no moment of it can lose the grant or pay twice.
    const bool stored = SeasonPass::StoreClaim(
        [&] {
            reward->RewardState = SeasonPass::RewardState::Claimed;
            ClaimReward(reward->UnlockLevel, FlagOf(reward->TierLevel));
            using SeasonPass::RewardType;
            switch (reward->RewardType) {
            case RewardType::Cash:
            case RewardType::Gem:
            case RewardType::Ticket:
                SeasonPass::RewardClaims(reward->RewardType, 0, reward->RewardAmount, TransactionPlace::GROWTH_FUND,
                                         SeasonPass::GrantScope::Fund);
                break;
            case RewardType::Product:
                // For a product, `RewardAmount` holds the product's id and the count is 1; for the
                // currencies above it is the amount itself.
                SeasonPass::RewardClaims(RewardType::Product, reward->RewardAmount, 1, TransactionPlace::GROWTH_FUND,
                                         SeasonPass::GrantScope::Fund);
                break;
            default: break;
            }
        },
        [&] {
            // The player's row has its stored claims again; the list is read from it anew.
            reward->RewardState = SeasonPass::RewardState::Claim;
            // The cached list still holds the new flag, and would write it back with the next
            // claim if it were kept.
            _claims.reset();
        });
    if (!stored)
        return false;
    Changed.Raise();
    // A product is the player's now: she is shown what it is.
    if (reward->RewardType == SeasonPass::RewardType::Product) {
        const auto player = UserDataService::Instance();
        const auto game = GameController::Instance();
        if (const auto product = player ? player->GetProduct(reward->RewardAmount) : nullptr;
            product && game && game->MainMenu())
            game->ShowUnlockDressupItemPopup(product, {});
    }
    return true;
}

// Gives the tier whose SKU matches the purchase. It returns false, with nothing changed, when the
// tiers are not read, there is no player, or the product is none of the fund's paid tiers. It
// needs only the tier list and the player, not `initialized`.
bool GrowthFundService::GrantKeptPurchase(const StoreProduct& product)
{
    const auto user = Player();
    if (!_tierInited || !user || product.Id.empty())
        return false;
    const auto tier = std::ranges::find_if(Data.GrowthFundTiers,
                                           [&](const auto& each) { return !each->isFree && each->SKU == product.Id; });
    const int flag = tier == Data.GrowthFundTiers.end() ? 0 : FlagOf((*tier)->TierLevel);
    if (flag == 0)
        return false;
    // The player is marked as paying by the store once this write has reached the save.
    const int owned = user->EventGrowthFundTier.Get();
    // An owned value of 0 gets the free tier's flag as well, because `CheckAndUpdateGrowthFund`
    // adds it only while the value is 0. Storing the paid flag alone would leave the free track
    // locked.
    user->EventGrowthFundTier = (owned == 0 ? static_cast<int>(GrowthFundTier::Tier1) : owned) | flag;
    user->Save();
    Log::Info("Growth fund tier {} is the player's from the purchase {}", (*tier)->TierLevel, product.TransactionId);
    // The lists follow once the purchase's write has reached the save.
    MainThread::Post(Weak(this, [this] {
        if (initialized)
            CheckAndUpdateGrowthFund();
    }));
    return true;
}

// Takes a flag, as `ClaimReward` does. The OR keeps tiers already owned, and a flag that is
// already set changes nothing. The free tier's flag is turned away, since it is given without a
// purchase.
void GrowthFundService::UnlockTier(int tier)
{
    const auto user = Player();
    if (tier <= 1 || !initialized || !user)
        return;
    user->EventGrowthFundTier = user->EventGrowthFundTier.Get() | tier;
    user->Save();
    CheckAndUpdateGrowthFund();
}

Ptr<GrowthFundTierData> GrowthFundService::GetTierData(int tierLevel) const
{
    for (const auto& tier : Data.GrowthFundTiers) {
        if (tier->TierLevel == tierLevel)
            return tier;
    }
    return nullptr;
}

bool GrowthFundService::HasClaimableRewards() const
{
    return initialized && std::ranges::any_of(Data.GrowthFundRewards, [](const auto& reward) {
               return reward->RewardState == SeasonPass::RewardState::Claim;
           });
}

bool GrowthFundService::HasNewTierUnlocked() const
{
    // Compares the level now with the mark left by the last `CheckAndUpdateGrowthFund`. With free
    // rewards at 5 and 10 and a mark of 5, reaching level 10 makes this true until the next check
    // moves the mark to 10. Only the free track is looked at.
    const int level = Level();
    return initialized && std::ranges::any_of(Tier1Rewards, [&](const auto& reward) {
               return level >= reward->UnlockLevel && reward->UnlockLevel > PreviousUnlockLevel;
           });
}

// Starts buying a tier by its level. The panel is closed first, even if no purchase follows.
// `isPurchasing` then turns away further requests until one of the ends in `BuyTier` clears it.
void GrowthFundService::PurchaseTier(const Ptr<newframework::BaseViewModel>& panel, int tierLevel)
{
    if (panel)
        newframework::UIViewController::Instance()->CloseView(panel, true);
    const auto store = Korrin::Services::QoxaIapService::Instance();
    const auto tier = GetTierData(tierLevel);
    if (isPurchasing || !store || !tier || tier->isFree)
        return;
    isPurchasing = true;
    // The store learns of the tier's product only when asked for it.
    store->FetchAdditionProduct(tier->SKU, Keep(this, [this, tierLevel] { BuyTier(tierLevel); }),
                                Keep(this, [this, tierLevel] { BuyTier(tierLevel); }));
}

void GrowthFundService::BuyTier(int tierLevel)
{
    const auto store = Korrin::Services::QoxaIapService::Instance();
    const auto tier = GetTierData(tierLevel);
    if (!store || !tier) {
        // The store or the tier may be gone by the time the fetch answers. The mark must be
        // cleared here too, or no later purchase could start.
        isPurchasing = false;
        return;
    }
    store->Purchase(tier->SKU, fmt::format("Growth_Fund_Tier{}", tierLevel),
                    Keep(this,
                         [this, tierLevel, price = tier->Price](const StoreProduct& product) {
                             isPurchasing = false;
                             Vessa::CustomerService::CustomerService::SetHasUserPay();
                             // This runs `CheckAndUpdateGrowthFund`, so the states are already up
                             // to date when the fund is shown again after the alert.
                             UnlockTier(FlagOf(tierLevel));
                             // The fund comes back with the tier bought once the player has read it.
                             AlertView::Show(
                                 AlertFactory::CreatePurchaseSuccessAlert(fmt::format("Tier {} unlocked!", tierLevel)),
                                 [](const auto&) { EventGrowthFundView::Show(); });
                             Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogEvent(
                                 fmt::format("growth_fund_purchase_tier{}", tierLevel));
                             SeasonPass::LogIAPStats(product, price, "growth_fund");
                         }),
                    Keep(this,
                         [this](const std::optional<StoreProduct>&, PurchaseFailure reason) {
                             Log::Info("purchase callback-{}", EnumName(reason));
                             // A failed purchase leaves the tiers as they were and lets the player
                             // try again.
                             isPurchasing = false;
                             AlertView::Show(AlertFactory::CreatePurchaseFailedAlert(reason));
                         }),
                    fmt::format("the Growth Fund, tier {}", tierLevel));
}

DESCRIBE(GrowthFundTierData)
{
    FIELDS(TierLevel, isFree, Price, SKU);
}

DESCRIBE(GrowthFundRewardData)
{
    // `RewardState` is part of the record, but whatever it starts as is replaced by
    // `CheckAndUpdateGrowthFund` before the fund counts as initialized.
    FIELDS(TierLevel, UnlockLevel, RewardTypeId, RewardAmount, RewardType, RewardState);
}
