/*
 * Brings up the game's services in two phases around the view framework's own start.
 * InitializeFirstChance makes the statistics collector and registers it; InitializeLastChance
 * resolves it again, asks for the server's time, registers the remaining services and takes over
 * old preferences. The services meet in ServiceContainer, so one has to be registered before
 * another part resolves it: RegisterSocialMediaService, for one, needs the chat and club services
 * that the second phase adds. Answers from the network arrive later through callbacks, and what
 * they change here is handed to the main thread.
 */
#include "app/Setup.h"

#include "app/boot/StartViewModel.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "controller/GameController.h"
#include "data/DatabaseManager.h"
#include "data/user/UserConfig.h"
#include "device/Device.h"
#include "engine/Application.h"
#include "features/clubs/ChatService.h"
#include "features/clubs/ClubService.h"
#include "features/contests/ContestService.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/diagnostics/BnxDebugTrace.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/preferences/PreferencesDB.h"
#include "foundation/preferences/PreferencesFile.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "foundation/sqlite/TableQuery.h"
#include "foundation/time/GameTime.h"
#include "foundation/zip/RareDedoziri.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/binding/TargetBindingRegistry.h"
#include "kits/binding/ViewApplication.h"
#include "kits/widgets/Picture.h"
#include "menu/MainMenuViewModel.h"
#include "net/HttpRequest.h"
#include "net/NetworkThreads.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/text/Format.h"
#include "runtime/text/Strings.h"
#include "services/analytics/Milestones.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsCollector.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/VessaCrashReporter.h"
#include "services/platform/FacebookService.h"
#include "services/platform/GooglePlayGameServices.h"
#include "services/platform/LocalAccountSignIn.h"
#include "services/platform/PolljoyService.h"
#include "services/platform/SaveToGalleryService.h"
#include "services/platform/SystemInfo.h"
#include "services/platform/VessaApplicationDetails.h"
#include "social/DynamoDBService.h"
#include "social/QoxaCrossPromoService.h"
#include "social/StandardCloudBackupManager.h"
#include "ui/framework/bindings/PictureTargetBindings.h"
#include "ui/framework/light/QOXAUIController.h"
#include "ui/framework/light/UIViewController.h"
#include "ui/framework/presenters/BaseViewPresenter.h"
#include "ui/framework/viewmodels/LoadingStatus.h"
#include "ui/mainmenu/StateService.h"
#include "world/furniture/MaterialChanger.h"

using namespace Korrin::Services;
using namespace Vessa::Services;
using Vessa::Diagnostics::StatisticsCollector;
using Vessa::IO::Preferences;

