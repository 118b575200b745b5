/*
 * Looks up special deals, reward deal sets and VIP contents, and grants what they contain. A
 * purchase raises the count on the player's record of the deal, pays the coins and gems, and sends
 * each content through Grant, which unlocks it and adds furniture pieces. Each grant shares one
 * Atomically block with the record that it was made, so that a failure does not leave one without
 * the other. The two CheckAndUnlock passes compare those records with the game data and give what
 * is still owed. Tables are loaded once into _state and shared by the lookups.
 */
#include "player/UserDataService.State.h"

#include "bundles/QoxaBundleUpdateService.h"
#include "controller/GameController.h"
#include "data/contests/Contest.h"
#include "data/economy/RewardDealSet.h"
#include "data/economy/RewardDealSetContent.h"
#include "data/economy/SpecialDeal.h"
#include "data/economy/SpecialDealContent.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/user/UserData.h"
#include "data/user/UserFurnitureInventory.h"
#include "data/user/UserSpecialDeal.h"
#include "data/user/UserVIPRewardItem.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/diagnostics/TransactionLogs.h"
#include "player/GameServices.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Recurrence.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TenjinService.h"

using namespace Korrin::Services;

namespace {

using Content = DB::SpecialDealContent;

constexpr const char* CollectedDealsKey = "user_reward_deal_list";

// The id is a deal's for one type and a VIP level for another, so both must match: deal 3 and VIP
// level 3 share the number but not the contents.
RowList<Content> ContentsOf(UserDataService& service, Content::ContentType type, int id)
{
    return Filter(service.SpecialDealContentList(), [&](const auto& content) {
        return content->ContentDealId == id && content->DealContentType() == type;
    });
}

// Furniture that the game data does not know is not granted, as its inventory would refer to
// nothing.
bool IsKnownFurniture(UserDataService& service, const IUnlockableElement& content)
{
    return content.GetUnlockType() == UnlockTypeEnum::Furniture && service.GetFurniture(content.GetUnlockId());
}

void LogPurchase(const IUnlockableElement& content, int quantity, int held, const std::string& label)
{
    TransactionLogs::Purchase().LogToTransactionFile(fmt::format("{},Succeeded,{},{},{},{}",
                                                                 UnlockTypeName(content.GetUnlockType()), quantity,
                                                                 held, content.GetUnlockId(), label),
                                                     true);
}

// Does nothing for other kinds of content, which lets Grant call it without asking.
void GrantFurniture(UserDataService& service, const IUnlockableElement& content, int quantity, const std::string& label)
{
    if (!IsKnownFurniture(service, content))
        return;
    // A negative quantity adds no pieces; it must not take away any the player has.
    service.IncrementUserFurnitureInventory(content.GetUnlockId(), std::max(quantity, 0));
    // The inventory is read after the increment, so the log shows the new total.
    LogPurchase(content, quantity, service.GetUserFurnitureInventory(content.GetUnlockId())->Quantity, label);
}

/// Anything is unlocked once; furniture adds its pieces every time.
void Grant(UserDataService& service, const IUnlockableElement& content, int quantity, const std::string& label)
{
    // The order matters: AddUserUnlockItem is tried only for something not yet owned, and the
    // purchase is logged only if it succeeds. Furniture is left to GrantFurniture, which would
    // otherwise log it a second time.
    if (!service.HasUserUnlockItem(content) && service.AddUserUnlockItem(content) &&
        content.GetUnlockType() != UnlockTypeEnum::Furniture)
        LogPurchase(content, 1, 1, label);
    GrantFurniture(service, content, quantity, label);
}

void GrantCurrencies(UserDataService& service, const DB::SpecialDeal& deal)
{
    const auto report = [&](TransactionType type, int amount) {
        // Any deal that is not seasonal is counted under quest.
        const auto kind =
            deal.DealType == "seasonal_deal" ? TransactionSubSubType::seasonal : TransactionSubSubType::quest;
        StatisticsService::Instance()->LogTransaction(type, TransactionSubType::deal, kind, amount, 0, "", 0, "");
    };
    if (deal.CoinGain > 0) {
        service.EarnCoin(deal.CoinGain, TransactionPlace::SPECIAL_DEAL);
        report(TransactionType::coins_in, deal.CoinGain);
    }
    if (deal.GemGain > 0) {
        service.EarnGem(deal.GemGain, TransactionPlace::SPECIAL_DEAL);
        report(TransactionType::gems_in, deal.GemGain);
    }
}

// Level 3, type "Pose" and item 120 give "3_Pose_120". Loading, adding and looking up all build
// the key here, so they cannot drift apart.
std::string VipRewardKey(int vipLevel, const std::string& type, int itemId)
{
    return fmt::format("{0}_{1}_{2}", vipLevel, type, itemId);
}

}

