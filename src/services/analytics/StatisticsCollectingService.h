#pragma once

#include "data/Rows.h"
#include "services/analytics/EventLoggingService.h"
#include "services/analytics/IStatisticsCollectable.h"

namespace Vessa::Diagnostics {

/// Passes every record on to its collectables, in order, on the caller's thread. Set the lists before the first.
class StatisticsCollectingService : public Object, public IStatisticsCollectable {
public:
    std::vector<Ptr<IStatisticsCollectable>> StatisticsCollectables;
    Diagnostics::EventLoggingService EventLoggingService;

    void LogIAP(const std::string& sku, IapState state, IapType type, const EventParameters& parameters,
                const std::string& receipt) override;
    void LogApplicationLaunched(const EventParameters& parameters, LaunchCallback callback) override;
    void LogSession() override;
    void LogLevelUp(int level, const EventParameters& parameters) override;
    /// A collectable's error is logged, and ends the passing on.
    void LogEvent(const std::string& eventName, const EventParameters& parameters = {}) override;

    void LogABTestGroup(const std::string& testName, const std::string& groupName);
    void LogNUXEvent(const std::string& eventName, int value);
    void LogNUXStillAlive(int milestone) { LogNUXEvent("still_alive", milestone); }
    void LogRemoveUnlockedDealItem(const Ptr<DB::UserUnlockItem>& item);
    void LogVideoAdBubbleStatus(const std::string& status);
    void LogNotSupportTextureFormat(const std::string& textureFormat);
};

}
