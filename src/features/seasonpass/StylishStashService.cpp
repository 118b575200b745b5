/*
 * Fills a stash with gems for the player's actions and sells its content in one purchase. Init
 * fetches two versioned files, Load turns them into Config and StylishStashArr, and
 * CheckAndUpdateStylishStash picks up the running stash or moves the chain on. The player's record
 * holds the stash's id, start and gems; CurrentStylishStash points into the catalogue, and while
 * it is null the getters answer from Defaults. Buying runs from PurchaseStylishStashGem through
 * Buy to the store; DeliverPurchase books the result before OnPurchased announces it.
 */
#include "features/seasonpass/StylishStashService.h"

#include "controller/GameController.h"
#include "data/catalogue/Product.h"
#include "data/user/UserData.h"
#include "features/seasonpass/FeatureFiles.h"
#include "features/seasonpass/RewardData.h"
#include "features/seasonpass/TimedFeature.h"
#include "features/settings/AlertView.h"
#include "features/settings/CustomerService.h"
#include "features/store/IapPackage.h"
#include "features/store/QoxaIapService.h"
#include "foundation/common/TextHelpers.h"
#include "foundation/time/TimeManager.h"
#include "player/TransactionPlace.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/formats/Json.h"
#include "runtime/formats/TypedJson.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/platform/FirebaseRemoteConfigService.h"
#include "services/platform/FirebaseStorageService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"

#include <fmt/format.h>

namespace {

using Place = StylishStashService::StylishStashTransactionPlace;

// Stash starts are stamped and their ends checked with this one clock, so both sides of the
// comparison agree. The plain clock steps in while there is no TimeManager.
DateTime Now()
{
    const auto clock = TimeManager::Instance();
    return clock ? clock->CurrentTime() : Clock::Now();
}

// Version 3 of the stashes gives "GemStash/3/StylishStash.json"; the same path serves the download
// and, through LocalFeaturePath, the local copy.
std::string FileOf(int version, const char* name)
{
    return fmt::format("GemStash/{}/{}", version, name);
}

template <class T> T ReadFile(const std::string& path)
{
    return SeasonPass::ReadFeatureFile<T>(path, "stash");
}

using SeasonPass::Player;

void LogFirst(const std::string& name)
{
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogFirstStats(name);
}

}

Ptr<StylishStashService> StylishStashService::Instance()
{
    return SeasonPass::MadeForTheRun<StylishStashService>();
}

// The getters use the result without a null check. It is the game's own asset when there is one,
// otherwise a single instance shared for the rest of the run.
Ptr<StylishStashAsset> StylishStashService::Defaults() const
{
    const auto game = GameController::Instance();
    if (game && game->StylishStashAsset)
        return game->StylishStashAsset;
    static const auto defaults = New<StylishStashAsset>();
    return defaults;
}

// The switch is set before the version is looked at, so the stash can be enabled without a
// catalogue and then works with the defaults.
void StylishStashService::Init()
{
    SeasonPass::OnRemoteSwitches(this, [this](GameController& game) {
        const auto& remote = *game.FirebaseRemoteConfigService;
        EnableStylishStash =
            remote.GetConfigValueByTag(FirebaseRemoteConfigService::Tag::ENABLE_STYLISH_STASH).Text == "1";
        const int version =
            TryParseInt(remote.GetConfigStringValueByTag(FirebaseRemoteConfigService::Tag::STYLISH_STASH_VERSION))
                .value_or(0);
        // A version that does not parse became 0 above, and below 1 there is nothing to fetch.
        if (version < 1)
            return;
        SeasonPass::FetchFeatureFiles(
            this, game.FirebaseStorageService.get(),
            {FileOf(version, StylishStashConfigJson::JsonName), FileOf(version, StylishStash::JsonName)}, "stash",
            [this, version] { OnFilesThere(version); });
    });
}