const RowList<DB::SpecialDeal>& UserDataService::GetSpecialDeals()
{
    return _state->All(_state->SpecialDeals);
}

// Returns null for an unknown id after logging an error, so callers have to check. The lookups by
// SKU and name only warn.
Ptr<DB::SpecialDeal> UserDataService::GetSpecialDeal(int dealId)
{
    auto deal = FindRow(GetSpecialDeals(), &DB::SpecialDeal::SpecialDealId, dealId);
    if (!deal)
        Log::Error("Special Deal not found for Id: {}", dealId);
    return deal;
}

Ptr<DB::SpecialDeal> UserDataService::GetSpecialDeal(std::string_view sku)
{
    auto deal = FindRow(GetSpecialDeals(), &DB::SpecialDeal::Sku, sku);
    if (!deal)
        Log::Warning("Special Deal not found for SKU: {}", sku);
    return deal;
}

Ptr<DB::SpecialDeal> UserDataService::GetSpecialDealByName(std::string_view dealName)
{
    auto deal = FindRow(GetSpecialDeals(), &DB::SpecialDeal::DealName, dealName);
    if (!deal)
        Log::Warning("Special Deal not found for Name: {}", dealName);
    return deal;
}

const RowList<Content>& UserDataService::SpecialDealContentList()
{
    return _state->All(_state->SpecialDealContents);
}

// Several deals may hold the same thing; this gives the first of them.
Ptr<Content> UserDataService::GetSpecialDealContent(UnlockTypeEnum type, int id)
{
    return FirstOrDefault(GetSpecialDealContents(type, id));
}

RowList<Content> UserDataService::GetSpecialDealContents(UnlockTypeEnum type, int id)
{
    // The content type is not checked, so the contents of VIP levels are found as well as those of
    // deals.
    return Filter(SpecialDealContentList(), [&](const auto& content) {
        return content->UnlockId == id && content->UnlockType == UnlockTypeName(type);
    });
}

RowList<Content> UserDataService::GetSpecialDealContent(int dealId)
{
    // Searches the list directly, because GetSpecialDeal would log an error for an unknown id, and
    // here that simply means no contents.
    const bool isKnown = FindRow(GetSpecialDeals(), &DB::SpecialDeal::SpecialDealId, dealId) != nullptr;
    return isKnown ? ContentsOf(*this, Content::ContentType::SPECIAL_DEAL, dealId) : RowList<Content>();
}

RowList<Content> UserDataService::GetSpecialDealContentBySku(std::string_view sku)
{
    const auto deal = FindRow(GetSpecialDeals(), &DB::SpecialDeal::Sku, sku);
    return deal ? GetSpecialDealContent(deal->SpecialDealId) : RowList<Content>();
}

void UserDataService::PreDownloadSpecialDealByQuestId(int questId)
{
    const auto bundles = GameServices::Bundles();
    for (const auto& deal : FindRows(GetSpecialDeals(), &DB::SpecialDeal::TriggerQuestId, questId)) {
        // Fetches deals up to four levels ahead: at level 10 a deal with MinBundleLevel 14 is
        // downloaded and one with 15 is not.
        if (bundles && deal->MinBundleLevel < UserData()->UserLevel + 5)
            bundles->DownloadSpecialDeal(deal->SpecialDealId, {});
    }
}

bool UserDataService::IsFutureDealItem(int dealId, const Ptr<DB::Contest>& contest)
{
    if (const auto game = GameController::Instance(); dealId == 0 || !game || !game->CheckFuturePackItem)
        return false;
    const auto deal = GetSpecialDeal(dealId);
    // A start date that cannot be read compares as earlier than any date, so such a deal is not
    // held to be in the future.
    return deal && contest &&
           DateTime::TryParseExact(deal->SeasonalStartTimeStr, DB::SpecialDeal::DateFormat) > contest->EndTime;
}

RowMap<DB::UserSpecialDeal>& UserDataService::State::UserDealMap()
{
    // Keyed by the record's id, which for a later run of a returning deal is not the deal's own.
    // Go through DealRecordId to look one up.
    return All(UserDeals, &DB::UserSpecialDeal::SpecialDealId);
}

