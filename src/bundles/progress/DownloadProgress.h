#pragma once

#include "bundles/progress/IStateAndProgress.h"
#include "runtime/Signal.h"

namespace Vessa::WebService {

/// A state with its events. Progress objects belong to the main thread: workers post their news to it.
/// A change made by a handler of this object's own events is stored, but not announced.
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

    ProgressState State() const override { return _state; }
    void SetState(ProgressState state);
    void Fail(std::exception_ptr failure);
    int ErrorCount() const { return _errorCount; }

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

private:
    ProgressState _state = ProgressState::Idle;
    int _errorCount = 0;
    bool _hasStarted = false;
    bool _isNotifying = false;
};

}
