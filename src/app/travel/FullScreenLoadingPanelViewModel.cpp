/*
 * Takes the player from one boutique to another in a routine that is spread over frames. Init
 * stores the parameters that everything later reads, so it comes first. LoadBoutiqueEnumerator
 * then unloads the old shop, switches the current id, steps the new shop's load and closes the
 * screen. An exception in that load becomes _hasFailed, which sends the player back to where she
 * started and brings up an alert at the end. Dispose reports a successful arrival to the quests
 * and events.
 */
#include "app/travel/FullScreenLoadingPanelViewModel.h"

#include "characters/packages/AssetVornService.h"
#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/user/UserBoutique.h"
#include "engine/Application.h"
#include "features/build/DecorateViewModel.h"
#include "features/build/MultiBoutiquesPanelViewModel.h"
#include "features/orders/SlotPanelViewModel.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "menu/MainMenuViewModel.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/time/Stopwatch.h"
#include "services/analytics/Milestones.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/platform/FrameplayController.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "world/FurnitureService.h"

constexpr int BoutiqueWithAdSpaces = 1;

void FullScreenLoadingPanelViewModel::Init(Parameters parameters)
{
    _parameters = std::move(parameters);
    const auto boutique = UserDataService()->GetBoutique(_parameters.Id);
    IsLoading = true;
    LoadingProcess = 0;
    SplashImageName = "Images/2x/" + boutique->LoadingScreen();
    BoutiqueName = boutique->BoutiqueName;
    // The ad space is hidden unless the journey leads to the boutique that has one. The routine
    // positions it again once the current boutique is known, which also covers a failed journey
    // that ends back there.
    if (boutique->BoutiqueId != BoutiqueWithAdSpaces)
        FrameplayController::Instance()->HiddenSFAdSpace();
}

void FullScreenLoadingPanelViewModel::StartBoutiqueLoad()
{
    Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(LoadBoutiqueEnumerator());
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogScreen("BoutiqueLoading");
}

Routine FullScreenLoadingPanelViewModel::LoadBoutiqueEnumerator()
{
    const auto game = GameController::Instance();
    // Taken before SetCurrentBoutiqueId overwrites it, since ReturnTo needs it when the load
    // fails.
    const int origin = game->CurrentBoutiqueId;
    Log::Info("Start travel");
    game->IsTraveling = true;
    Milestones::Breadcrumb("Load Boutique:0");
    // For a saved slot, the furniture is replaced by the stored layout before the shop is unloaded
    // and loaded again.
    if (_parameters.LoadType == LoadType::LOAD_BOUTIQUE_SLOT) {
        game->FurnitureService->RemoveAllFurniture(true);
        game->FurnitureService->AddUserFurnitureFromBoutiqueSlot(_parameters.UserFurnitureMetaStr);
    }
    // Where a slow journey spent its time: the moments at which each stage ended, for the log.
    const auto travel = Stopwatch::StartNew();
    std::string stages;
    // The captured locals live in the routine's frame, so the references hold across the yields.
    // Stages that end at 5 and 40 ms make "5:40:", and the last log line adds the total.
    const auto endStage = [&] { stages += fmt::format("{}:", travel.ElapsedMilliseconds()); };
    ShowLoadingBar = true;
    LoadingProcess = 10;
    // Yielding here lets the bar show 10 before the unloading takes up the next step.
    co_yield Nothing{};

    endStage();
    Milestones::Breadcrumb("Load Boutique:10");
    game->UnloadWholeShop();
    LoadingProcess = 30;
    co_yield Nothing{};

    endStage();
    Milestones::Breadcrumb("Load Boutique:30");
    co_yield Nothing{};

    game->SetCurrentBoutiqueId(_parameters.Id);
    endStage();
    co_yield LoadCurrentBoutique();
    // After this the current id is the origin again. That is why the code below asks the game for
    // the current boutique instead of using the id in the parameters.
    if (_hasFailed)
        ReturnTo(origin);
    if (game->CurrentBoutiqueId == BoutiqueWithAdSpaces)
        FrameplayController::Instance()->UpdateSFAdSpacePositon();
    ReportProgress(70);
    endStage();
    co_yield Nothing{};

    const auto menu = game->MainMenuViewModel;
    // The map's cards learn which boutique is now the current one.
    if (const auto map = menu->MultiBoutiquesPanelViewModel.Get())
        map->ReloadBoutiqueList();
    ReportProgress(90);
    co_yield EndOfFrame{};

    IsLoading = false;
    ShowLoadingBar = false;
    co_yield EndOfFrame{};

    endStage();
    co_yield Nothing{};

    game->SetBoutiqueCameraMax(game->CurrentBoutiqueId, false);
    endStage();
    co_yield Nothing{};

    menu->DecorateViewModel.Get()->InitFurnitureType(0);
    menu->DecorateViewModel.Get()->ResetUIState();
    Milestones::Breadcrumb("Load Boutique:100");
    // Settled before DoClose, because Dispose reads it to decide whether there is an arrival to
    // report.
    _hasArrived = !_hasFailed;
    if (_parameters.Callback)
        _parameters.Callback();
    endStage();
    Log::Info("Travel time:{}", travel.ElapsedMilliseconds());
    Log::Info("Travel times:{}{}", stages, travel.ElapsedMilliseconds());
    co_yield Nothing{};

    DoClose();
    Log::Info("End travel");
    game->IsTraveling = false;
    // The alert comes after the cover is told to close, and names the boutique that could not be
    // built, not the one the player is back in.
    if (_hasFailed)
        menu->ShowAlert(AlertFactory::CreateBoutiqueDownloadingAlert(BoutiqueName));
}