int UserDataService::DealRecordId(int dealId)
{
    const auto deal = GetSpecialDeal(dealId);
    // Depends on the current time, so the same deal can give another id when its next run comes.
    // An id without a deal is used as it is.
    return deal ? deal->RecordIdAt(Clock::UtcNow()) : dealId;
}

// Adds a record if there is none for the current run; use IsUserSpecialDeal to ask without
// creating one.
Ptr<DB::UserSpecialDeal> UserDataService::GetUserSpecialDeal(int dealId)
{
    return FindOrCreate(_state->UserDealMap(), &DB::UserSpecialDeal::SpecialDealId, DealRecordId(dealId));
}

bool UserDataService::IsUserSpecialDeal(int dealId)
{
    return _state->UserDealMap().contains(DealRecordId(dealId));
}

bool UserDataService::EverBoughtSpecialDeal(int dealId)
{
    return std::ranges::any_of(_state->UserDealMap().Values(), [&](const auto& record) {
        // Covers all runs of the deal by turning each record's id back into the deal's. The count
        // is needed because a record can exist before anything was bought.
        return RowIdOf(record->SpecialDealId) == dealId && record->BoughtQty > 0;
    });
}

RowList<DB::SpecialDeal> UserDataService::GetUserBoughtSpecialDeals()
{
    return _state->BoughtDeals.Values();
}

// Adds to the list in memory and saves nothing; the lasting mark of a purchase is BoughtQty on the
// record. A deal already listed is not added twice.
void UserDataService::AddUserBoughtSpecialDeal(int dealId)
{
    if (const auto deal = GetSpecialDeal(dealId))
        _state->BoughtDeals.try_emplace(dealId, deal);
}

void UserDataService::UnlockSpecialDealContents(const Ptr<DB::SpecialDeal>& deal)
{
    if (!deal) {
        Log::Error("Special Deal not found");
        return;
    }
    const auto contents = GetSpecialDealContent(deal->SpecialDealId);
    // The count, the currencies and the contents belong to one commit: a count saved alone would
    // claim a purchase whose coins were never paid.
    _state->Atomically([&] {
        const auto record = GetUserSpecialDeal(deal->SpecialDealId);
        record->BoughtQty += 1;
        record->Save();
        GrantCurrencies(*this, *deal);
        for (const auto& content : contents)
            Grant(*this, *content, content->Quantity, deal->Sku);
    });
    if (contents.empty()) {
        // The coins and gems are paid; a deal without contents is a fault of the game data, not a sale.
        Log::Error("Special Deal Contents not found, deal id: {}", deal->SpecialDealId);
        return;
    }
    QoxaGoogleAnalyticsService::Instance()->LogSpecialDealWithLevel("PurchaseSuccess", deal->SpecialDealId,
                                                                    UserData()->UserLevel);
}

void UserDataService::UnlockSpecialDealContents(int dealId)
{
    // GetSpecialDeal has already logged an unknown id, so nothing more is said about it here.
    if (const auto deal = GetSpecialDeal(dealId))
        UnlockSpecialDealContents(deal);
}

void UserDataService::UnlockSpecialDealContents(std::string_view sku)
{
    if (const auto deal = GetSpecialDeal(sku))
        UnlockSpecialDealContents(deal);
}

// Gives the contents of bought deals that the player does not have unlocked, for instance one
// added to a deal after the purchase. Coins and gems are not paid again.
void UserDataService::CheckAndUnlockSpecialDealItems()
{
    for (const auto& record : _state->UserDealMap().Values()) {
        if (record->BoughtQty < 1)
            continue;
        // The record of a later run of a deal that comes back is kept under the run's id; its contents are the deal's.
        const int dealId = RowIdOf(record->SpecialDealId);
        // A piece unlocked without its pieces would never be given them: the next pass finds it unlocked.
        _state->Atomically([&] {
            for (const auto& content : GetSpecialDealContent(dealId)) {
                // Pieces come only with the first unlock, so running the pass again adds none. The
                // deal itself is certain to be found, since an unknown id has no contents to loop
                // over.
                if (!HasUserUnlockItem(*content) && AddUserUnlockItem(*content))
                    GrantFurniture(*this, *content, content->Quantity, GetSpecialDeal(dealId)->Sku);
            }
        });
    }
}

