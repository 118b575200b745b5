#pragma once

#include "engine/scene/Component.h"
#include "foundation/diagnostics/TransactionLog.h"
#include "ui/framework/presenters/BnxBaseVantorViewPresenter.h"

#include <memory>

enum class ApplicationSkin;
struct LogEntry;
class VessaApplicationDetails;
namespace Vessa::Net {
enum class LoadLocation;
}

/// The first object of the game. At its first frame it opens the folders, preferences and logs, runs the set-up and
/// shows the boot screen. Afterwards it turns pause, resume and quit into messages and clean-up.
class AppDelegate : public Component, public Corvane::Bindwell::Vantor::Views::Presenters::IBnxApplicationDelegate {
public:
    using TransactionLog = ::TransactionLog;

    /// The logs of `TransactionLogs`, which the folders below the application write to.
    static TransactionLog& CoinLog;
    static TransactionLog& GemLog;
    static TransactionLog& DebugLog;
    static TransactionLog& TimeLog;
    static TransactionLog& PurchaseLog;
    static TransactionLog& OldPurchaseLog;
    static TransactionLog& VipPointLog;
    static TransactionLog& ProfileLog;
    static TransactionLog& TicketLog;

    AppDelegate();
    ~AppDelegate() override;

    /// Calls back only when the address answers with exactly "1".
    static void CheckConnection(const std::string& url, std::function<void()> callback);
    /// Copies an error or exception of the log into the debug log; from the first frame on, every one comes here.
    static void CopyToDebugLog(const LogEntry& entry);

    ::ApplicationSkin ApplicationSkin{};
    Vessa::Net::LoadLocation LoadLocation{};
    /// One record for each skin, in the skins' order.
    std::vector<Ptr<VessaApplicationDetails>> ApplicationDetailsSettings;
    bool IsPlaying = false;

private:
    struct State;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPause(bool paused) override;
    void OnQuit() override;
    void OnDestroy() override;

    std::unique_ptr<State> _state;
};
