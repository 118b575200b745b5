#pragma once

#include "runtime/formats/Json.h"
#include "services/analytics/IStatisticsCollectable.h"

#include <atomic>
#include <memory>
#include <mutex>

class ThreadPool;

namespace Vessa {
class ApplicationDetails;
}

namespace Vessa::Net::Datamodel {
enum class RequestPriority;
}

namespace Vessa::Diagnostics {

/// The client of the statistics server: each record becomes one call, and the calls leave in order. Records are
/// dropped when there is no back end, and while too many wait for one that does not answer.
/// Make it on the main thread; after that any thread may use it.
class StatisticsCollector : public Object, public IEventLoggable, public IStatisticsCollectable {
public:
    static constexpr int MostCallsWaiting = 1000;

    /// Becomes the instance, and clears the session.
    explicit StatisticsCollector(Ptr<ApplicationDetails> applicationDetails);
    ~StatisticsCollector() override;
    static Ptr<StatisticsCollector> Instantiate(Ptr<ApplicationDetails> applicationDetails);
    /// Throws StateError while there is none.
    static Ptr<StatisticsCollector> Instance();

    bool IsThreadable() const override { return true; }
    void LogIAP(const std::string& sku, IapState state, IapType type, const EventParameters& parameters,
                const std::string& receipt) override;
    void LogApplicationLaunched(const EventParameters& parameters, LaunchCallback callback) override;
    void LogSession() override;
    void LogLevelUp(int level, const EventParameters& parameters) override;
    void LogEvent(const std::string& eventName, const EventParameters& parameters) override;
    /// A persistent event is dropped while the network is unreachable.
    void LogEvent(const std::string& eventName, const EventParameters& parameters, bool persistent);

    /// Calls sent and not yet answered; never more than `MostCallsWaiting`.
    int CallsWaiting() const { return _callsWaiting; }

    /// Looks the player's country up, in the background. Main thread only.
    void GetGeoLocation();
    /// Takes the country that an earlier run looked up, when there is one, so that the events of this run carry it
    /// and not "Unknown". Main thread only.
    void RecallCountry();
    std::string CountryCode() const;
    std::string GoogleAdvertiserID() const;

    /// The facts of the device and the game's version, as the launch and "device_info" send them. A fact not known
    /// yet (an empty text, or a number of 0 or less) is asked again at the next read.
    EventParameters DeviceSnapshot() const;
    std::string DeviceUniqueId() const { return DeviceSnapshot().at("device_unique_id").ToString(); }

    /// Both are set by the first launch that the server answers, and empty before.
    static std::string GetStartVersion();
    static std::string GetAppInstallDate();

private:
    bool IsSending() const;
    Json Identity() const;
    Json DefaultConditions(EventParameters parameters) const;
    std::string ParameterText(const EventParameters& parameters) const;
    void Send(std::string action, std::function<Json()> conditions, Net::Datamodel::RequestPriority priority,
              std::function<void(const Json&)> onAnswer = {});
    void OnLaunchAnswered(const Json& answer, const LaunchCallback& callback);
    void ReadCountry(const std::string& body);

    const Ptr<ApplicationDetails> _details;
    /// Under `_mutex`.
    mutable EventParameters _device;
    std::atomic<int> _callsWaiting = 0;
    /// One thread, so that the calls leave in order.
    const std::unique_ptr<ThreadPool> _sender;

    mutable std::mutex _mutex;
    std::string _countryCode = "Unknown";
    std::string _advertiserId;
};

}