// Built on the first call. The contents are read in one query and then divided among the sets, and
// the sets keep their configured order, on which GetNextRewardDeal relies.
const OrderedMap<Ptr<DB::RewardDealSet>, RowList<DB::RewardDealSetContent>>& UserDataService::FullRewardDealSetDict()
{
    return _state->Once(_state->RewardDeals, [&] {
        const auto contents = Table<DB::RewardDealSetContent>().ToList();
        OrderedMap<Ptr<DB::RewardDealSet>, RowList<DB::RewardDealSetContent>> sets;
        for (const auto& set : Table<DB::RewardDealSet>().OrderBy(&DB::RewardDealSet::RewardDealSetOrder).ToList())
            sets.Add(set, FindRows(contents, &DB::RewardDealSetContent::RewardDealSetId, set->RewardDealSetId));
        return sets;
    });
}

RowList<DB::RewardDealSet> UserDataService::RewardDealSetList()
{
    return FullRewardDealSetDict().Keys();
}

Ptr<DB::RewardDealSet> UserDataService::GetRewardDealSet(int rewardDealId)
{
    return FindRow(RewardDealSetList(), &DB::RewardDealSet::RewardDealSetId, rewardDealId);
}

// If several sets contain the thing, the first in that order is returned.
Ptr<DB::RewardDealSet> UserDataService::GetRewardDealSet(UnlockTypeEnum type, int id)
{
    for (const auto& [set, contents] : FullRewardDealSetDict()) {
        if (std::ranges::any_of(contents, [&](const auto& content) {
                return content->ContentId == id && content->GetUnlockType() == type;
            }))
            return set;
    }
    return nullptr;
}

RowList<DB::RewardDealSetContent> UserDataService::GetRewardDealContent(int rewardDealId)
{
    // The dictionary is keyed by the set and not by its id, so the id is resolved first. An
    // unknown one gives an empty list.
    return FullRewardDealSetDict().ValueOr(GetRewardDealSet(rewardDealId));
}

// Read from the save on first use; text that does not parse counts as nothing collected. The
// reference is to the list in memory, so changes through it last only if SaveUserRewardDealIdList
// follows.
std::vector<int>& UserDataService::UserRewardDealList()
{
    if (!_state->CollectedRewardDeals) {
        const auto list = Json::TryParse(GetSavedSetting(CollectedDealsKey, CollectedDealsKey));
        _state->CollectedRewardDeals = list ? IdListOf(*list) : std::vector<int>();
    }
    return *_state->CollectedRewardDeals;
}

void UserDataService::AddUserRewardDealId(int rewardDealId)
{
    // An id already present keeps its place, because the last entry decides which set comes next.
    if (!Contains(UserRewardDealList(), rewardDealId))
        UserRewardDealList().push_back(rewardDealId);
}

/// Kept in the save, so that a set's contents and its place in the list are one commit.
void UserDataService::SaveUserRewardDealIdList()
{
    SetSavedSetting(CollectedDealsKey, CollectedDealsKey, Json::ListOf(UserRewardDealList()).Serialize());
}

Ptr<DB::RewardDealSet> UserDataService::GetNextRewardDeal()
{
    const auto sets = RewardDealSetList();
    const int lastId = UserRewardDealList().empty() ? 0 : UserRewardDealList().back();
    if (lastId == 0)
        return FirstOrDefault(sets);
    // With sets 4, 7 and 9 in order and 7 collected last, the answer is 9. After 9, or if the last
    // id no longer belongs to a set, there is none.
    const int index = IndexOf(sets, GetRewardDealSet(lastId));
    return index >= 0 && index + 1 < std::ssize(sets) ? sets.at(index + 1) : nullptr;
}

void UserDataService::UnlockRewardDealContents(const Ptr<DB::RewardDealSet>& deal)
{
    if (!deal) {
        Log::Error("Reward Deal not found");
        return;
    }
    // The set counts as collected in the commit that grants it: a failed one can be collected again, and a kill after
    // it does not grant it twice.
    _state->Atomically([&] {
        AddUserRewardDealId(deal->RewardDealSetId);
        SaveUserRewardDealIdList();
        for (const auto& content : GetRewardDealContent(deal->RewardDealSetId))
            Grant(*this, *content, content->Quantity, deal->DisplayName);
    });
    TenjinService::SendEvent(fmt::format("unlock_reward_deal_{}", deal->RewardDealSetId), 1);
}

