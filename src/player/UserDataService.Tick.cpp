/*
 * Moves the player's game along with the game time. GameTick stores the new time and then gives
 * each timed job its chance: a customer, online sales, early statistics, boosters, ad offers and
 * one waiting message. The last turns and the booster times are kept in State between ticks. Time
 * away takes another path: OfflineGameCalculations holds it in memory as pending, and SaveGameTime
 * writes it together with the new sign-out time.
 */
#include "player/UserDataService.State.h"

#include "controller/GameController.h"
#include "data/economy/AdsOfferContent.h"
#include "data/economy/AdsOfferType.h"
#include "data/economy/Booster.h"
#include "data/economy/LevelConfig.h"
#include "data/user/UserData.h"
#include "data/user/UserSlot.h"
#include "features/settings/BubbleAlertView.h"
#include "features/store/AdsOfferPanelViewModel.h"
#include "features/store/AdsOfferService.h"
#include "foundation/config/UserConfigService.h"
#include "player/AdsOfferDraw.h"
#include "player/GameServices.h"
#include "player/MenuServices.h"
#include "runtime/ObservableList.h"
#include "runtime/ScopeExit.h"
#include "runtime/text/Format.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TenjinService.h"
#include "world/FurnitureService.h"

using namespace Korrin::Services;

namespace {

// Converts the offer interval into ticks: an interval of 30 becomes a count of 300. The offer
// counts drop by one per GameTick, so this must match how often that is called.
constexpr int TicksPerSecond = 10;
/// For how many seconds of game time a player counts as new.
constexpr float NewPlayerTime = 1200;
/// In the save, beside the stock that the time away sells.
constexpr auto OfflineSecondsKey = "OfflineSecondsToSell";

/// Whether something done every `interval` seconds is due now; if so, this counts as its last time.
bool TakeTurn(std::optional<float>& lastTime, float now, float interval)
{
    // A job that has had no turn yet is due at once. The next turn is counted from `now`, not from
    // when this one was due, so a long gap gives one turn and no series to catch up: with an
    // interval of 60 and a last time of 100, a call at 175 is due and the next turn comes at 235.
    if (lastTime && now - *lastTime < interval)
        return false;
    lastTime = now;
    return true;
}

void ReportStillAlive(int minutes)
{
    const std::string name = fmt::format("NUXStilalive_{}", minutes);
    TenjinService::SendEvent(name, 1);
    QoxaGoogleAnalyticsService::Instance()->LogEvent(name);
    StatisticsService::Instance()->LogNUXStillAlive(minutes);
}

// At 0 the offer ends, but not while its reward is being fetched: the count then stays at 0 and a
// later tick ends it. A negative count changes nothing.
void CountDownShownOffer(AdsOfferService& offers, const MenuServices& menu)
{
    if (const int left = menu.ShownOfferTicks(); left > 0) {
        menu.SetShownOfferTicks(left - 1);
    } else if (left == 0 && !offers.GettingAdsReward) {
        offers.ResetOffer();
        const auto game = GameController::Instance();
        // The panel is held weakly and may be closed already, while the offer is reset in either
        // case.
        if (const auto panel = game ? game->CurrentAdsOfferPanelViewModel.Lock() : nullptr)
            panel->ForceQuit();
    }
}

void CountDownToNextOffer(UserDataService& service, AdsOfferService& offers, const MenuServices& menu)
{
    if (const int wait = menu.NextOfferTicks(); wait != 0) {
        // When the draw yields nothing, the count stays at 0, so the next tick tries again.
        menu.SetNextOfferTicks(wait - 1);
    } else if (!offers.GeneratingAdsOffer && DrawNextAdsOffer(service, offers)) {
        menu.SetNextOfferTicks(offers.AdsOfferTimeInterval * TicksPerSecond);
        menu.OfferDrawn();
    }
}

void TickAdsOffer(UserDataService& service)
{
    const auto offers = GameServices::AdsOffers();
    const auto game = GameController::Instance();
    const auto& menu = MenuServices::Get();
    if (!offers || !game || !menu.IsOpen() || service.UserData()->UserLevel < game->UnlockWatchAdLevel())
        return;
    // Just one of the two counts moves in a tick: the shown offer's while there is one, else the
    // wait for the next.
    offers->EnabledAdsOffer ? CountDownShownOffer(*offers, menu) : CountDownToNextOffer(service, *offers, menu);
}

/// The boosters' times run out with the sales that they speed up, so they are kept in the save, in the sale's own
/// commit; a time that an older game kept in the preferences is taken over. A failed commit forgets what was read.
float ReadOnce(UserDataService& service, std::optional<float>& value, const char* key)
{
    // A missing or unreadable setting counts as 0. The optional tells a time of 0 that was read
    // from one not read yet.
    if (!value)
        value = TryParseFloat(service.GetSavedSetting(key, key)).value_or(0);
    return *value;
}

void Write(UserDataService& service, std::optional<float>& value, const char* key, float time)
{
    // The setting is written first, so an exception there leaves the remembered time as it was.
    // The round-trip text gives back exactly the same float when it is read again.
    service.SetSavedSetting(key, key, ToRoundTripText(time));
    value = time;
}

constexpr const char* VideoCountKey = "GlobalVideoAdCustomerCount";

}

