/*
 * Sends game events to the analytics channel once the check of its dependencies has been answered.
 * Events pass through WhenReady, which queues them while the answer is awaited, runs them when it
 * was good and otherwise drops them. Those with parameters then take a turn on the main thread and
 * go to AppsFlyerService as well. `_mutex` guards the readiness, the queue and the screen names,
 * while counters and stored timings are kept in UserConfigService. The revenue, screen and timing
 * methods send no event: they only keep values or write to the log.
 */
#include "services/analytics/QoxaGoogleAnalyticsService.h"

#include "controller/GameController.h"
#include "data/user/UserData.h"
#include "device/Analytics.h"
#include "device/Device.h"
#include "features/quests/QoxaQuest.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/preferences/Preferences.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/text/Format.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Regex.h"
#include "runtime/text/Strings.h"
#include "services/analytics/AppsFlyerService.h"
#include "services/analytics/StatisticsCollector.h"
#include "services/analytics/TenjinService.h"
#include "services/analytics/UserStatLogger.h"
#include "services/platform/FirebaseRemoteConfigService.h"

namespace Korrin::Services {
namespace {
using Parameters = QoxaGoogleAnalyticsService::Parameters;

// Does not look at the readiness itself, so it must be called from an action given to WhenReady.
void Send(const std::string& eventName, Parameters parameters = {})
{
    Analytics::Report(Analytics::Channel::Analytics, eventName, std::move(parameters));
}

// Reads the player as of the call. LogTransactionInOutEvent calls it inside its queued action, so
// an event that had to wait carries the state at sending, not at logging.
Parameters PlayerState()
{
    const auto player = UserDataService::Instance()->UserData();
    const auto stats = UserDataService::Instance()->UserStatLogger();
    const auto& installation = Vessa::IO::Preferences::Instance()->ApplicationPreferences();
    const auto installed = installation.FirstInstalledDateTime();
    const auto lastLaunch = installation.LastLaunchDateTime();
    // `daysInstalled` runs from the first install to the last launch in whole days, so 47 hours
    // give 1; it is also 1 when either date is missing.
    return {{"userID", player->DeviceId.Get()},
            {"userLevel", player->UserLevel.Get()},
            {"coinAmount", player->UserCoin.Get()},
            {"gemAmount", player->UserGem.Get()},
            {"keyAmount", player->UserKey.Get()},
            {"ticketAmount", player->UserTicket.Get()},
            {"installDate", installed},
            {"country", Device::RegionName()},
            {"daysInstalled", installed && lastLaunch ? (*lastLaunch - *installed).Days() : 1},
            {"sessionNumber", stats->SessionNumber.Get()},
            {"iapSpent", stats->TotalIAPUsd.Get()},
            {"isCheatUser", stats->IsCheatMode.Get()},
            {"vipLevel", player->UserVIP_Level.Get()}};
}

// The suffix splits the event by the kind of quest: "Quest_Unlock" becomes
// "Quest_Unlock_TimeLimited" or "Quest_Unlock_Story". This goes straight to TenjinService, without
// waiting for the readiness kept here.
void AttributeQuest(const std::string& eventName, const QoxaQuest& quest)
{
    TenjinService::SendEvent(eventName + (quest.IsTimed() ? "_TimeLimited" : "_Story"), quest.QuestId());
}

// A negative amount counts down, as LogSpentAfterIAP does with −1.
void AddTo(const char* key, int amount)
{
    UserConfigService::Instance()->SetInt(key, UserConfigService::Instance()->GetInt(key) + amount);
}

// Drops whatever is not a word character, so "Load Map-1" with "Start" gives
// "Timing_LoadMap1_Start". Names that differ only in such characters share a key.
std::string TimingKey(const std::string& timingName, std::string_view end)
{
    static const Regex notWord("[^\\w]");
    return fmt::format("Timing_{0}_{1}", notWord.Replace(timingName, ""), end);
}

// None when the stored text is not a number, which LogTimingInterval reports as a missing start or
// finish.
std::optional<double> StoredTiming(const std::string& timingName, std::string_view end)
{
    return TryParseDouble(UserConfigService::Instance()->GetString(TimingKey(timingName, end)));
}
}

Ptr<QoxaGoogleAnalyticsService> QoxaGoogleAnalyticsService::Instance()
{
    // Never destroyed, since a worker may outlive `main`.
    static const auto* instance = new Ptr<QoxaGoogleAnalyticsService>(New<QoxaGoogleAnalyticsService>());
    return *instance;
}

void QoxaGoogleAnalyticsService::Init()
{
    // Waiting is set before the check is asked for, so that it cannot overwrite the answer that
    // OnDependenciesChecked records.
    std::lock_guard lock(_mutex);
    _readiness = Readiness::Waiting;
    Analytics::CheckDependencies(Weak(this, &QoxaGoogleAnalyticsService::OnDependenciesChecked));
}

void QoxaGoogleAnalyticsService::OnDependenciesChecked(bool areAvailable)
{
    const char* status = areAvailable ? "Available" : "Unavailable";
    Log::Info("<color=red>firebase status:{0} </color>", status);
    // The new readiness and the emptying of the queue belong under one lock: an action that comes
    // later sees the answer and is not added to a queue that nobody will run.
    std::unique_lock lock(_mutex);
    _readiness = areAvailable ? Readiness::Ready : Readiness::Off;
    const auto waiting = std::exchange(_afterInitActions, {});
    // The lock is given up before the actions run, since one that comes back to WhenReady needs
    // it. An event logged on another thread meanwhile runs at once and may overtake the queued
    // ones.
    lock.unlock();
    if (!areAvailable) {
        Log::Error("Could not resolve all Firebase dependencies: {0}", status);
        return;
    }
    for (const auto& action : waiting)
        Boundary("analytics", action);
}

// While waiting, the action is queued; when ready, it runs on the calling thread before this
// returns; in any other state it is dropped without a word. Actions must therefore own copies of
// what they use, as they may run long after the caller has gone.
void QoxaGoogleAnalyticsService::WhenReady(std::function<void()> action)
{
    std::unique_lock lock(_mutex);
    if (_readiness == Readiness::Waiting) {
        _afterInitActions.push_back(std::move(action));
    } else if (_readiness == Readiness::Ready) {
        // Unlocked first, so that the action may use this service again.
        lock.unlock();
        action();
    }
}

void QoxaGoogleAnalyticsService::InitFirebaseRemoteConfig()
{
    WhenReady([] {
        // The game is looked up when the action runs, so one created after the request is still
        // found; without a game or its service nothing happens.
        const auto game = GameController::Instance();
        if (const auto remoteConfig = game ? game->FirebaseRemoteConfigService : nullptr)
            remoteConfig->Init([](auto) {});
    });
}

void QoxaGoogleAnalyticsService::SetUserID(const std::string& id)
{
    // An empty id is replaced by the advertiser id, read only when the action runs.
    WhenReady([id] {
        Analytics::SetUserId(Analytics::Channel::Analytics,
                             id.empty() ? Vessa::Diagnostics::StatisticsCollector::Instance()->GoogleAdvertiserID()
                                        : id);
    });
}

void QoxaGoogleAnalyticsService::LogEvent(const std::string& eventName)
{
    // Sent on the thread that runs the action, and not passed on to AppsFlyerService.
    WhenReady([eventName] { Send(eventName); });
}

void QoxaGoogleAnalyticsService::LogEvent(const std::string& eventName, const std::string& parameterName,
                                          Value parameterValue)
{
    LogEvent(eventName, {{parameterName, std::move(parameterValue)}});
}

void QoxaGoogleAnalyticsService::LogEvent(const std::string& eventName, Parameters parameters)
{
    // Such an event always waits for the main thread's next turn, so a parameterless one logged after it may reach
    // the outside service first.
    WhenReady([eventName, parameters = std::move(parameters)] {
        MainThread::Post([eventName, parameters] {
            Parameters values;
            OrderedMap<std::string, std::string> texts;
            // Names lose their spaces for both receivers, "VIP Level" becoming "VIP_Level"; if two
            // names become equal, the later value stays. The analytics channel gets the values as
            // they are, while AppsFlyerService gets texts that repeat the name, such as
            // "{VIP_Level: 3}".
            for (const auto& [given, value] : parameters) {
                const std::string name = Strings::Replace(given, " ", "_");
                values[name] = value;
                texts[name] = fmt::format("{{{0}: {1}}}", name, value);
            }
            Send(eventName, std::move(values));
            Vessa::Services::AppsFlyer::AppsFlyerService::LogEvent(eventName, texts);
        });
    });
}

// Sends an event the first time only: the names already logged are kept in the stored list
// "loggedStats". The name is added whether the event is then sent, queued or dropped.
void QoxaGoogleAnalyticsService::LogFirstStats(const std::string& eventName)
{
    StoredStat<std::vector<std::string>> loggedStats("loggedStats");
    std::vector<std::string> logged = loggedStats;
    if (Contains(logged, eventName))
        return;
    logged.push_back(eventName);
    loggedStats = logged;
    LogEvent(eventName);
}

// Lets LogFirstStats send these events once more; names that are not in the list change nothing.
void QoxaGoogleAnalyticsService::ForgetFirstStats(const std::vector<std::string>& eventNames)
{
    StoredStat<std::vector<std::string>> loggedStats("loggedStats");
    std::vector<std::string> logged = loggedStats;
    std::erase_if(logged, [&](const std::string& name) { return Contains(eventNames, name); });
    loggedStats = logged;
}

void QoxaGoogleAnalyticsService::LogTransactionInOutEvent(const std::string& eventName, Parameters parameters)
{
    WhenReady([eventName, parameters = std::move(parameters)] {
        Parameters texts;
        // PlayerState comes second, so its value wins where a given parameter has the same name,
        // such as "userLevel". All values are turned into text.
        for (const Parameters& source : {parameters, PlayerState()})
            for (const auto& [name, value] : source)
                texts[name] = value.ToString();
        Send(eventName, std::move(texts));
    });
}

void QoxaGoogleAnalyticsService::LogTransaction(const std::string& transactionId, const std::string& sku,
                                                const std::string& name, double revenue, const std::string& category)
{
    // Uses Send on the main thread's next turn instead of LogEvent, so AppsFlyerService gets no
    // event from here.
    WhenReady([=] {
        // The store's transaction is not part of the event.
        MainThread::Post(
            [=] { Send("purchase", {{"sku", sku}, {"name", name}, {"revenue", revenue}, {"category", category}}); });
    });
}

void QoxaGoogleAnalyticsService::LogVIPEvent(int level, int vipLevel, int vipPoint)
{
    LogEvent("VIP_Point", {{"VIP Level", vipLevel}, {"VIP Point", vipPoint}, {"Level", level}});
}

void QoxaGoogleAnalyticsService::LogSpecialDealWithLevel(const std::string& eventAction, int dealId, int level)
{
    // The action and the deal make up the event's name: "Buy" and deal 7 give "Buy_SpecialDeal_7".
    LogEvent(fmt::format("{0}_SpecialDeal_{1}", eventAction, dealId), "Level", level);
}

void QoxaGoogleAnalyticsService::LogEventLevel(const std::string& action, const std::string& label, int level)
{
    // Here the level is part of the event's name, as in "Event_12", and the action is the
    // parameter's name with the label as its value.
    LogEvent(fmt::format("Event_{0}", level), action, label);
}

void QoxaGoogleAnalyticsService::OnQuestAdded(const Ptr<QoxaQuest>& quest, int level)
{
    // The quest's title is itself the name of a parameter, with the value 1.
    Parameters parameters{{quest->Title(), 1}};
    parameters["Level"] = level;
    LogEvent("Quest_Unlock", std::move(parameters));
    // Attribution is told at once, even when the event above is still queued or was dropped.
    AttributeQuest("Quest_Unlock", *quest);
}

void QoxaGoogleAnalyticsService::OnQuestCompleted(const Ptr<QoxaQuest>& quest, int level)
{
    Parameters parameters{{quest->Title(), 1}};
    parameters["Level"] = level;
    parameters["quest_id"] = quest->QuestId();
    LogEvent("Quest_Complete", std::move(parameters));
    AttributeQuest("Quest_Complete", *quest);
}

void QoxaGoogleAnalyticsService::LogException(const std::string& exceptionMsg, bool isFatal)
{
    LogEvent("Exception", {{"message", exceptionMsg}, {"isFatal", isFatal ? 1 : 0}});
}

void QoxaGoogleAnalyticsService::LogEconomyEvent(const std::string& eventAction, int level, int amount)
{
    // The action names the parameter that holds the amount: "Shop", level 3 and amount 50 give
    // Shop = 50 and Level = 3. The coin and gem methods below build their events alike.
    LogEvent("Economy", {{eventAction, amount}, {"Level", level}});
}

void QoxaGoogleAnalyticsService::LogEconomyCoinInEvent(const std::string& eventAction, int level, int amount)
{
    LogEvent("Economy_Coin_In", {{eventAction, amount}, {"Level", level}});
}

void QoxaGoogleAnalyticsService::LogEconomyGemInEvent(const std::string& eventAction, int level, int amount)
{
    LogEvent("Economy_Gem_In", {{eventAction, amount}, {"Level", level}});
}

void QoxaGoogleAnalyticsService::LogEconomyCoinOutEvent(const std::string& eventAction, int level, int amount)
{
    // Spending also counts against the number of spendings still to be followed after a purchase;
    // that event, if due, is logged first.
    LogCashSpentAfterIAP(eventAction);
    LogEvent("Economy_Coin_Out", {{eventAction, amount}, {"Level", level}});
}

void QoxaGoogleAnalyticsService::LogEconomyGemOutEvent(const std::string& eventAction, int level, int amount)
{
    LogGemSpentAfterIAP(eventAction);
    LogEvent("Economy_Gem_Out", {{eventAction, amount}, {"Level", level}});
}

void QoxaGoogleAnalyticsService::LogCashSpentAfterIAP(const std::string& action)
{
    LogSpentAfterIAP("CashSpentAfterIAP", UserConfigKey::CashSpentAfterIAPCount, action);
}

void QoxaGoogleAnalyticsService::LogGemSpentAfterIAP(const std::string& action)
{
    LogSpentAfterIAP("GemSpentAfterIAP", UserConfigKey::GemSpentAfterIAPCount, action);
}

void QoxaGoogleAnalyticsService::LogSpentAfterIAP(const char* eventName, const char* counterKey,
                                                  const std::string& action)
{
    // The event carries the count before it is lowered: from 3, three spendings log 3, 2 and 1,
    // and at 0 nothing more is logged.
    if (const int left = UserConfigService::Instance()->GetInt(counterKey); left != 0) {
        LogEvent(eventName, action, left);
        AddTo(counterKey, -1);
    }
}

void QoxaGoogleAnalyticsService::CacheAIBuyRevenue(int amount)
{
    // Adds to a stored sum that grows until LogAIBuyEconomyEvent sets it back to 0.
    AddTo(UserConfigKey::AISalesRevenue, amount);
}

void QoxaGoogleAnalyticsService::CacheAIBuyTipsRevenue(int amount)
{
    AddTo(UserConfigKey::AIBuyTipsRevenue, amount);
}

void QoxaGoogleAnalyticsService::LogAIBuyEconomyEvent()
{
    // Sends nothing; it only clears the sum, so that CacheAIBuyRevenue starts again from 0.
    UserConfigService::Instance()->SetInt(UserConfigKey::AISalesRevenue, 0);
}

void QoxaGoogleAnalyticsService::LogAIBuyTipsEconomyEvent()
{
    UserConfigService::Instance()->SetInt(UserConfigKey::AIBuyTipsRevenue, 0);
}

void QoxaGoogleAnalyticsService::LogScreen(const std::string& tag)
{
    std::lock_guard lock(_mutex);
    // The old screen moves to `_prevScreen` in the same step, so logging one screen twice makes
    // both names equal.
    _prevScreen = std::exchange(_currentScreen, tag);
}

void QoxaGoogleAnalyticsService::LogPrevScreen()
{
    std::lock_guard lock(_mutex);
    // Swaps instead of clearing, so a second call returns to the screen just left: after A and
    // then B, the current one is A, then B again. Without a previous screen the current one stays.
    if (!_prevScreen.empty())
        std::swap(_prevScreen, _currentScreen);
}

std::string QoxaGoogleAnalyticsService::CurrentScreen() const
{
    std::lock_guard lock(_mutex);
    return _currentScreen;
}

void QoxaGoogleAnalyticsService::StartTimingInterval(const std::string& timingName, double gameTime, bool inMemory)
{
    // In memory a Stopwatch does the measuring and `gameTime` is not used; otherwise the game time
    // is stored as text. Finish and log with the same `inMemory` as at the start, since the two
    // kinds are kept apart.
    if (inMemory)
        _timings[timingName].Restart();
    else
        UserConfigService::Instance()->SetString(TimingKey(timingName, "Start"), ToText(gameTime));
}

void QoxaGoogleAnalyticsService::FinishTimingInterval(const std::string& timingName, double gameTime, bool inMemory)
{
    // A stored finish is written even without a start; LogTimingInterval finds that out later. In
    // memory, a missing start is reported here.
    if (!inMemory)
        UserConfigService::Instance()->SetString(TimingKey(timingName, "Finish"), ToText(gameTime));
    else if (_timings.contains(timingName))
        _timings.at(timingName).Stop();
    else
        Log::Warning("WARNING: Timer object not found: {}", timingName);
}

void QoxaGoogleAnalyticsService::LogTimingInterval(const std::string& category, const std::string& timingName,
                                                   const std::string& label, bool inMemory)
{
    // The lock is held only to read the readiness; the timings are read without it.
    std::unique_lock lock(_mutex);
    const bool isReady = _readiness == Readiness::Ready;
    lock.unlock();
    if (!isReady) {
        Log::Warning("WARNING: Analytics not inited");
        return;
    }
    std::optional<double> start;
    std::optional<double> finish;
    if (!inMemory) {
        start = StoredTiming(timingName, "Start");
        finish = StoredTiming(timingName, "Finish");
    } else if (_timings.contains(timingName)) {
        start = 0;
        // Whole seconds, but at least 1, because a duration of 0 is refused below: 400 ms count as
        // 1 and 2,900 ms as 2. A stopwatch still running is read up to now.
        finish = std::max<std::int64_t>(_timings.at(timingName).ElapsedMilliseconds() / 1000, 1);
    }

    const char* prefix = inMemory ? "inMemory " : "";
    // Both ends must be there, and the finish must be later than the start. A finish left over
    // from an earlier interval, say 90 against a new start of 120, is therefore refused as having
    // no duration.
    if (!start || !finish)
        Log::Warning("{0}ERROR cannot log timing: Name[{1}], haveStartTime[{2}], haveEndTime[{3}]", prefix, timingName,
                     Value(start.has_value()), Value(finish.has_value()));
    else if (*finish <= *start)
        Log::Warning("{}ERROR cannot log timing: Name[{}] duration is 0", prefix, timingName);
    else
        Log::Info("{0}LogTiming: Category[{1}], Duration[{2:.2f}], Name[{3}], Label[{4}]", prefix, category,
                  *finish - *start, timingName, label);
}

}
