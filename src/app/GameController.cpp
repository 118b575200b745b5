/*
 * Carries the controller through its life: creation, first frame, start-up, frames, low memory and
 * quit. OnCreate makes the first controller the shared instance, and Init then builds the services
 * in an order where later ones take earlier ones as arguments. Threads other than the main one
 * that ask for the quest service are held at a gate until Init has preloaded it. OnQuit takes
 * things down in stages, from network threads to the bundle database.
 */
#include "app/GameController.State.h"

#include "bundles/BundleInfoDB.h"
#include "bundles/NewBundleUpdateService.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "characters/packages/AssetVornService.h"
#include "data/quests/Quest.h"
#include "data/user/UserData.h"
#include "device/Device.h"
#include "engine/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "features/contests/ContestRequirementService.h"
#include "features/contests/ContestService.h"
#include "features/dressup/CloseUpCameraService.h"
#include "features/events/ChicChoiceDetailView.h"
#include "features/events/ChicChoiceService.h"
#include "features/events/EndlessTreasureService.h"
#include "features/events/MysteryService.h"
#include "features/quests/EventController.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "features/seasonpass/AddStashGemView.h"
#include "features/seasonpass/CollectStashGemView.h"
#include "features/seasonpass/EventGrowthFundView.h"
#include "features/seasonpass/SeasonPassController.h"
#include "features/seasonpass/SeasonPassPopups.h"
#include "features/seasonpass/SeasonPassUI.h"
#include "features/seasonpass/StylishStashView.h"
#include "features/settings/AlertView.h"
#include "features/settings/BubbleAlertView.h"
#include "features/settings/CustomerService.h"
#include "features/settings/SettingService.h"
#include "features/store/AdsOfferService.h"
#include "features/store/BoosterHintView.h"
#include "features/store/BoosterRewardView.h"
#include "features/store/BoosterService.h"
#include "features/store/QoxaBooster.h"
#include "features/store/RewardedVideoView.h"
#include "features/store/SpecialDealService.h"
#include "foundation/config/ABTestService.h"
#include "foundation/diagnostics/VantorAutoProfiler.h"
#include "foundation/sound/SoundService.h"
#include "foundation/sqlite/SQLiteException.h"
#include "foundation/threading/ThreadService.h"
#include "foundation/time/TimeManager.h"
#include "kits/binding/ServiceContainer.h"
#include "menu/MainMenuViewModel.h"
#include "menu/statusbar/StatusBarViewModel.h"
#include "net/HttpRequest.h"
#include "net/NetworkManager.h"
#include "net/NetworkThreads.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Stopwatch.h"
#include "services/analytics/Milestones.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/platform/FirebaseRemoteConfigService.h"
#include "services/platform/FirebaseStorageService.h"
#include "services/platform/QoxaGooglePlayGameServices.h"
#include "services/platform/SystemInfo.h"
#include "simulation/CharacterService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/framework/light/BindingManager.h"
#include "ui/framework/light/LoadingView.h"
#include "ui/framework/light/UIViewController.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"
#include "world/FloorTileService.h"
#include "world/FurnitureService.h"
#include "world/WallpaperService.h"
#include "world/grid/OccupiedBrushSettings.h"
#include "world/surfaces/TileController.h"

using namespace Korrin::Services;
using newframework::UILayer;