namespace {

// The preference key that marks the transfer as done. It is stored on players' devices, so with
// another key they would all go through the transfer again.
constexpr auto TransferMark = "Fix";

// The application's only task here is to name the view model that the framework starts with.
class App : public ViewApplication {
public:
    App() { RegisterAppStart<StartViewModel>(); }
};

// Creates a service and files it under the very type it was created as. A service to be found by
// its interface, or made by a factory of its own, has to be registered by hand instead.
template <class Service> Ptr<Service> Register()
{
    const auto service = New<Service>();
    ServiceContainer::Register<Service>(service);
    return service;
}

// Returns at once; both clocks are set when the answer comes. After a failure they keep what they
// had, and nothing here asks again.
void AskServerTime()
{
    DynamoDBService::GetServerTime([](LoadingStatus status, DateTime time) {
        if (status != LoadingStatus::SUCCESS)
            return;
        // The answer may come on a worker, and the main thread reads both every frame.
        Vessa::Net::HandToMainThread([time] {
            ContestService::SocialServerTime = time;
            Vessa::GameTime::SetStartGameServerTime(time);
        });
    });
}

// Sets up the polls and tells the service when the screen is free for one.
void RegisterPolljoyService()
{
    // Without an app id the service is not registered at all, so code that looks it up must cope
    // with finding none.
    if (VessaApplicationDetails::CurrentDetails()->Plugins().PolljoyInfo.AppId.empty())
        return;
    const auto polls = Register<Polljoy::IPolljoyService>();
    polls->StartSession();
    polls->AutoShowPoll = true;
    // No popup, no purchase's panel or store, no dialogue and no queued popup being shown; nor a light screen, which
    // is drawn over the poll and holds the other screens' input while open; nor a screen of the menu's tabs, such as
    // the order screen, where the player is in the middle of something: the poll waits for the boutique.
    polls->ScreenIsFree = [] {
        if (!QOXAUIController::Instance().PopupViewList.empty() ||
            newframework::UIViewController::Instance()->TopView())
            return false;
        // Without a controller there is no dialogue or menu state to ask about, so the tests above
        // decide alone.
        const auto game = GameController::Instance();
        if (!game)
            return true;
        if (!game->CanBackButtonClick() || game->IsVipLevelupShowing || game->IsDialogPlaying)
            return false;
        // No menu counts as free; with one, only the Normal state does.
        return !game->MainMenuViewModel ||
               game->MainMenuViewModel->CurrentState() == Korrin::Services::MainState::Normal;
    };
}

/// At once rather than over some frames, so that a fast boot cannot overtake them.
void RegisterAccountServices()
{
    // Written out because Register would file the service under its concrete class, while it is to
    // be found by its interface.
    ServiceContainer::Register<GooglePlayGameServices::IGooglePlayGameServices>(
        New<GooglePlayGameServices::GooglePlayGameServices>());
    // With a server to ask, its own accounts stand in for the social login.
    if (!Application::Settings().BackendUrl.empty())
        LocalAccountSignIn::Install();
    // The local sign-in, where there is one, is already installed when Init runs. The club and
    // chat services follow here because RegisterSocialMediaService resolves both.
    Register<FacebookService>()->Init();
    Register<ClubService>();
    Register<ChatService>();
}

// Recalls the stored country or, with a network, looks it up. The try spans the whole body, so a
// failure to read the preferences is caught as well.
void FindCountry(StatisticsCollector& collector)
try {
    constexpr auto Unknown = UserConfigKey::ClientDefaultCountryCode;
    // The unknown code serves as both the default and the value compared with, so a missing
    // preference and one stored as unknown both lead to a lookup.
    if (Preferences::Instance()->GetString(UserConfigKey::CountryCode, Unknown) != Unknown) {
        collector.RecallCountry();
        return;
    }
    // The connection probe has not answered yet, so the device's word has to do.
    const bool haveNetwork = Device::Reachability() != NetworkReachability::NotReachable;
    if (haveNetwork)
        collector.GetGeoLocation();
    Milestones::Breadcrumb("client country code is unknown and NetWork state is : " + ToText(haveNetwork));
} catch (const std::exception& error) {
    // Of no consequence to the start: the next one asks again.
    Log::Warning("The country is not looked up: {}", error.what());
}

// Copies the old preferences file first and the save's table second, so a key found in both ends
// with the save's value: with 0 in the file and 1 in the table, 1 remains. Runs inside the
// caller's transaction and lets exceptions out, so that a half-finished copy is not kept.
void CopyOldPreferences(Preferences& preferences)
{
    Vessa::IO::PreferencesFile file;
    file.OpenOrCreate();
    for (const auto& [key, value] : file.Entries())
        preferences.SetString(key, value.ToString());

    // No save is no failure: what the file held stays copied, and the caller still sets its mark.
    if (!File::Exists(DatabaseManager::UserDbPath()))
        return Log::Info("no pref db?");
    const auto save = New<SQLite::SQLiteConnection>(DatabaseManager::UserDbPath());
    // Adds the table where a save lacks it, so that the query below finds no rows instead of
    // failing.
    save->CreateTable<DB::UserConfig>();
    const auto rows = save->Table<DB::UserConfig>().ToList();
    Log::Info("Seems like we have:{}", rows.size());
    for (const auto& row : rows)
        preferences.SetString(row->Key, row->Value.Get());
}

// Sends the chat's connection events to analytics. The handlers copy the report function, which
// captures nothing, so they stay valid after this call returns.
void ReportChatEvents(ChatService& chat)
{
    const auto report = [](const char* event, const std::string& label) {
        QoxaGoogleAnalyticsService::Instance()->LogRealtimeWithEvent(event, label);
    };
    chat.OnConnectedRealtime = [=] { report("Social_Connect_RealtimeFramework", ""); };
    chat.OnDisconnectedRealtime = [=] { report("Social_Disconnect_RealtimeFramework", ""); };
    // Messages that mention SSL share one label, so their varying texts count as one event: "SSL
    // handshake failed" is sent as "SSL issue", while "timeout" is sent unchanged.
    chat.OnExceptionedRealtime = [=](const std::string& message) {
        report("Social_Exception_RealtimeFramework", Strings::Contains(message, "SSL") ? "SSL issue" : message);
    };
}

}