void StylishStashService::OnFilesThere(int version)
{
    // An Error here must not reach the download's callback: the stash can go on without a
    // catalogue.
    try {
        Load(version);
    } catch (const Error& error) {
        Log::Info("The stylish stash stays without its catalogue in this run: {}", error.what());
    }
}

// Both files are read into locals before a member changes, so an exception from either leaves the
// previous Config and StylishStashArr in place, never the config of one version with the stashes
// of another.
void StylishStashService::Load(int version)
{
    StylishStashConfig config;
    for (const auto& pair : ReadFile<std::vector<Ptr<StylishStashConfigJson>>>(
             SeasonPass::LocalFeaturePath(FileOf(version, StylishStashConfigJson::JsonName)))) {
        // A value that is not a number counts as 0 and an unknown key is passed over. A key that
        // the file lacks also leaves 0, not the asset's default, once Config is in use.
        const int value = TryParseInt(pair->Value).value_or(0);
        if (pair->Key == "gemEarnQuest")
            config.GemEarnPerQuest = value;
        else if (pair->Key == "gemEarnChallenge")
            config.GemEarnPerChallenge = value;
        else if (pair->Key == "gemEarnPurchaseNewItem")
            config.GemEarnPurchaseNewItem = value;
        else if (pair->Key == "unlockLevel")
            config.UnlockLevel = value;
    }
    auto stashes =
        ReadFile<std::vector<Ptr<StylishStash>>>(SeasonPass::LocalFeaturePath(FileOf(version, StylishStash::JsonName)));
    Config = config;
    StylishStashArr = std::move(stashes);
    auto& packages = Korrin::Services::QoxaIapService::IapStylishStashGemPackages();
    // The list is shared by the store and is filled only while empty, so a second Load adds no
    // duplicates. Positions start at 1, in the order of the catalogue.
    if (packages.empty()) {
        int position = 0;
        for (const auto& stash : StylishStashArr)
            packages.push_back(Korrin::Services::IapPackage::FeatureProduct(++position, stash->Price, stash->EventSku));
    }
    // Comes last because it looks stashes up in StylishStashArr, and the listeners of Changed ask
    // for the unlock level from Config.
    CheckAndUpdateStylishStash();
}

// Null for an id that the catalogue does not hold; callers use this to detect the end of the
// chain.
Ptr<StylishStash> StylishStashService::GetStylishStashById(int id) const
{
    for (const auto& stash : StylishStashArr) {
        if (stash->Id == id)
            return stash;
    }
    return nullptr;
}

void StylishStashService::CheckAndUpdateStylishStash()
{
    const auto user = Player();
    if (!user)
        return;
    // Id 0 in the record stands for no running stash, and goes straight to UpdateToNextStash.
    const int id = user->CurrentStylishStashId;
    const auto stash = id != 0 ? GetStylishStashById(id) : nullptr;
    // A stash of 48 hours started on Monday at 10:00 runs until just before Wednesday at 10:00; at
    // that moment the comparison fails and the chain moves on. Its unsold gems are dropped then.
    if (stash && user->LastStylishStashStartDate.Get().AddHours(stash->Duration) > Now()) {
        // The running stash of an earlier launch comes back with the catalogue, after its button first looked.
        const bool isNew = CurrentStylishStash != stash;
        CurrentStylishStash = stash;
        if (isNew)
            Changed.Raise();
    } else {
        UpdateToNextStash();
    }
}

// Replaces the running stash whether or not it has expired, and resets id, start and gems
// together. With stashes 1 and 2, where 2 names an unknown NextId, the order is 1, 2, 1.
void StylishStashService::UpdateToNextStash()
{
    const auto user = Player();
    if (!user)
        return;
    const auto running = GetStylishStashById(user->CurrentStylishStashId);
    // A chain that names a stash it does not hold starts over; without a first stash there is none, and the getters
    // answer with the defaults.
    auto next = running ? GetStylishStashById(running->NextId) : nullptr;
    if (!next)
        next = GetStylishStashById(1);
    user->CurrentStylishStashId = next ? next->Id : 0;
    user->LastStylishStashStartDate = Now();
    user->StashGem = 0;
    CurrentStylishStash = next;
    // The record and CurrentStylishStash are both up to date before Changed is raised, since
    // listeners read them through the getters.
    user->Save();
    Changed.Raise();
}