float UserDataService::GameTime() const
{
    return _state->GameTime;
}

void UserDataService::SetGameTime(float gameTime)
{
    _state->GameTime = gameTime;
}

void UserDataService::GameTick(float currentGameTime)
{
    State& state = *_state;
    // Comes before the jobs, because they read the time through GameTime.
    SetGameTime(currentGameTime);
    const bool wasRunning = std::exchange(IsInitedGameTime, true);

    state.SpawnCustomerWhenDue();
    // TakeTurn has to stand before `wasRunning`. The first tick then only starts the interval; the
    // other way round, the second tick would find no last time and sell a full interval's worth at
    // once.
    if (TakeTurn(state.LastOnlineSellTime, currentGameTime, GetOnlineSellTimeInterval()) && wasRunning) {
        if (const auto furniture = GameServices::Furniture())
            furniture->OnlineRemoveAsset(GetOnlineSellTimeInterval());
    }
    // Once a minute during the first 1200 seconds, with the minutes rounded down: 125 seconds
    // report 2.
    if (currentGameTime <= NewPlayerTime && TakeTurn(state.LastNUXStatSendTime, currentGameTime, 60))
        ReportStillAlive(Truncate(currentGameTime / 60));
    UpdateBoosterTimer();
    TickAdsOffer(*this);

    if (!state.BubbleMessages.empty()) {
        // The message leaves the queue before it is shown, so nothing that happens in Show can
        // bring it up twice. Any others wait for the following ticks.
        const std::string message = std::move(state.BubbleMessages.front());
        state.BubbleMessages.pop_front();
        BubbleAlertView::Show(message);
    }
}

void UserDataService::State::SpawnCustomerWhenDue()
{
    const auto game = GameController::Instance();
    if (!game || IsSpawningCustomer)
        return;
    // Seconds between two customers: 4 per minute and an extra of 2 give 60 / 4 + 2 = 17. The cast
    // keeps the division from dropping the fraction.
    const float interval =
        60 / static_cast<float>(Service.CurrentLevelConfig()->CustomersPerMinute) + game->SpwanCustomerExtraTimer;
    // The turn is used up even while NoCustomer is set, so when that ends the next customer comes
    // at the next regular turn.
    if (!TakeTurn(LastCustomerSpawnTime, GameTime, interval) || game->NoCustomer)
        return;
    IsSpawningCustomer = true;
    // Lowers the flag even when AddCustomer throws; if it stayed up, no further customer would
    // come.
    const ScopeExit done([&] { IsSpawningCustomer = false; });
    game->AddCustomer();
}

void UserDataService::SaveGameTime()
{
    // While no game time has been set by a tick, the saved times are left as they are.
    if (!IsInitedGameTime)
        return;
    // The time away is counted from the sign-out time, so what was counted reaches the save with the new one.
    Atomically([&] {
        // OfflineSecondsToSell already includes the pending time, and the setter clears it. With
        // 300 saved and 120 pending, 420 is written and nothing stays pending.
        if (_state->PendingOfflineSeconds > 0)
            SetOfflineSecondsToSell(OfflineSecondsToSell());
        const auto player = UserData();
        player->GameTime = GameTime();
        player->SignOutTime = Clock::UtcNow();
        player->Save();
    });
}

void UserDataService::OfflineGameCalculations(float time, float offlineSeconds)
{
    SetGameTime(time);
    // Held until the sale or the next sign-out time takes it: a save that held it before either could count the same
    // time away again at the next start.
    _state->PendingOfflineSeconds += offlineSeconds;
    // Loops over a copy, so a change to the observable list during an update cannot upset the
    // iteration.
    for (const Ptr<DB::UserSlot>& slot : ToVector(UserSlotList()))
        UpdateSlotState(slot);
}

float UserDataService::OfflineSecondsToSell()
{
    return TryParseFloat(GetSavedSetting(OfflineSecondsKey, UserConfigKey::user_boutique_offline)).value_or(0) +
           _state->PendingOfflineSeconds;
}

