#pragma once

#include "bundles/progress/IStateAndProgress.h"
#include "runtime/Signal.h"

#include <mutex>
#include <thread>

namespace Vessa::WebService {

/// A state with its events. Any thread may change it; its events run on the thread that made the change.
/// A change made by a handler of this object's own events, on the notifying thread, is stored but not announced; a
/// change that another thread makes meanwhile is announced once the notification has ended.
class DownloadProgress : public Object, public IStateAndProgress {
public:
    std::string Name = "Unknown";
    /// The failure behind the last error.
    std::exception_ptr Exception;

    /// With the previous state.
    Signal<IStateAndProgress&, ProgressState> OnStateChanged;
    /// At most once.
    Signal<IStateAndProgress&> OnStart;
    Signal<IStateAndProgress&> OnError;
    Signal<IStateAndProgress&> OnComplete;

    ProgressState State() const override { return _state.load(); }
    void SetState(ProgressState state);
    void Fail(std::exception_ptr failure);
    int ErrorCount() const { return _errorCount.load(); }

    BundleErrorType ErrorType() const override;
    std::string GetErrorMessage() const override;
    bool IsSpaceAvailableEnough() const override;
    std::string ToString() const override;

    /// Refreshes what is derived from other objects.
    virtual void UpdateProgress() {}
    /// Has UpdateProgress run again and again until the state is Complete.
    virtual void StartTrackStateChange() {}

protected:
    virtual void TriggerOnStateChanged(ProgressState lastState);
    /// Run on leaving Error.
    virtual void ResetProgress() {}
    void RaiseStart();
    /// Whether the last error came with its exception.
    bool HasFailureCause() const;

private:
    void Notify(ProgressState lastState);

    mutable std::mutex _mutex;
    std::atomic<ProgressState> _state = ProgressState::Idle;
    std::atomic<int> _errorCount = 0;
    std::atomic<bool> _hasStarted = false;
    bool _isNotifying = false;
    std::thread::id _notifyingThread;
    /// The state before the first change that another thread made during a notification.
    std::optional<ProgressState> _pendingLastState;
};

}
