#include "bundles/progress/DownloadProgress.h"

#include "bundles/progress/BundleFileDownloadProgress.h"
#include "bundles/update/BundleUpdateService.h"
#include "net/HttpRequest.h"
#include "runtime/Error.h"
#include "runtime/Log.h"
#include "runtime/text/Format.h"

namespace Vessa::WebService {

std::string DescribeError(IStateAndProgress& progress)
{
    return fmt::format("{}:{}:{}:{}", ToText(progress.ErrorType()), progress.GetErrorMessage(), progress.Progress(),
                       ToText(progress.State()));
}

void DownloadProgress::SetState(ProgressState state)
{
    ProgressState last;
    {
        const std::lock_guard lock(_mutex);
        last = _state.exchange(state);
        if (last == state)
            return;
        if (_isNotifying) {
            if (_notifyingThread != std::this_thread::get_id())
                _isChangedElsewhere = true;
            return;
        }
        _isNotifying = true;
        _notifyingThread = std::this_thread::get_id();
    }
    Notify(last);
}

void DownloadProgress::Notify(ProgressState lastState)
{
    _ruledState.reset();
    for (;;) {
        try {
            TriggerOnStateChanged(lastState);
        } catch (...) {
            const std::lock_guard lock(_mutex);
            _isNotifying = false;
            _isChangedElsewhere = false;
            throw;
        }
        // What another thread changed meanwhile is told, unless the handlers were told of that very state.
        const std::lock_guard lock(_mutex);
        if (!std::exchange(_isChangedElsewhere, false) || _state.load() == _toldState) {
            _isNotifying = false;
            return;
        }
        lastState = _toldState;
    }
}

void DownloadProgress::Fail(std::exception_ptr failure)
{
    {
        const std::lock_guard lock(_mutex);
        Exception = std::move(failure);
    }
    SetState(ProgressState::Error);
}

void DownloadProgress::RaiseStart()
{
    if (_hasStarted.exchange(true))
        return;
    StartTrackStateChange();
    OnStart.Raise(*this);
}

void DownloadProgress::TriggerOnStateChanged(ProgressState lastState)
{
    {
        const std::lock_guard lock(_mutex);
        _toldState = _state.load();
    }
    OnStateChanged.Raise(*this, lastState);
    // Leaving an error wipes the counters, once the change has been told; the new state stays, put back silently over
    // whatever the reset set, so that the rules below still see it.
    if (lastState == ProgressState::Error) {
        const ProgressState left = State();
        ResetProgress();
        SetState(left);
    }
    // The rules look at the state as the handlers left it, once for each state within one notification.
    const ProgressState state = State();
    if (std::exchange(_ruledState, state) == state)
        return;
    if (state == ProgressState::Error) {
        const int count = ++_errorCount;
        // Not for single files: there are thousands of them, and the sets that hold them log their own.
        if (typeid(*this) != typeid(BundleFileDownloadProgress))
            Log::Info("Error count:{}:{}:{}", count, ToText(state), TypeName(typeid(*this)));
        OnError.Raise(*this);
    } else if (state == ProgressState::Complete)
        OnComplete.Raise(*this);
    else if (state == ProgressState::Downloading &&
             (lastState == ProgressState::Idle || lastState == ProgressState::Queued))
        RaiseStart();
}

BundleErrorType DownloadProgress::ErrorType() const
{
    if (State() != ProgressState::Error)
        return BundleErrorType::None;
    if (!Net::HttpRequest::IsInternetConnectionAvailable())
        return BundleErrorType::InternetConnection;
    return IsSpaceAvailableEnough() ? BundleErrorType::Unknown : BundleErrorType::NotEnoughDiskSpace;
}

std::string DownloadProgress::GetErrorMessage() const
{
    std::exception_ptr failure;
    {
        const std::lock_guard lock(_mutex);
        failure = Exception;
    }
    // A failure without a cause of its own is told by its kind; one with a cause by its kind, text and inner failures.
    if (!failure)
        return ToText(ErrorType());
    return FullText(failure);
}

bool DownloadProgress::HasFailureCause() const
{
    const std::lock_guard lock(_mutex);
    return static_cast<bool>(Exception);
}

bool DownloadProgress::IsSpaceAvailableEnough() const
{
    return GetDiskSpaceRequired() < BundleUpdateService::DiskSpaceAvailable();
}

std::string DownloadProgress::ToString() const
{
    // The fraction of a set is refreshed as it is read.
    return fmt::format("{} {:.1f}%", ToText(State()), const_cast<DownloadProgress*>(this)->Progress() * 100);
}

}
