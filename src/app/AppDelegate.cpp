#include "app/AppDelegate.h"

#include "app/Setup.h"
#include "app/boot/BackupFiles.h"
#include "app/boot/StartViewModel.h"
#include "bundles/NewBundleUpdateService.h"
#include "bundles/UserBundleDownloadInfoController.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "controller/GameController.h"
#include "data/DatabaseManager.h"
#include "device/Device.h"
#include "engine/Application.h"
#include "engine/resources/Resources.h"
#include "engine/web/WebRequest.h"
#include "features/settings/AlertView.h"
#include "foundation/io/StoragePath.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/threading/ThreadService.h"
#include "foundation/zip/RareDedoziri.h"
#include "kits/binding/Messenger.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/binding/ViewApplication.h"
#include "net/HttpRequest.h"
#include "net/HttpRequestControl.h"
#include "net/NetworkThreads.h"
#include "net/ServerSettings.h"
#include "net/datamodel/DataModelRequest.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/io/Path.h"
#include "runtime/reflection/Describe.h"
#include "services/analytics/AppsFlyerService.h"
#include "services/analytics/Milestones.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/platform/VessaApplicationDetails.h"
#include "social/QoxaCrossPromoService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/GameMessages.h"

using namespace Vessa::Net;
using Milestones::Breadcrumb;
using Vessa::ApplicationDetails;
using Vessa::IO::Preferences;
using Vessa::IO::StoragePath;

struct AppDelegate::State {
    Ptr<::Setup> Setup;
    std::vector<Subscription> Subscriptions;

    bool IsSetUp() const { return Setup && Setup->State() == SetupState::Initialized; }
    void Start(const AppDelegate& application);
    void Pause() const;
    void Resume() const;
};

