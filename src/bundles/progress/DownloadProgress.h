#pragma once

#include "bundles/progress/IStateAndProgress.h"
#include "runtime/Signal.h"

#include <mutex>
#include <optional>
#include <thread>

namespace Vessa::WebService {

/// A state with its events. Any thread may change it; its events run on the thread that made the change.
/// A change made by a handler of this object's own events, on the notifying thread, is stored but not announced; a
/// change that another thread makes meanwhile is announced once the notification has ended (docs/bundles.md says why).
/// It starts, at most once, when it begins downloading from Idle or Queued.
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
    /// Run on leaving Error, after the change has been told.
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
    /// Another thread changed the state during a notification.
    bool _isChangedElsewhere = false;
    /// The state that the handlers were last told of.
    ProgressState _toldState = ProgressState::Idle;
    /// The state that the rules of the running notification last looked at; only the notifying thread uses it.
    std::optional<ProgressState> _ruledState;
};

}
