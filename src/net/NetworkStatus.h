#pragma once

#include "runtime/Enum.h"

#include <atomic>

namespace Vessa::Net {

enum class AdapterConnectivity { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
DESCRIBE_ENUM(AdapterConnectivity, NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork)

/// What the application's reachability checks last found. Any thread may read it.
struct NetworkStatus {
    static inline std::atomic<AdapterConnectivity> NetworkReachability = AdapterConnectivity::NotReachable;

    /// A developer's switch that makes the game behave as if it were offline.
    static inline std::atomic<bool> SimulateNoConnection = false;

    static bool HaveNetwork()
    {
        return !SimulateNoConnection && NetworkReachability != AdapterConnectivity::NotReachable;
    }
};

}
