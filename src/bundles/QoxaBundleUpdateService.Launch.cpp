// TODO: not built yet
#include "bundles/QoxaBundleUpdateService.h"

#include "net/NetworkThreads.h"

namespace Korrin::Services {

/// Without the updater the content on the device is all there is, so the launch goes straight to the game.
struct QoxaBundleUpdateService::State {
    WeakPtr<IQoxaBundleUpdateServiceCallback> Callback;
};

QoxaBundleUpdateService::QoxaBundleUpdateService() : _state(std::make_unique<State>()) {}

QoxaBundleUpdateService::~QoxaBundleUpdateService() = default;

void QoxaBundleUpdateService::Init() {}

void QoxaBundleUpdateService::SetLogEvent(const Ptr<Vessa::Diagnostics::IEventLoggable>& /*statService*/) {}

void QoxaBundleUpdateService::SetupBundleUpdateService(const Ptr<IQoxaBundleUpdateServiceCallback>& callback)
{
    _state->Callback = callback;
    OnSetupStart();
    Tell(&Callback::OnSetupUpdateProcess, 1);
    OnSetupComplete();
}

void QoxaBundleUpdateService::RemoveCB()
{
    _state->Callback = nullptr;
}

void QoxaBundleUpdateService::TryCheckForUpdate()
{
    OnCheckForUpdateStart();
    Tell(&Callback::OnCheckForUpdateProcess, 1);
    OnCheckForUpdateComplete();
    OnEnterGame();
}

void QoxaBundleUpdateService::CheckForUpdateRetry()
{
    TryCheckForUpdate();
}

void QoxaBundleUpdateService::InitialDownloadRetry()
{
    TryCheckForUpdate();
}

void QoxaBundleUpdateService::NotEnoughContentToProceedAndNoInternetConnection()
{
    TryCheckForUpdate();
}

bool QoxaBundleUpdateService::UseNewBundleUpdateService() const
{
    return true;
}

void QoxaBundleUpdateService::ShutDownThreadPool() {}

void QoxaBundleUpdateService::OnSetupStart()
{
    Tell(&Callback::OnSetupStart);
}

void QoxaBundleUpdateService::OnSetupFailure()
{
    Tell(&Callback::OnSetupFailure);
}

void QoxaBundleUpdateService::OnSetupComplete()
{
    Tell(&Callback::OnSetupComplete);
}

void QoxaBundleUpdateService::OnCheckForUpdateStart()
{
    Tell(&Callback::OnCheckForUpdateStart);
}

void QoxaBundleUpdateService::OnCheckForUpdateFailure()
{
    Tell(&Callback::OnCheckForUpdateFailure);
}

void QoxaBundleUpdateService::OnCheckForUpdateComplete()
{
    Tell(&Callback::OnCheckForUpdateComplete);
}

void QoxaBundleUpdateService::OnInitialDownloadStart()
{
    Tell(&Callback::OnInitialDownloadStart);
}

void QoxaBundleUpdateService::OnInitialDownloadFailure()
{
    Tell(&Callback::OnInitialDownloadFailure);
}

void QoxaBundleUpdateService::OnInitialDownloadComplete()
{
    Tell(&Callback::OnInitialDownloadComplete);
}

void QoxaBundleUpdateService::OnNotEnoughContentToProceedAndNoInternetConnection()
{
    Tell(&Callback::OnNotEnoughContentToProceedAndNoInternetConnection);
}

void QoxaBundleUpdateService::OnEnterGame()
{
    Tell(&Callback::OnEnterGame);
}

void QoxaBundleUpdateService::Tell(void (Callback::*news)())
{
    Vessa::Net::HandToMainThread([callback = _state->Callback, news] {
        if (const auto listener = callback.Lock())
            (listener.get()->*news)();
    });
}

void QoxaBundleUpdateService::Tell(void (Callback::*news)(float), float process)
{
    Vessa::Net::HandToMainThread([callback = _state->Callback, news, process] {
        if (const auto listener = callback.Lock())
            (listener.get()->*news)(process);
    });
}

}
