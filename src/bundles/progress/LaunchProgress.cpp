#include "bundles/progress/LaunchProgress.h"

#include "runtime/Enum.h"
#include "runtime/text/Format.h"

#include <algorithm>
#include <optional>

namespace Vessa::WebService {

std::string BundleUpdateProgress::ToString() const
{
    return fmt::format(
        "FileName: {}\nStatus: {}\nTotalSize: {}\nCurrentSize: {}\nTotalCount: {}\nCurrentCount: {}\nMessage: {}",
        FileName, ToText(State), TotalSize, CurrentSize, TotalCount, CurrentCount, Message);
}

void LaunchProgress::TriggerOnStateChanged(ProgressState lastState)
{
    if (lastState == ProgressState::Idle)
        RaiseStart();
    DownloadProgress::TriggerOnStateChanged(lastState);
}

namespace {

/// What a plain report of the set-up means for its stage; none keeps the stage as the hooks left it.
std::optional<ProgressState> SetupStateOf(BundleUpdateProgressState state)
{
    switch (state) {
    case BundleUpdateProgressState::Processing: return ProgressState::Downloading;
    case BundleUpdateProgressState::Extracting: return ProgressState::Extracting;
    case BundleUpdateProgressState::SetupComplete: return ProgressState::Complete;
    case BundleUpdateProgressState::Error: return ProgressState::Error;
    default: return std::nullopt;
    }
}

/// What a plain report of the check means for its stage: asking, verifying and processing the reply all show as a
/// download, and what belongs to other stages as idle.
ProgressState CheckStateOf(BundleUpdateProgressState state)
{
    switch (state) {
    case BundleUpdateProgressState::Checking:
    case BundleUpdateProgressState::Verifying:
    case BundleUpdateProgressState::Processing: return ProgressState::Downloading;
    case BundleUpdateProgressState::Extracting: return ProgressState::Extracting;
    case BundleUpdateProgressState::CheckComplete: return ProgressState::Complete;
    case BundleUpdateProgressState::Error: return ProgressState::Error;
    default: return ProgressState::Idle;
    }
}

}

void BundleUpdateServiceSetupProgress::Follow(const BundleUpdateProgress& report)
{
    _report = report;
    if (State() == ProgressState::Idle)
        SetState(ProgressState::Queued);
    if (const auto state = SetupStateOf(report.State))
        SetState(*state);
}

float BundleUpdateServiceSetupProgress::Progress()
{
    if (State() == ProgressState::Complete)
        return 1;
    if (_report.TotalCount <= 0)
        return 0;
    const float done = static_cast<float>(_report.CurrentCount) / static_cast<float>(_report.TotalCount);
    switch (State()) {
    case ProgressState::Downloading: return std::min(1.0f, done * 0.2f);
    case ProgressState::Extracting: return std::min(1.0f, done * 0.8f + 0.2f);
    default: return 0;
    }
}

void BundleUpdateServiceCheckForUpdateProgress::Follow(const BundleUpdateProgress& report)
{
    _report = report;
    // The service reports its downloads on the same record; once the check is done only a new check, which its
    // start hook queues, moves the stage again.
    if (State() != ProgressState::Complete)
        SetState(CheckStateOf(report.State));
}

float BundleUpdateServiceCheckForUpdateProgress::Progress()
{
    switch (State()) {
    case ProgressState::Downloading: return _progress = 0.1f;
    case ProgressState::Extracting: return _progress = 0.5f;
    case ProgressState::Complete: return _progress = 1;
    default: return _progress;
    }
}

}