namespace {

constexpr auto PackageList = NewBundleUpdateService::PackageFileName;
constexpr auto EntryEnd = "\n======end=====\n\n";

/// Content is unpacked again when the build version changes, so that has to change with it.
std::string ContentVersionSuffix()
{
    if (!Resources::FileExists(PackageList))
        return {};
    const auto list = Json::TryParse(AsText(Resources::ReadFile(PackageList)));
    return list ? "-" + (*list)["version_hash"].ToString() : "";
}

std::array<TransactionLog*, 8> WrittenLogs()
{
    return {&AppDelegate::CoinLog,     &AppDelegate::GemLog,    &AppDelegate::TimeLog,  &AppDelegate::PurchaseLog,
            &AppDelegate::VipPointLog, &AppDelegate::TicketLog, &AppDelegate::DebugLog, &AppDelegate::ProfileLog};
}

void OpenLogs()
{
    const Ptr<StoragePath> paths = StoragePath::Instance();
    // The clock's log is part of the save, which a backup carries and a restore puts back: it stays beside the save.
    // The others are the player's history for support, and go to the logs' folder.
    const auto folderOf = [&](const TransactionLog* log) {
        if (log == &AppDelegate::TimeLog)
            return paths->SecureDocumentPath();
        paths->LogFile(log->LogFileName() + ".dk");
        return paths->LogPath();
    };
    try {
        AppDelegate::OldPurchaseLog.SetFolder(folderOf(&AppDelegate::OldPurchaseLog));
    } catch (const FileError& error) {
        Log::Warning("The older purchase log is not read: {}", error.what());
    }
    // A log that cannot be written stays closed; the game goes on without it.
    for (TransactionLog* log : WrittenLogs()) {
        try {
            log->Init(folderOf(log));
        } catch (const FileError& error) {
            Log::Warning("A log is not kept: {}", error.what());
        }
    }
    AppDelegate::DebugLog.LogToTransactionFile(fmt::format("\nStart Game,\n{}", EntryEnd));
}

/// The probe of the connection: answers whether the address said exactly "1". Offline nothing is sent and nothing
/// answers.
void Probe(const std::string& url, std::function<void(bool passed)> answered)
{
    if (Device::Reachability() == NetworkReachability::NotReachable)
        return;
    const auto probe = WebRequest::Get(url);
    // The answer is one character.
    probe->MaxBodySize = 1024;
    probe->Completed.Add([answered = std::move(answered)](WebRequest& request) {
        answered(request.Succeeded() && request.Text() == "1");
    });
    probe->Send();
}

void ProbeConnection(const std::function<void()>& then)
{
    AppDelegate::CheckConnection(ServerSettings::Current().ConnectionProbeUrl, [then] {
        NetworkStatus::NetworkReachability = AdapterConnectivity::ReachableViaLocalAreaNetwork;
        if (then)
            then();
    });
}

/// How often the servers are looked for while the last look found none.
constexpr float ProbeAgainSeconds = 10;

/// A game whose servers did not answer at the start, when it came back to the front, or when a request could not
/// connect to them, looks for them again until
/// they answer, one probe at a time; once they do, what waits for the connection hears of it, as after a resume. A
/// server that was down for a moment would otherwise leave every screen that needs it saying to check the network
/// for the rest of the session, though the network and the server were both back.
void ProbeWhileUnreachable()
{
    static bool probing = false;
    if (probing || NetworkStatus::NetworkReachability != AdapterConnectivity::NotReachable ||
        Device::Reachability() == NetworkReachability::NotReachable)
        return;
    probing = true;
    Probe(ServerSettings::Current().ConnectionProbeUrl, [](bool passed) {
        probing = false;
        // The probe's own answer may have told the return already.
        if (passed && HttpRequest::MarkServersFound())
            HttpRequest::ExecuteOnInternetConnectionAvailable();
    });
}

void ReopenPlayerData()
{
    const auto game = GameController::Instance();
    const auto database = ServiceContainer::TryResolve<DatabaseManager>();
    if (!game || !game->UserDataService || !game->UserDataService->IsInited || !database)
        return Breadcrumb("OnResume:NotInitedYet");
    if (!database->IsConnected()) {
        Breadcrumb("OnResume:ConnectingDatabase");
        database->Connect();
        Breadcrumb("OnResume:ConnectedDatabase");
    }
    Breadcrumb("OnResume:EnableGameTick");
    game->EnableGameTick(true);
}

/// The quit's clean-up of a game that finished its set-up; the player's save is closed too.
void CloseStores()
{
    if (const auto preferences = Preferences::Instance()) {
        preferences->Save();
        preferences->Close();
    }
    UserBundleDownloadInfoController::Instance()->CloseConnection();
    if (const auto database = ServiceContainer::TryResolve<DatabaseManager>(); database && database->IsConnected())
        database->Disconnect();
    Korrin::Services::QoxaCrossPromoService::DetachOrblyDB();
    Datamodel::DataModelRequest::ResetCache();
    HttpRequestControl::Reset();
    HttpRequest::Reset();
    Vessa::WebService::ParallelBundleUpdateService::Reset();
    Log::Info("<color=red>Clearing All singleton</color>");
}

/// The attribution service, without which the game goes on.
void RegisterAppsFlyer(const VessaApplicationDetails& details)
{
    try {
        const auto& info = details.Plugins().AppsFlyerInfo;
        Vessa::Services::AppsFlyer::AppsFlyerService::Init(info.DevKey, info.AppId);
        Log::Info("<color=red>RegisterAppsFlyer</color>");
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
}

}

void AppDelegate::State::Start(const AppDelegate& application)
{
    Vessa::Threading::ThreadService::SetMainThread();
    Subscriptions.push_back(StartViewModel::WatchStart());
    ProbeConnection(nullptr);
    Vessa::IO::Compression::RareDedoziri::RareDedoziriWrapper::InitLibrary();
    ApplicationDetails::CurrentSkin = application.ApplicationSkin;
    const auto details = VessaApplicationDetails::CurrentDetails();
    const auto storage = StoragePath::Instantiate(details);
    // A restore that a kill stopped halfway is finished before the preferences or the save are opened, and a log of
    // another save's beside the save is kept aside before anything reads the save through it.
    BackupFiles::FinishInterruptedRestore();
    DatabaseManager::KeepAsideForeignLog(DatabaseManager::UserDbPath());
    DatabaseManager::TieLogToSave(DatabaseManager::UserDbPath());
    Preferences::Instantiate(storage, details);
    OpenLogs();
    Subscriptions.push_back(Log::Written().Subscribe(&AppDelegate::CopyToDebugLog));

    HttpRequest::CurrentLoadLocation = application.LoadLocation;
    Setup = New<::Setup>(Handle<const ::Setup::ApplicationDelegateType>(&application));
    // After every component's own quit step, which may still have something to save. A set-up that did not finish
    // opened nothing that needs it.
    Subscriptions.push_back(Application::Quitting.Subscribe([this] {
        if (IsSetUp())
            CloseStores();
    }));
    Setup->Initialize();
    RegisterAppsFlyer(*details);
    Subscriptions.push_back(
        Messenger::Subscribe<RestartGameMessage>([](const auto&) { Application::Quit(); }, Delivery::MainThread));

    Milestones::Stage("Startup", "CloudBackup_Start");
    Milestones::Stage("Startup", "UI_Start");
    ServiceContainer::Resolve<ViewApplication>()->Start();
    Korrin::Services::StatisticsService::Instance()->LogApplicationLaunched();
}

void AppDelegate::State::Pause() const
{
    if (!IsSetUp())
        return;
    Log::Info("App on Pause <- AppDelegate");
    Breadcrumb("OnPause");
    Messenger::Publish(PauseGameMessage{});
}

void AppDelegate::State::Resume() const
{
    Breadcrumb("OnResume");
    ReopenPlayerData();
    if (!IsSetUp())
        return;
    Breadcrumb("OnResumeDone");
    Messenger::Publish(ResumeGameMessage{});
}

void AppDelegate::CopyToDebugLog(const LogEntry& entry)
{
    // A failed write is logged in turn, but the log tells no listener of what it hears while one is running: on a
    // full disk the failure is not copied again.
    if (entry.Kind != LogKind::Error && entry.Kind != LogKind::Exception)
        return;
    AppDelegate::DebugLog.LogToTransactionFile(fmt::format("\n\n{:=<50}\n{},{}\n{}{}", "",
                                                           entry.Kind == LogKind::Error ? "Error" : "Exception",
                                                           entry.Text, entry.Trace, EntryEnd));
}

AppDelegate::AppDelegate() : _state(std::make_unique<State>()) {}

AppDelegate::~AppDelegate() = default;

void AppDelegate::CheckConnection(const std::string& url, std::function<void()> callback)
{
    Probe(url, [callback = std::move(callback)](bool passed) {
        if (passed)
            callback();
    });
}

void AppDelegate::OnCreate()
{
    const std::string contentVersion = ContentVersionSuffix();
    for (const auto skin : EnumMembers<::ApplicationSkin>()) {
        if (ApplicationDetails::Has(skin))
            continue;
        const auto details = ApplicationDetailsSettings.at(static_cast<size_t>(skin));
        details->BuildVersion += contentVersion;
        ApplicationDetails::Add(skin, details);
    }
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->Init();
}

void AppDelegate::OnFirstFrame()
{
    try {
        _state->Start(*this);
        CallRepeating(ProbeAgainSeconds, ProbeAgainSeconds, ProbeWhileUnreachable);
    } catch (const std::exception& error) {
        Log::Exception(Error("Startup Error"));
        Log::Exception(error);
        HandToMainThread([alert = AlertFactory::CreateStartFailedAlert("1001", error)] {
            StartViewModel::TellOfStartFailure(alert);
        });
    }
}

void AppDelegate::OnPause(bool paused)
{
    Breadcrumb(paused ? "AppOnPause:True" : "AppOnPause:False");
    IsPlaying = !paused;
    if (paused) {
        NetworkStatus::NetworkReachability = static_cast<AdapterConnectivity>(Device::Reachability());
        _state->Pause();
    } else {
        ProbeConnection(HttpRequest::ExecuteOnInternetConnectionAvailable);
        _state->Resume();
    }
}

void AppDelegate::OnQuit()
{
    _state->Pause();
}

void AppDelegate::OnDestroy()
{
    _state->Subscriptions.clear();
    for (TransactionLog* log : WrittenLogs())
        log->Close();
}

DESCRIBE(AppDelegate)
{
    Base<Component>();
    FIELDS(ApplicationSkin, LoadLocation, ApplicationDetailsSettings);
}
