#pragma once

namespace Korrin::Services {

/// Hears how the launch goes, always on the main thread. Each `process` runs from 0 to 1.
class IQoxaBundleUpdateServiceCallback {
public:
    virtual ~IQoxaBundleUpdateServiceCallback() = default;

    virtual void OnSetupStart() = 0;
    virtual void OnSetupFailure() = 0;
    virtual void OnSetupComplete() = 0;
    virtual void OnSetupUpdateProcess(float process) = 0;
    virtual void OnCheckForUpdateStart() = 0;
    virtual void OnCheckForUpdateFailure() = 0;
    virtual void OnCheckForUpdateComplete() = 0;
    virtual void OnCheckForUpdateProcess(float process) = 0;
    virtual void OnInitialDownloadStart() = 0;
    virtual void OnInitialDownloadFailure() = 0;
    virtual void OnInitialDownloadComplete() = 0;
    virtual void OnInitialDownloadProcess(float process) = 0;
    virtual void OnNotEnoughContentToProceedAndNoInternetConnection() = 0;
    /// It can come again, unless the callback has been removed.
    virtual void OnEnterGame() = 0;
};

}