// Only formats the time left; an expired stash is not replaced here but in
// CheckAndUpdateStylishStash.
std::string StylishStashService::GetRemainingTimeString() const
{
    const auto user = Player();
    if (!CurrentStylishStash || !user)
        return "";
    return TextHelpers::GetLeastTimeFormat(
        user->LastStylishStashStartDate.Get().AddHours(CurrentStylishStash->Duration) - Now());
}

int StylishStashService::GetGemEarnedPerAction(Place place) const
{
    // Both are needed for the catalogue's amounts: the running stash and the config that goes with
    // it. Otherwise the defaults apply, 2 gems for a quest and 3 for a challenge unless the game's
    // asset says otherwise.
    const bool current = CurrentStylishStash && Config;
    switch (place) {
    case Place::Quest: return current ? Config->GemEarnPerQuest : Defaults()->DefaultQuestGemEarned;
    case Place::Challenge: return current ? Config->GemEarnPerChallenge : Defaults()->DefaultChallengeGemEarned;
    }
    return 0;
}

int StylishStashService::StashGem() const
{
    const auto user = Player();
    return user ? user->StashGem.Get() : 0;
}

// Drops the gems of one action, from the unlock level on. EnableStylishStash is not asked, so gems
// gather while the button is switched off.
void StylishStashService::AddStashGem(Place place)
{
    const auto user = Player();
    if (!user || user->UserLevel < GetUnlockLevel())
        return;
    // IsFull is set by the first drop that finds no room, not by the one that fills the stash, so
    // ShowStashGemAnimation still shows the filling drop and skips those after it.
    if (GetMaxGemForPurchase() - StashGem() > 0)
        AddStashGem(GetGemEarnedPerAction(place));
    else
        IsFull = true;
}

void StylishStashService::AddStashGem(int amount)
{
    const auto user = Player();
    if (!user)
        return;
    // A stash that holds more than its capacity (a catalogue that lowered it) keeps no more than the capacity.
    const int room = GetMaxGemForPurchase() - StashGem();
    // With a capacity of 120 and 119 gems held, a drop of 2 has room for 1 and ends at 120. A
    // negative amount counts as 0.
    user->StashGem = StashGem() + std::min(std::max(amount, 0), room);
    // Saved at once, so that the gems go into the commit of whatever action dropped them in.
    user->Save();
    IsFull = false;
    if (StashGem() >= GetMinGemForPurchase())
        LogFirst("stylish_stash_reach_min");
    // Compares with the room there was before the drop: the 2 gems above exceed a room of 1, so
    // the capacity counts as reached.
    if (amount >= room)
        LogFirst("stylish_stash_reach_max");
    Changed.Raise();
}

// Call it after AddStashGem for the same action, since it relies on the IsFull that the drop has
// just set.
void StylishStashService::ShowStashGemAnimation(Place place)
{
    const auto user = Player();
    const auto game = GameController::Instance();
    if (!user || user->UserLevel < GetUnlockLevel() || !EnableStylishStash || IsFull || !game ||
        !game->QueuePopupService)
        return;
    game->QueuePopupService->EnqueuePopupState(place == Place::Challenge
                                                   ? Korrin::Services::QueuePopupState::StylishStashChallengeReward
                                                   : Korrin::Services::QueuePopupState::StylishStashQuestReward);
    // When the popup state cannot be entered now, the popup simply stays in the queue.
    if (game->CanGoPopupState())
        Korrin::Services::StateService::Instance()->GoToPopupState();
}

// The stored text is parsed on first use and kept; RecordPurchase changes the kept list and the
// record together.
const std::vector<int>& StylishStashService::StylishStashBoughtIdList()
{
    if (!_boughtIds) {
        const auto user = Player();
        _boughtIds = SeasonPass::ReadStoredIds(user ? user->StylishStashBoughtIdList.Get() : std::string(),
                                               "The stylish stash's bought ids");
    }
    return *_boughtIds;
}