void UserDataService::CheckAndUnlockVIPContents()
{
    // Each level is handled in its own transaction, so a failure in one does not undo the levels
    // before it.
    for (const auto& config : Filter(VIPLevelConfigList(), &DB::VIPLevelConfig::Unlocked))
        CheckAndUnlockVIPContent(config->VipLevel);
}

void UserDataService::CheckAndUnlockVIPContent(int vipLevel)
{
    if (CurrentVipLevel() < vipLevel)
        return;
    _state->Atomically([&] {
        // Only the difference is granted, so the call can be repeated freely. The owed list is a
        // copy, which lets the loop add reward records without disturbing what it walks over.
        for (const auto& [content, count] : DiffUserVIPRewardItem(vipLevel)) {
            AddUserUnlockItem(*content);
            if (IsKnownFurniture(*this, *content))
                IncrementUserFurnitureInventory(content->UnlockId, count);
            // Recorded in the commit that grants it; if the record were missing, the next
            // comparison would find the same pieces owed again.
            AddUserVIPRewardItem(vipLevel, content->UnlockType, content->UnlockId, count);
        }
    });
    if (const auto bundles = GameServices::Bundles())
        bundles->DownloadVipItem(vipLevel);
    UserConfigService::Instance()->SetInt(UserConfigKey::VIPContentLevel, vipLevel);
}

// Furniture is compared by pieces: 5 in the contents against 3 on record leaves 2 owed, so a
// raised quantity is made good later. Anything else is owed once, as long as it is not unlocked.
OrderedMap<Ptr<Content>, int> UserDataService::DiffUserVIPRewardItem(int vipLevel)
{
    OrderedMap<Ptr<Content>, int> owed;
    for (const auto& content : ContentsOf(*this, Content::ContentType::VIP, vipLevel)) {
        int missing = 0;
        if (IsKnownFurniture(*this, *content))
            missing = content->Quantity - GetUserVIPRewardItemQuantity(content);
        else if (content->GetUnlockType() != UnlockTypeEnum::Furniture && !HasUserUnlockItem(*content))
            missing = 1;
        if (missing > 0)
            owed.Add(content, missing);
    }
    return owed;
}

int UserDataService::GetVIPRewardCount(const Ptr<DB::VIPLevelConfig>& config)
{
    // Counts the content rows, not their quantities: one row of 5 chairs is 1.
    return static_cast<int>(ContentsOf(*this, Content::ContentType::VIP, config->VipLevel).size());
}

const OrderedMap<std::string, Ptr<DB::UserVIPRewardItem>>& UserDataService::UserVIPRewardItemDict()
{
    return _state->Once(_state->VipRewards, [&] {
        const VantorAutoProfiler sample("DB-UserVIPReward", true);
        RowsByText<DB::UserVIPRewardItem> rewards;
        // If two rows share level, type and item, the first one read is used.
        for (const auto& reward : Table<DB::UserVIPRewardItem>().ToList())
            rewards.try_emplace(VipRewardKey(reward->VIPLevel, reward->ItemType, reward->ItemId), reward);
        return rewards;
    });
}

void UserDataService::AddUserVIPRewardItem(int vipLevel, const std::string& type, int itemId, int quantity)
{
    const std::string key = VipRewardKey(vipLevel, type, itemId);
    if (const auto known = UserVIPRewardItemDict().ValueOr(key)) {
        // Adds to what was given before, since callers pass the newly granted pieces and not the
        // total.
        known->ItemQuantity += quantity;
        known->Save();
        return;
    }
    const auto reward = New<DB::UserVIPRewardItem>();
    reward->VIPLevel = vipLevel;
    reward->ItemType = type;
    reward->ItemId = itemId;
    reward->ItemQuantity = quantity;
    reward->Create();
    // The lookup above has already loaded the dictionary, so this adds to the full set of rows and
    // not to an empty one.
    _state->VipRewards.Value.Add(key, reward);
}

int UserDataService::GetUserVIPRewardItemQuantity(const Ptr<Content>& content)
{
    // For other contents ContentDealId is not a VIP level, and the key could match a reward that
    // has nothing to do with them.
    if (content->DealContentType() != Content::ContentType::VIP)
        return 0;
    const auto reward =
        UserVIPRewardItemDict().ValueOr(VipRewardKey(content->ContentDealId, content->UnlockType, content->UnlockId));
    return reward ? reward->ItemQuantity.Get() : 0;
}