// Replaces the saved and the pending time together, so `seconds` must be the full amount that is
// still to sell. The pending part is cleared only after the setting was written.
void UserDataService::SetOfflineSecondsToSell(float seconds)
{
    SetSavedSetting(OfflineSecondsKey, UserConfigKey::user_boutique_offline, fmt::format("{}", seconds));
    _state->PendingOfflineSeconds = 0;
}

void UserDataService::ShowBubbleMessage(std::string message)
{
    _state->BubbleMessages.push_back(std::move(message));
}

const RowList<DB::Booster>& UserDataService::BoosterList()
{
    return _state->All(_state->Boosters);
}

Ptr<DB::Booster> UserDataService::GetBooster(int boosterId)
{
    return FindRow(BoosterList(), &DB::Booster::BoosterId, boosterId);
}

RowList<DB::Booster> UserDataService::GetBoosterByType(DB::BoosterType type)
{
    return Filter(BoosterList(), [&](const auto& booster) { return booster->BoosterType() == type; });
}

float UserDataService::TipsBoosterTime()
{
    return ReadOnce(*this, _state->TipsBoosterTime, UserConfigKey::TipsBoosterTime);
}

void UserDataService::SetTipsBoosterTime(float time)
{
    Write(*this, _state->TipsBoosterTime, UserConfigKey::TipsBoosterTime, time);
}

float UserDataService::SoldOutBoosterTime()
{
    return ReadOnce(*this, _state->SoldOutBoosterTime, UserConfigKey::SoldOutBoosterTime);
}

void UserDataService::SetSoldOutBoosterTime(float time)
{
    Write(*this, _state->SoldOutBoosterTime, UserConfigKey::SoldOutBoosterTime, time);
}

float UserDataService::UnuseSoldOutBoosterTime()
{
    return ReadOnce(*this, _state->UnuseSoldOutBoosterTime, UserConfigKey::UnuseSoldOutBoosterTime);
}

void UserDataService::SetUnuseSoldOutBoosterTime(float time)
{
    Write(*this, _state->UnuseSoldOutBoosterTime, UserConfigKey::UnuseSoldOutBoosterTime, time);
}

// The stored value is the game time at which the booster ends. A running booster is extended, an
// expired one starts from now: at game time 1000, adding 600 moves an end of 1300 to 1900, and an
// end of 800 to 1600.
void UserDataService::AddTipsBoosterTime(float seconds)
{
    SetTipsBoosterTime(std::max(TipsBoosterTime(), GameTime()) + seconds);
}

void UserDataService::AddSoldOutBoosterTime(float seconds)
{
    SetSoldOutBoosterTime(std::max(SoldOutBoosterTime(), GameTime()) + seconds);
    // This one is an amount of seconds and not an end time, so it grows by `seconds` without
    // regard to the game time.
    SetUnuseSoldOutBoosterTime(UnuseSoldOutBoosterTime() + seconds);
}

void UserDataService::UpdateBoosterTimer()
{
    // Whole seconds, rounded down and never negative: 0.9 seconds left already give 0.
    TipsBoosterRemainTime = std::max(0, Truncate(TipsBoosterTime() - GameTime()));
    SoldOutBoosterRemainTime = std::max(0, Truncate(SoldOutBoosterTime() - GameTime()));
}

int UserDataService::GlobalVideoAdCustomerCount() const
{
    return UserConfigService::Instance()->GetInt(VideoCountKey);
}

void UserDataService::SetGlobalVideoAdCustomerCount(int count)
{
    UserConfigService::Instance()->SetInt(VideoCountKey, count);
}

const RowMap<DB::AdsOfferType>& UserDataService::AdOfferTypeDict()
{
    return _state->All(_state->AdOfferTypes, &DB::AdsOfferType::Type);
}

// Maps each type to the running sum of the rates up to and including its own, in the order of the
// type map. Rates of 50, 30 and 20 give 50, 80 and 100, so the last sum is the total. The builder
// asks for another cached map while it holds the connection's lock, which must therefore allow the
// same thread to take it again.
const OrderedMap<int, int>& UserDataService::AdOfferTypeRandomRateDict()
{
    return _state->Once(_state->AdOfferTypeRates, [&] {
        OrderedMap<int, int> sums;
        int sum = 0;
        for (const auto& [type, offer] : AdOfferTypeDict())
            sums.try_emplace(type, sum += offer->RandomRate);
        return sums;
    });
}

const RowMap<DB::AdsOfferContent>& UserDataService::AdOfferContentDict()
{
    return _state->All(_state->AdOfferContents, &DB::AdsOfferContent::AdsOfferContentId);
}