// True until the running stash's id is among the bought ones. Without a running stash it is false,
// so a purchase booked then brings no gift.
bool StylishStashService::HasFirstReward()
{
    return CurrentStylishStash &&
           std::ranges::find(StylishStashBoughtIdList(), CurrentStylishStash->Id) == StylishStashBoughtIdList().end();
}

int StylishStashService::GetFirstPurchaseGiftProductId() const
{
    return CurrentStylishStash ? CurrentStylishStash->GiftProductId : Defaults()->DefaultGiftProductId;
}

int StylishStashService::GetMinGemForPurchase() const
{
    return CurrentStylishStash ? CurrentStylishStash->MinGem : Defaults()->DefaultMinGem;
}

int StylishStashService::GetMaxGemForPurchase() const
{
    return CurrentStylishStash ? CurrentStylishStash->MaxGem : Defaults()->DefaultMaxGem;
}

int StylishStashService::GetUnlockLevel() const
{
    // Without a running stash the stash is the defaults', its level too.
    return CurrentStylishStash && Config ? Config->UnlockLevel : Defaults()->DefaultUnlockLevel;
}

std::string StylishStashService::GetSku() const
{
    return CurrentStylishStash ? CurrentStylishStash->EventSku : Defaults()->DefaultEventSku;
}

float StylishStashService::GetPrice() const
{
    return CurrentStylishStash ? CurrentStylishStash->Price : Defaults()->DefaultPrice;
}

void StylishStashService::RecordPurchase()
{
    if (!CurrentStylishStash || !HasFirstReward())
        return;
    // The HasFirstReward call above has filled _boughtIds, so it can be used here, and has ruled
    // out a second entry for the same id. Saving is left to UpdateToNextStash, which
    // DeliverPurchase calls next.
    _boughtIds->push_back(CurrentStylishStash->Id);
    if (const auto user = Player())
        user->StylishStashBoughtIdList = Json::ListOf(*_boughtIds).Serialize();
}

// Starts a purchase only when the minimum is held, none is under way and there is a store. A
// refused call returns without calling afterPurchaseComplete.
void StylishStashService::PurchaseStylishStashGem(std::function<void(bool)> afterPurchaseComplete)
{
    const auto store = Korrin::Services::QoxaIapService::Instance();
    if (StashGem() < GetMinGemForPurchase() || isPurchasing || !store)
        return;
    // Set before the product is fetched, so that a second click during the fetch is refused too.
    isPurchasing = true;
    // Taken once, so that the product fetched is also the one bought if the running stash changes
    // in between.
    const std::string sku = GetSku();
    // The store learns of the stash's product only when asked for it.
    store->FetchAdditionProduct(sku,
                                Keep(this, [this, sku, afterPurchaseComplete] { Buy(sku, afterPurchaseComplete); }),
                                Keep(this, [this, sku, afterPurchaseComplete] { Buy(sku, afterPurchaseComplete); }));
}

// Reached from both callbacks of the fetch. Price and display name are taken as the purchase
// starts; when it completes the chain has moved on, and GetPrice would give the next stash's
// price.
void StylishStashService::Buy(const std::string& sku, std::function<void(bool)> afterPurchaseComplete)
{
    const auto store = Korrin::Services::QoxaIapService::Instance();
    if (!store) {
        isPurchasing = false;
        return;
    }
    // The gems are the player's whatever becomes of the panel meanwhile.
    store->Purchase(sku, sku,
                    Keep(this,
                         [this, afterPurchaseComplete, price = GetPrice()](const StoreProduct& product) {
                             OnPurchased(afterPurchaseComplete);
                             SeasonPass::LogIAPStats(product, price, "stylish_stash");
                         }),
                    Keep(this,
                         [this, afterPurchaseComplete](const std::optional<StoreProduct>&, PurchaseFailure reason) {
                             Log::Info("purchase callback-{}", EnumName(reason));
                             // Cleared before the callback runs, so that the caller may start
                             // another attempt from it.
                             isPurchasing = false;
                             if (afterPurchaseComplete)
                                 afterPurchaseComplete(false);
                             AlertView::Show(AlertFactory::CreatePurchaseFailedAlert(reason));
                         }),
                    CurrentStylishStash ? CurrentStylishStash->DisplayName : std::string("the Stylish Stash"));
}