void Setup::TransferPlayerPreferences(bool force)
{
    const auto preferences = Preferences::Instance();
    // Restoring a backup passes force, since the restored preferences may already carry the mark
    // although the restored save's own have yet to be copied.
    if (!force && preferences->HasKey(TransferMark))
        return;
    Log::Info("<color=red>We should Transfer from the old preferences!!!</color>");
    try {
        // The mark is written in the same transaction as the copies. If a copy throws, the mark is
        // not kept either, and the next start tries again.
        preferences->GetImpl()->RunInTransaction([&] {
            CopyOldPreferences(*preferences);
            preferences->SetString(TransferMark, "1");
        });
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void Setup::RegisterSocialMediaService(std::function<void(LoadingStatus)> callBack)
{
    if (!GameController::Instance()->IsSocialFeatureEnabled) {
        // Whoever waits for the answer hears that there is none to be had.
        if (callBack)
            callBack(LoadingStatus::FAIL);
        return;
    }
    // Resolved before the hand-over and captured, so the chat service stays alive until the main
    // thread gets to it.
    const auto chat = ServiceContainer::Resolve<ChatService>();
    ReportChatEvents(*chat);
    Vessa::Net::HandToMainThread([chat, callBack] {
        static bool isFirst = true;
        // The first run connects only if a club id is stored; later runs connect regardless. With
        // no id, the first call skips Connect as exchange returns true, and the second connects as
        // it returns false. The flag needs no lock because it is touched only on the main thread.
        if (!std::exchange(isFirst, false) || !ServiceContainer::Resolve<ClubService>()->PerferenceClubID().empty())
            chat->Connect(Vessa::SystemInfo::DeviceUniqueIdentifier());
        const auto answered = [callBack](LoadingStatus status, const Ptr<UserProfile>&) {
            if (callBack)
                callBack(status);
        };
        // Unlike the chat, this service may be missing; the profile is then asked for with an
        // empty id.
        const auto facebook = ServiceContainer::TryResolve<FacebookService>();
        DynamoDBService::GetUserProfile(answered, facebook ? facebook->FacebookId() : std::string(), true, false);
    });
}

Ptr<IBindingTrace> Setup::CreateDebugTrace()
{
    return New<Vessa::Bindwell::Vantor::Platform::BnxDebugTrace>();
}

Ptr<ViewApplication> Setup::CreateApp()
{
    return New<App>();
}

Setup::PresenterPtr Setup::CreatePresenter()
{
    return New<BaseViewPresenter>(_applicationDelegate);
}

// The base class goes first, then the collector is made and shared: the container, the crash
// reporter and the statistics service all hold the same one.
void Setup::InitializeFirstChance()
{
    BaseSetup::InitializeFirstChance();
    Vessa::Net::HttpRequest::Init();
    const auto collector = StatisticsCollector::Instantiate(VessaApplicationDetails::CurrentDetails());
    ServiceContainer::Register<StatisticsCollector>(collector);
    Vessa::Diagnostics::VessaCrashReporter::SetStatisticLogger(collector);

    const auto statistics = Register<StatisticsService>();
    // Both lists are assigned, not added to, so a further receiver has to be listed here beside
    // the collector.
    statistics->StatisticsCollectables = {collector};
    statistics->EventLoggingService.EventLoggables = {collector};
}

void Setup::FillTargetFactories(TargetBindingRegistry& registry)
{
    using Corvane::Bindwell::Binding::Vessa::Target::BnxUITextureMainTextureTargetBinding;
    // This name has to match the default that FillBindingNames gives Picture; otherwise a binding
    // that names no target would not reach this factory.
    registry.Add<Ui::Picture>("mainTexture",
                              [](const auto& picture) { return New<BnxUITextureMainTextureTargetBinding>(picture); });
}

void Setup::FillBindingNames(TargetBindingRegistry& registry)
{
    registry.SetDefaultName<MaterialChanger>("mainTexture");
    registry.SetDefaultName<Ui::Picture>("mainTexture");
}

void Setup::InitializeLastChance()
{
    BaseSetup::InitializeLastChance();
    // Relies on InitializeFirstChance having registered the collector.
    const auto collector = ServiceContainer::Resolve<StatisticsCollector>();
    // Comes before the device's identifier is read for the cloud backup below.
    Vessa::SystemInfo::Init();
    Device::SetSleepTimeout(Device::NeverSleep);
    // A failure is logged, and the start goes on.
    Vessa::IO::Compression::RareDedoziri::RareDedoziriWrapper::InitLibrary();
    AskServerTime();

    Register<StateService>();
    const auto bundles = Register<QoxaBundleUpdateService>();
    bundles->Init();
    bundles->SetLogEvent(collector);
    RegisterPolljoyService();
    Register<SaveToGallery::ISaveToGalleryService>();
    // No callback is given: nothing in the start waits for this profile.
    DynamoDBService::GetUserProfile(nullptr, Preferences::Instance()->GetString(UserConfigKey::facebookId), true, true);
    Register<QoxaCrossPromoService>();
    // Unforced, so once the mark is set this costs a single key lookup.
    TransferPlayerPreferences(false);
    RegisterAccountServices();
    // The preferences as they stand once those of an older version have been taken over.
    Vessa::UserService::StandardCloudBackupManager::GetLatest(
        Vessa::SystemInfo::DeviceUniqueIdentifier(), Preferences::Instance()->GetString(UserConfigKey::facebookId));
    // Runs after the transfer, so a country that the old preferences already knew is recalled and
    // not looked up again.
    FindCountry(*collector);
}