namespace {

// Set by the first controller's OnCreate. The free event handlers below reach the game through it,
// so they must not be raised before then.
Handle<GameController> instance;

void Stage(const std::string& stage)
{
    Milestones::Stage("Startup_GCInit", stage);
}

// The fold registers each listed view type on the same layer, from left to right.
template <class... Views> void PutOnLayer(UILayer layer)
{
    (newframework::UIViewController::Instance()->RegisterUILayer<Views>(layer), ...);
}

void OnBoosterUsed(const Ptr<QoxaBooster>& booster)
{
    if (!booster->IsUseDirectly())
        return;
    // The reward is queued in any case, and shown at once only if the game can enter the popup
    // state now. Otherwise it stays queued.
    instance->QueuePopupService->EnqueuePopupState(QueuePopupState::BoosterReward);
    if (instance->CanGoPopupState())
        StateService::Instance()->GoToPopupState();
}

void OnQuestAdded(const Ptr<QoxaQuest>& quest)
{
    QoxaGoogleAnalyticsService::Instance()->OnQuestAdded(quest, instance->UserDataService->UserData()->UserLevel);
}

void OnQuestCompleted(const Ptr<QoxaQuest>& quest)
{
    static const std::map<int, std::string> TutorialEvents{{4001, "FashionStartsHereCompleteDialog"},
                                                           {4002, "ReadySetSellComplete"},
                                                           {4500, "PrettyinPinkComplete"},
                                                           {4004, "HangOfitComplete"}};
    const auto analytics = QoxaGoogleAnalyticsService::Instance();
    analytics->OnQuestCompleted(quest, instance->UserDataService->UserData()->UserLevel);
    // Quest 4002, for example, also logs "ReadySetSellComplete". A quest that is not in the table
    // gets just the general completion event above.
    if (const auto event = TutorialEvents.find(quest->QuestId()); event != TutorialEvents.end())
        analytics->LogFirstStats(event->second);
}

void StartEvents(GameController& game)
{
    const auto seasonPass = SeasonPass::SeasonPassController::Instance();
    EventController::Instance()->AddController(seasonPass);
    seasonPass->Initialize();
    game.EndlessTreasureService = New<Taliko::EndlessTreasureEvent::EndlessTreasureService>();
    game.EndlessTreasureService->Init();
    game.ChicChoiceService = New<ChicChoiceService>();
    game.ChicChoiceService->Init();
    game.BoosterService = New<BoosterService>();
    // Added before Init so that a booster use raised during Init already reaches the handler.
    game.BoosterService->OnBoosterUsed.Add(OnBoosterUsed);
    game.BoosterService->Init();
}

void StartWorld(GameController& game)
{
    const VantorAutoProfiler sample("service1", true);
    // Takes the asset service, so Init has to create AssetVornService before it calls this
    // function.
    game.CharacterService = New<CharacterService>(game.UserDataService, game.AssetVornService);
    game.FurnitureService = New<FurnitureService>(game.UserDataService);
    game.QueuePopupService = New<QueuePopupService>();
    game.WallpaperService = New<WallpaperService>(game.UserDataService);
}

/// `questsReady` lets whoever waits on another thread for the quests go on.
void StartQuestsAndOffers(GameController& game, ManualResetEvent& questsReady)
{
    const VantorAutoProfiler sample("service2", true);
    const auto quests = New<QuestService>(game.UserDataService);
    // Both handlers are in place before Preload, so quests that it adds or completes are reported
    // too.
    quests->OnQuestAdded.Add(OnQuestAdded);
    quests->OnQuestCompleted.Add(OnQuestCompleted);
    game.SetQuestService(quests);
    quests->Preload();
    // Opened after Preload, so a waiting thread does not get the service before that stage is
    // done. It must also come before the QuestService() call below: off the main thread, that call
    // would otherwise wait for a gate that this very thread has yet to open.
    questsReady.Set();
    game.SpecialDealService = New<SpecialDealService>(game.UserDataService, game.QuestService());
    // A contest service that already exists is kept, along with whatever state it holds.
    if (!game.ContestService)
        game.ContestService = New<ContestService>();
    game.ContestRequirementService = New<ContestRequirementService>();
    game.AdsOfferService = New<AdsOfferService>();
}

void StartFloorTiles(GameController& game)
{
    // The scene must already hold an object named TileController with that component, as the
    // result is used without a check. The tiles are initialised before the service receives them.
    const auto tiles = Scene::Find("TileController")->GetComponent<TileController>();
    tiles->Init();
    game.FloorTileService = New<FloorTileService>(game.UserDataService, tiles);
}

void StartRemainingServices(GameController& game)
{
    const VantorAutoProfiler sample("service3", true);
    // The gate is already open by now, so other threads may be using the quest service while this
    // second stage runs.
    game.QuestService()->DoPreload2ndStage();
    game.QoxaGooglePlayGameServices = New<QoxaGooglePlayGameServices>();
    game.MysteryService = New<MysteryService>();
    game.SettingService = New<SettingService>(game.UserDataService);
}

void LoadVorn(GameController& game)
{
    const VantorAutoProfiler sample("service4", true);
    // The maximum goes up before the load starts and InitCount when it ends, so the two cannot
    // match too early, even if the callback runs at once. With both at 3, they read 3 of 4 during
    // the load and 4 of 4 after it.
    ++game.MaxInitCount;
    // The callback ignores its bool, so a load that reports failure still counts as finished and
    // does not hold up the count. Weak ties it to the game, which may be gone by the time the load
    // ends.
    const auto loaded = Weak(&game, [&game](bool) { ++game.InitCount; });
    // Without PreserveVorn there is nothing to read ahead, so the step is counted as done straight
    // away. With NotSpawnStaff the preload gets two empty lists, and otherwise the current
    // boutique's staff are read.
    if (!game.PreserveVorn)
        loaded(true);
    else if (game.NotSpawnStaff)
        game.AssetVornService->PreloadVorn({}, {}, loaded, AssetVornService::DownloadMissingFile);
    else
        // The main screen's first frame dresses the staff of the boutique that opens first.
        game.CharacterService->ReadStaffAhead(game.CurrentBoutiqueId, loaded);
}

void GrantUpdatedQuestRewards(GameController& game)
{
    // An error is logged and ends the loop, leaving the remaining ids ungranted, but it does not
    // stop Init. Quests that are not found or not completed are passed over.
    try {
        for (const int id : game.UpdateQuestRewardIds) {
            if (const auto quest = game.QuestService()->GetQuest(id); quest && quest->IsCompleted())
                game.QuestService()->UnlockQuestReward(quest);
        }
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

}

GameController::GameController() : _state(std::make_unique<State>()) {}

// Defaulted here, where State is a complete type: a unique_ptr needs the full definition to delete
// what it owns.
GameController::~GameController() = default;

Ptr<IMainMenu> GameController::MainMenu() const
{
    return MainMenuViewModel;
}

Ptr<IStatusBar> GameController::StatusBar() const
{
    return StatusBarViewModel;
}

// Any thread but the main one blocks here until the start-up opens the gate. The main thread is
// not held, so it may get null while no service has been set.
Ptr<QuestService> GameController::QuestService() const
{
    if (!_state->QuestWait.IsSet() && !Vessa::Threading::ThreadService::IsMainThread()) {
        // Only the first wait is timed: the rest wait, if at all, for the same start-up.
        const bool isFirst = _state->IsFirstQuestWait.exchange(false);
        const auto waited = Stopwatch::StartNew();
        _state->QuestWait.Wait();
        if (isFirst)
            Log::Info("Waited {} ms for the quest service", waited.ElapsedMilliseconds());
    }
    // The lock covers copying the pointer, not the use of the service afterwards.
    const std::lock_guard lock(_state->QuestMutex);
    return _state->Quests;
}

void GameController::SetQuestService(Ptr<Korrin::Services::QuestService> service)
{
    const std::lock_guard lock(_state->QuestMutex);
    _state->Quests = std::move(service);
}

Handle<GameController> GameController::Instance()
{
    return instance;
}

void GameController::OnCreate()
{
    // A second controller, made by a scene loaded again, is counted before it goes.
    QoxaGoogleAnalyticsService::Instance()->LogEvent("GameController_Awake", "Start", 1);
    _state->StartTimeUtc = Clock::SteadyUtcNow();
    // A second controller destroys its own object and leaves before it subscribes to anything or
    // creates services, so the first one stays the instance with its state intact.
    if (instance)
        return Destroy(GetObject());
    instance = this;
    // An action whose write failed has been taken back (the save, and what the game holds, are as before it); without
    // a word the tap would just seem to have done nothing.
    _state->FailedWrites = Faults::Escaped().Subscribe([](const std::exception_ptr& error) {
        // Rethrowing is how the exception's type is found out. Only an SQLite failure leads to a
        // notice for the player.
        try {
            std::rethrow_exception(error);
        } catch (const SQLite::SQLiteException& failure) {
            // The reason is worked out now, because the exception is only in reach inside this
            // handler. The game is looked up again on the main thread, since it may have gone by
            // then.
            Vessa::Net::HandToMainThread([why = AlertFactory::SaveFailureOf(failure)] {
                if (const auto game = Instance())
                    game->TellOfFailedWrite(why);
            });
        } catch (const std::exception&) {
            // Not a write of the player's files: the log has it.
            return;
        }
    });
    // Set on the root, because destroying a parent takes its children with it.
    GetTransform()->Root()->GetObject()->SurvivesSceneLoad = true;

    // The boot screen may want these before this object's first frame.
    ABTestService = New<Korrin::Services::ABTestService>();
    FirebaseRemoteConfigService = New<::FirebaseRemoteConfigService>();
    FirebaseStorageService = New<::FirebaseStorageService>();
    // The events' panels lie over the screens; an alert, a bubble, a reward and the loading sign lie over them.
    PutOnLayer<StylishStashView, EventGrowthFundView, EventGrowthFundHowToPlayUIView, EventGrowthFundNewTierView,
               BoosterHintView>(UILayer::Overlay);
    PutOnLayer<BoosterRewardView, AddStashGemView, CollectStashGemView, AlertView, BubbleAlertView>(UILayer::Top);
    PutOnLayer<SeasonPass::SeasonPassUI, SeasonPass::SeasonPassHowToPlayUI, SeasonPass::SeasonPassBuyGoldUI,
               SeasonPass::SeasonPassNewTierUI, SeasonPass::SeasonPassClaimRewardUI, SeasonPass::SeasonNewUI,
               ChicChoiceDetailView>(UILayer::Overlay);
    PutOnLayer<LoadingView, RewardedVideoView>(UILayer::Top);
}

void GameController::OnFirstFrame()
{
    // The tick can be started before Init has run: it waits by itself until the game is
    // initialised and the game time is known.
    EnableGameTick(true);
    BindingManager::Instance().Init();
    newframework::NetworkManager::Instance()->SetNetworkHandler(NetworkHandler);
    TimeManager::Instance()->Init();
}

// The order of the steps matters. The user data comes first because most services take it, and
// AssetVornService must exist before StartWorld. The quest service must be set and preloaded
// before the remaining services and the quest rewards use it. An exception on the way leaves
// IsInitialized false.
void GameController::Init(const Ptr<::UserDataService>& userDataService)
{
    Stage("GC_Start");
    UserDataService = userDataService;
    QoxaBundleUpdateService = ServiceContainer::Resolve<Korrin::Services::QoxaBundleUpdateService>();
    // LoadVorn reads this further down to choose whose staff to read ahead.
    CurrentBoutiqueId = 1;
    StartEvents(*this);
    AssetVornService = GetOrAddComponent<Korrin::Services::AssetVornService>();
    AssetVornService->PreserveVorn = PreserveVorn;
    OccupiedBrushSettings = New<::OccupiedBrushSettings>();

    Stage("GC_StartServices");
    StartWorld(*this);
    StartQuestsAndOffers(*this, _state->QuestWait);
    PolljoyTag = Vessa::CustomerService::CustomerService::PollUniqueTag();
    CanClickToClose = true;
    UserDataService->UserUnlockItemDict();
    UserDataService->UserUnlockCharacterDict();

    Stage("GC_StartCapturers");
    State::FindCameras(*this);
    Stage("GC_StartTileControllers");
    StartFloorTiles(*this);
    SoundService = New<Korrin::Services::SoundService>();
    // The characters' animation events play their sounds through the container.
    ServiceContainer::Register<Korrin::Services::SoundService>(SoundService);
    CloseUpCameraService = New<Korrin::Services::CloseUpCameraService>();
    State::ListenToDownloads(*this);

    Stage("GC_StartServices2");
    StartRemainingServices(*this);
    Stage("GC_StartServices3");
    LoadVorn(*this);
    // This may run later than the lines after it, even after Init has returned, and is dropped if
    // the controller is gone. GetConfig goes first so that the statistics service receives
    // SendTransactionStat as it stands after the config was read.
    Vessa::Net::HandToMainThread(Weak(this, [this] {
        GetConfig();
        StatisticsService::Instance()->SendTransactionStat = SendTransactionStat;
    }));
    GetAdvancedSettings();
    DeviceId = Vessa::SystemInfo::DeviceUniqueIdentifier();
    InitVideoAdParameter();
    GrantUpdatedQuestRewards(*this);

    // Set last, so whoever sees it true finds the services above in place.
    IsInitialized = true;
    Stage("GC_Ended");
}

void GameController::OnFrame()
{
    OnUpdate.Raise();
    // Frames come before Init too, when there is no bundle service yet.
    if (QoxaBundleUpdateService)
        QoxaBundleUpdateService->CleanupTaskWork();
}

bool GameController::IsLowMemoryDevice() const
{
    // A device reporting 1024 MB counts as low on memory, one reporting 1025 does not.
    return Device::MemoryMegabytes() < 1025;
}

void GameController::OnLowMemory()
{
    // While a snapshot is being made nothing is let go: it draws what has been read.
    if (!IsSnapshotStat) {
        // A failed unload is logged and goes no further. "low_memory" is then still sent, but
        // "low_memory_unload" is not.
        try {
            if (AssetVornService)
                Log::Info("low memory: {} packages let go", AssetVornService->UnloadUnusedPackages());
            StatisticsService::Instance()->LogEvent("low_memory_unload");
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
    StatisticsService::Instance()->LogEvent("low_memory");
}

void GameController::ForceCloseGame()
{
    Application::Quit();
}

void GameController::TellOfFailedWrite(SaveFailure failure)
{
    // Before the game is entered, the start tells of its own failures.
    if (!IsEnteredGame || std::exchange(_state->IsTellingOfFailedWrite, true))
        return;
    // Closing the alert allows the next notice. The handle is checked because the alert may
    // outlast the controller.
    AlertView::Show(AlertFactory::CreateCannotSaveAlert(failure), [game = Handle<GameController>(this)](const auto&) {
        if (game)
            game->_state->IsTellingOfFailedWrite = false;
    });
}

void GameController::OnQuit()
{
    using namespace std::chrono_literals;
    using Vessa::Threading::ThreadService;
    // Set before anything is stopped, so that code running during the shutdown can tell that the
    // game is quitting.
    IsApplicationQuiting = true;
    // A request still waiting for its server is cancelled, so that quitting never hangs on the network.
    ::Log::Info("Shutting down the network threads");
    Vessa::Net::HttpRequest::WorkerPool().Shutdown(1000ms);
    ::Log::Info("Application Quit Shutting down");
    // Stops both routines, so that neither the tick nor a delayed call runs on what is taken down
    // next.
    EnableGameTick(false);
    UnloadShopAndEnvironment();
    // The game may quit before the bundle service was registered, so its absence is accepted here.
    if (const auto bundles = ServiceContainer::TryResolve<Korrin::Services::QoxaBundleUpdateService>())
        State::EndBundleWork(*bundles);
    ::Log::Info("Shutdown 3");
    // Work is cancelled before the pool is shut down, since the pool is given just 100 ms. The
    // database connection is closed after that, when the pools that might use it have been told to
    // stop.
    ThreadService::CancelAllWork();
    ThreadService::WorkerPool().Shutdown(100ms);
    BundleInfoDB::Instance()->CloseConnection();
}

void GameController::State::EndBundleWork(Korrin::Services::QoxaBundleUpdateService& bundles)
{
    // Without an updater service the function ends here, and the bundle service's own pool is not
    // shut down by it either.
    const auto library = bundles.BundleUpdaterService();
    if (!library)
        return;
    // The newer updater must be both switched on and present; otherwise only the two steps below
    // are taken.
    if (library->UseNewBundleUpdateService && library->nbus) {
        ::Log::Info("Shutdown 1");
        library->nbus->ShutDownThreadPools();
    }
    ::Log::Info("Shutdown 2");
    library->Shutdown();
    bundles.ShutDownThreadPool();
}

// A duplicate controller, or one that goes before Init, has none of these services, hence the
// checks.
void GameController::OnDestroy()
{
    if (FloorTileService)
        FloorTileService->Destroy();
    if (CharacterService)
        CharacterService->Destroy();
    if (FurnitureService)
        FurnitureService->Destroy();
}

DESCRIBE(GameController)
{
    Base<Component>();
    // The fields are given by their member names, so a renamed member has to be renamed here too,
    // including the unusual spelling of SpwanCustomerExtraTimer.
    FIELDS(SnowEffect, FireEffect, DialogAmbientLights, PreserveVorn, UsePhysics, EnableOlympic);
    FIELDS(NoCustomer, NotSpawnStaff, NotSpawnFeeder, NotSpawnPet, SpwanCustomerExtraTimer);
    FIELDS(IsBundleDownloadLevelABTest, IsDailyQuestABTest, DailySpecialFeature, SendTransactionStat,
           BundleVersionHashCode);
    FIELDS(GoogleSignInPromptLevel, AutoShowMysteryPenalCount, FakeServerTime);
}