void FullScreenLoadingPanelViewModel::ReportProgress(int percent)
{
    LoadingProcess = percent;
    Milestones::Breadcrumb(fmt::format("Load Boutique:{}", percent));
}

Routine FullScreenLoadingPanelViewModel::LoadCurrentBoutique()
{
    const Routine loading = GameController::Instance()->LoadWholeShopEnumerator();
    // The first step gives 34, the second 38, and the tenth and all later ones 70, where the
    // caller's next report also stands. So the bar never runs backwards, however many steps the
    // load takes.
    for (int steps = 1; TryStep(loading); ++steps) {
        co_yield Nothing{};
        LoadingProcess = 30 + 4 * std::min(steps, 10);
    }
}

// False means that the load has ended or has thrown, and _hasFailed tells the two apart. Catching
// here keeps the exception out of the journey, which can then go on to bring the player back and
// close the screen.
bool FullScreenLoadingPanelViewModel::TryStep(const Routine& loading)
{
    try {
        return loading.Step();
    } catch (const std::exception& error) {
        Log::Exception(error);
        _hasFailed = true;
        return false;
    }
}

void FullScreenLoadingPanelViewModel::ReturnTo(int boutiqueId)
{
    const auto game = GameController::Instance();
    // Whatever the failed load had already built is cleared away before the old boutique is made
    // current and loaded.
    game->UnloadWholeShop();
    game->SetCurrentBoutiqueId(boutiqueId);
    game->LoadWholeShop();
}

void FullScreenLoadingPanelViewModel::Dispose()
{
    BaseViewModel::Dispose();
    // The exchange clears the flag, so a second Dispose reports nothing. Loading a slot is no
    // arrival, and nothing is reported while the application quits.
    if (std::exchange(_hasArrived, false) && _parameters.LoadType == LoadType::BOUTIQUE && !Application::IsQuitting())
        ReportArrival();
}

void FullScreenLoadingPanelViewModel::ReportArrival() const
{
    const auto game = GameController::Instance();
    // The level is the one the player has in the boutique just reached. Quests and events are both
    // told of the unlocking before the expansion to that level.
    const int level = UserDataService()->GetUserBoutiqueByBoutiqueId(_parameters.Id)->BoutiqueLevel;
    game->QuestService()->UnlockBoutique(_parameters.Id);
    EventController::Instance()->UnlockBoutique(_parameters.Id);
    game->QuestService()->ExpandBoutique(level);
    EventController::Instance()->ExpandBoutique(level);
    game->MainMenuViewModel->SlotPanel->ReloadSlotList(false);
}
