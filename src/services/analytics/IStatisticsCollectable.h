#pragma once

#include "services/analytics/IEventLoggable.h"

namespace Vessa::Diagnostics {

enum class IapState { IapStart, IapSuccess, IapFail };
enum class IapType { IapNormal, IapOfferWall };

/// Takes the records of the statistics, from any thread.
class IStatisticsCollectable {
public:
    /// Runs on the main thread when the back end has answered, so never while offline.
    using LaunchCallback = std::function<void(const std::string& device, bool isNewDevice)>;

    virtual ~IStatisticsCollectable() = default;

    virtual void LogIAP(const std::string& sku, IapState state, IapType type, const EventParameters& parameters,
                        const std::string& receipt) = 0;
    virtual void LogApplicationLaunched(const EventParameters& parameters, LaunchCallback callback) = 0;
    virtual void LogSession() = 0;
    virtual void LogLevelUp(int level, const EventParameters& parameters) = 0;
    virtual void LogEvent(const std::string& eventName, const EventParameters& parameters) = 0;

    /// The parameters are the text of one JSON table; any other text counts as none.
    void LogJsonEvent(const std::string& eventName, std::string_view json);
};

}
