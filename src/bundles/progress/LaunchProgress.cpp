#include "bundles/progress/LaunchProgress.h"

#include "runtime/Enum.h"

#include <algorithm>

namespace Vessa::WebService {

std::string BundleUpdateProgress::ToString() const
{
    return fmt::format("{} {} {} {}/{} {}/{}", static_cast<int>(State), Message, FileName, CurrentCount, TotalCount,
                       CurrentSize, TotalSize);
}

void LaunchProgress::TriggerOnStateChanged(ProgressState lastState)
{
    if (lastState == ProgressState::Idle && State() != ProgressState::Error)
        RaiseStart();
    DownloadProgress::TriggerOnStateChanged(lastState);
}

namespace {

ProgressState StateOf(BundleUpdateProgressState state)
{
    switch (state) {
    case BundleUpdateProgressState::Idle: return ProgressState::Idle;
    case BundleUpdateProgressState::Error: return ProgressState::Error;
    case BundleUpdateProgressState::Downloading: return ProgressState::Downloading;
    case BundleUpdateProgressState::Extracting: return ProgressState::Extracting;
    case BundleUpdateProgressState::UpdateComplete:
    case BundleUpdateProgressState::CheckComplete:
    case BundleUpdateProgressState::SetupComplete: return ProgressState::Complete;
    default: return ProgressState::Queued;
    }
}

}

void BundleUpdateServiceSetupProgress::Follow(const BundleUpdateProgress& report)
{
    _report = report;
    // Only the hooks finish or fail the stage; the reports only move the bar.
    if (State() == ProgressState::Idle)
        SetState(ProgressState::Queued);
}

float BundleUpdateServiceSetupProgress::Progress()
{
    if (State() == ProgressState::Complete)
        return 1;
    if (_report.State == BundleUpdateProgressState::Extracting && _report.TotalCount > 0) {
        // The share of the bundle under way counts too.
        const float within =
            _report.TotalSize > 0 ? static_cast<float>(_report.CurrentSize) / static_cast<float>(_report.TotalSize) : 0;
        return std::min(1.0f, 0.2f + 0.8f * (static_cast<float>(_report.CurrentCount) + within) /
                                         static_cast<float>(_report.TotalCount));
    }
    return _report.State == BundleUpdateProgressState::Idle ? 0.0f : 0.1f;
}

void BundleUpdateServiceCheckForUpdateProgress::Follow(const BundleUpdateProgress& report)
{
    const ProgressState state = StateOf(report.State);
    if (state != ProgressState::Complete && state != ProgressState::Error)
        _progress = std::min(0.9f, _progress + 0.1f);
    if (State() == ProgressState::Idle)
        SetState(ProgressState::Queued);
}

float BundleUpdateServiceCheckForUpdateProgress::Progress()
{
    return State() == ProgressState::Complete ? 1 : _progress;
}

}
