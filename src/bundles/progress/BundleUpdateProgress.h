#pragma once

#include "runtime/Enum.h"

#include <cstdint>
#include <string>

namespace Vessa::WebService {

enum class BundleUpdateProgressState {
    Idle,
    Checking,
    Verifying,
    Processing,
    Downloading,
    Extracting,
    UpdateComplete,
    CheckComplete,
    SetupComplete,
    Error
};
DESCRIBE_ENUM(BundleUpdateProgressState, Idle, Checking, Verifying, Processing, Downloading, Extracting, UpdateComplete,
              CheckComplete, SetupComplete, Error)

/// A plain report of one step of a bundle update service.
struct BundleUpdateProgress {
    BundleUpdateProgressState State = BundleUpdateProgressState::Idle;
    std::string Message{};
    std::string FileName{};
    int CurrentCount = 0;
    int TotalCount = 0;
    int64_t CurrentSize = 0;
    int64_t TotalSize = 0;
    int FilesToProcess = 0;

    std::string ToString() const;
};

/// The files of a sequential download: how many there are, and how many are done.
struct SimpleBundleProgress {
    int TotalCount = 0;
    int CurrentCount = 0;
};

}

#include "runtime/Signal.h"

namespace Vessa::WebService {

using SimpleProgressDelegate = Signal<SimpleBundleProgress>;

}
