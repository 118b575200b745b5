#pragma once

#include "bundles/progress/BundleUpdateProgress.h"
#include "bundles/progress/DownloadProgress.h"

namespace Vessa::WebService {

/// A stage of the launch, which follows the service's plain reports. It starts when it first leaves Idle, and a
/// stage that leaves Idle for its error or its completion is told that too.
class LaunchProgress : public DownloadProgress {
protected:
    void TriggerOnStateChanged(ProgressState lastState) override;
};

class BundleUpdateServiceSetupProgress : public LaunchProgress {
public:
    /// The bytes that set-up needs free, worked out afresh each time they are asked for; none without it.
    std::function<int64_t()> RequiredSpace;

    void Follow(const BundleUpdateProgress& report);
    /// The service's set-up record that it follows.
    const BundleUpdateProgress& BusSetupProgress() const { return _report; }
    float Progress() override;
    int64_t GetDiskSpaceRequired() const override
    {
        return State() == ProgressState::Complete || !RequiredSpace ? 0 : RequiredSpace();
    }

private:
    BundleUpdateProgress _report;
};

class BundleUpdateServiceCheckForUpdateProgress : public LaunchProgress {
public:
    void Follow(const BundleUpdateProgress& report);
    /// The service's check record that it follows.
    const BundleUpdateProgress& BusCheckForUpdateProgress() const { return _report; }
    float Progress() override;
    int64_t GetDiskSpaceRequired() const override { return State() == ProgressState::Complete ? 0 : 1'000'000; }

private:
    void ResetProgress() override { _progress = 0; }

    BundleUpdateProgress _report;
    float _progress = 0;
};

}
