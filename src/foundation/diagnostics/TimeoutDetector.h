#pragma once

#include "runtime/OrderedMap.h"
#include "runtime/Ptr.h"
#include "runtime/Value.h"
#include "runtime/threading/Timer.h"

#include <atomic>

namespace Vessa::Diagnostics {

/// A watchdog that writes to the log, from a pool thread, when the work it watches takes too long.
/// It only ever fires when `forceEnable` is set.
class TimeoutDetector : public Object {
public:
    struct Settings {
        std::string Eventname;
        std::string Context{};
        std::chrono::milliseconds Timeout{2500};
        bool Repeat = false;
        /// Runs after each report.
        std::function<void()> Handler = nullptr;
        bool ForceEnable = false;
    };

    explicit TimeoutDetector(Settings settings);
    static Ptr<TimeoutDetector> Start(Settings settings) { return New<TimeoutDetector>(std::move(settings)); }

    /// How often it has fired since it was made or reset.
    int Counter() const { return _counter; }
    void Reset();
    void Stop() { _timer.Stop(); }
    void Dispose();

    static void SendEvent(const std::string& eventName, const OrderedMap<std::string, Value>& eventParms);

private:
    void OnConstructed() override { Reset(); }
    void Report();

    const Settings _settings;
    Timer _timer;
    std::atomic<int> _counter = 0;
    std::atomic<bool> _disposed = false;
};

}