StylishStashService::Delivery StylishStashService::DeliverPurchase(UserDataService& player)
{
    // Everything is read before the booking changes it: RecordPurchase ends First, and
    // UpdateToNextStash sets the gems to 0 and may bring another gift and capacity.
    const Delivery delivery{.Gems = StashGem(),
                            .Full = StashGem() >= GetMaxGemForPurchase(),
                            .First = HasFirstReward(),
                            .GiftProductId = GetFirstPurchaseGiftProductId()};
    player.BuyGem(delivery.Gems, TransactionPlace::STYLISH_STASH);
    if (delivery.First)
        if (const auto gift = player.GetProduct(delivery.GiftProductId))
            player.AddUserUnlockItem(*gift);
    // Has to precede UpdateToNextStash, which replaces CurrentStylishStash; afterwards the wrong
    // id would be marked as bought.
    RecordPurchase();
    const auto user = player.UserData();
    if (!CurrentStylishStash && user->CurrentStylishStashId != 0) {
        // Bought at a launch that has not read the catalogue yet: the stash is emptied and ends now, and the chain
        // moves on to its next stash once the catalogue is read.
        user->StashGem = 0;
        // The id stays in the record, so the next catalogue read can follow its NextId. A default
        // DateTime lies so far back that the stash then counts as expired.
        user->LastStylishStashStartDate = DateTime();
        user->Save();
        Changed.Raise();
    } else {
        UpdateToNextStash();
    }
    // Kept for OnPurchased, which can no longer work out these numbers from the emptied stash.
    _delivered = delivery;
    return delivery;
}

void StylishStashService::OnPurchased(std::function<void(bool)> afterPurchaseComplete)
{
    // The store has booked the purchase and moved the chain on already.
    isPurchasing = false;
    Vessa::CustomerService::CustomerService::SetHasUserPay();
    // A copy, because the alert's callback below runs later and _delivered is overwritten by the
    // next booking.
    const Delivery bought = _delivered;
    const auto analytics = Korrin::Services::QoxaGoogleAnalyticsService::Instance();
    analytics->LogEvent(bought.Full ? "stylish_stash_purchase_max" : "stylish_stash_purchase_min");
    // The next stash is to report reaching its own minimum and capacity.
    Korrin::Services::QoxaGoogleAnalyticsService::ForgetFirstStats(
        {"stylish_stash_reach_min", "stylish_stash_reach_max"});
    analytics->LogEvent("stylish_stash_unlock");
    if (afterPurchaseComplete)
        afterPurchaseComplete(true);
    AlertView::Show(AlertFactory::CreatePurchaseSuccessAlert(fmt::format("{} Gems added!", bought.Gems)),
                    [bought](const Ptr<AlertViewModel::Alert>&) {
                        const auto game = GameController::Instance();
                        const auto player = UserDataService::Instance();
                        // The gift is shown only for a first purchase and only if its product is
                        // found; the gems are booked in either case.
                        if (bought.First && game && player)
                            if (const auto product = player->GetProduct(bought.GiftProductId))
                                game->ShowUnlockDressupItemPopup(product, {});
                    });
}

DESCRIBE(StylishStash)
{
    FIELDS(Id, NextId, DisplayName, Duration, GiftProductId, MinGem, MaxGem, StashEmptyImageName, StashHalfImageName,
           StashFullImageName, EventSku, Price);
}

DESCRIBE(StylishStashConfigJson)
{
    FIELDS(StylishStashConfigId, Key, Value);
}
