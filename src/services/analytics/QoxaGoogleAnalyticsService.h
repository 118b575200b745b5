#pragma once

#include "runtime/OrderedMap.h"
#include "runtime/Value.h"
#include "runtime/time/Stopwatch.h"

#include <mutex>

namespace Korrin::Services {

class QoxaQuest;

/// The game's channel to the outside analytics. Between `Init` and the answer of the outside platform, events wait, in
/// order; before `Init` they are dropped. `LogEvent` and `LogScreen` may be called from any thread, the rest on the
/// main one.
class QoxaGoogleAnalyticsService : public Object {
public:
    /// Texts, integers and doubles. Blanks in the names are sent as "_".
    using Parameters = OrderedMap<std::string, Value>;

    /// Never empty.
    static Ptr<QoxaGoogleAnalyticsService> Instance();

    /// Call before the game controller is created.
    void Init();
    void InitFirebaseRemoteConfig();
    /// Without an id, the advertising id is taken.
    void SetUserID(const std::string& id = {});

    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const std::string& parameterName, Value parameterValue);
    void LogEvent(const std::string& eventName, Parameters parameters);

    /// Once in the life of the installation.
    void LogFirstStats(const std::string& eventName);
    /// Takes names off the list of events logged once, so that the next `LogFirstStats` of each logs it again.
    static void ForgetFirstStats(const std::vector<std::string>& eventNames);

    /// A flow of currency, to which the player's state is added.
    void LogTransactionInOutEvent(const std::string& eventName, Parameters parameters);
    /// A purchase in the store; the revenue is in dollars.
    void LogTransaction(const std::string& transactionId, const std::string& sku, const std::string& name,
                        double revenue, const std::string& category);

    void LogVIPEvent(int level, int vipLevel, int vipPoint);
    void LogSpecialDealWithLevel(const std::string& eventAction, int dealId, int level);
    void LogEventLevel(const std::string& action, const std::string& label, int level);
    void OnQuestAdded(const Ptr<QoxaQuest>& quest, int level);
    void OnQuestCompleted(const Ptr<QoxaQuest>& quest, int level);
    void LogException(const std::string& exceptionMsg, bool isFatal);

    void LogEconomyEvent(const std::string& eventAction, int level, int amount);
    void LogEconomyCoinInEvent(const std::string& eventAction, int level, int amount);
    void LogEconomyGemInEvent(const std::string& eventAction, int level, int amount);
    void LogEconomyCoinOutEvent(const std::string& eventAction, int level, int amount);
    void LogEconomyGemOutEvent(const std::string& eventAction, int level, int amount);
    /// The first few spendings after a purchase.
    void LogCashSpentAfterIAP(const std::string& action);
    void LogGemSpentAfterIAP(const std::string& action);

    /// What shoppers have paid since the sums were last reset by the two `Log` calls.
    void CacheAIBuyRevenue(int amount);
    void CacheAIBuyTipsRevenue(int amount);
    void LogAIBuyEconomyEvent();
    void LogAIBuyTipsEconomyEvent();

    // Accepted and dropped: the outside analytics has no use for these.
    void LogProgressionEvent(const std::string& /*eventAction*/, int /*level*/, const Value& /*value*/) {}
    void LogGameActionEvent(const std::string& /*eventAction*/, int /*level*/) {}
    void LogGameActionEvent(const std::string& /*eventAction*/, const std::string& /*userId*/) {}
    void LogSocialWithErrorCode(const std::string& /*eventAction*/, const std::string& /*errorCode*/) {}
    void LogSocialWithLevelEvent(const std::string& /*eventAction*/, int /*level*/) {}
    void LogRealtimeWithEvent(const std::string& /*eventAction*/, const std::string& /*label*/) {}
    void LogChallengeErrorEvent(const std::string& /*eventAction*/, const std::string& /*errorCode*/) {}
    void LogChallengeEvent(const std::string& /*eventAction*/, const std::string& /*name*/) {}
    void LogBundleDownloadWithUserLevel(int /*bundleLevel*/, int /*userLevel*/) {}
    void LogRetentionModel(const std::string& /*action*/) {}

    /// Only remembered.
    void LogScreen(const std::string& tag);
    void LogPrevScreen();
    std::string CurrentScreen() const;

    /// Timings reach the log only. One that is not in memory is kept across runs, in game time.
    void StartTimingInterval(const std::string& timingName, double gameTime, bool inMemory);
    void FinishTimingInterval(const std::string& timingName, double gameTime, bool inMemory);
    void LogTimingInterval(const std::string& category, const std::string& timingName, const std::string& label,
                           bool inMemory);
    void StartLoadTimer() { StartTimingInterval("Main_UI", 0, true); }
    void StopLoadTimer() { FinishTimingInterval("Main_UI", 0, true); }
    void LogLoadTiming(bool isFirstLaunch)
    {
        LogTimingInterval("Loading", "Main_UI", isFirstLaunch ? "First Load" : "Return Load", true);
    }

private:
    enum class Readiness { Off, Waiting, Ready };

    void OnDependenciesChecked(bool areAvailable);
    void WhenReady(std::function<void()> action);
    void LogSpentAfterIAP(const char* eventName, const char* counterKey, const std::string& action);

    mutable std::mutex _mutex;
    Readiness _readiness = Readiness::Off;
    std::vector<std::function<void()>> _afterInitActions;
    std::string _prevScreen;
    std::string _currentScreen;

    OrderedMap<std::string, Stopwatch> _timings;
};

}
