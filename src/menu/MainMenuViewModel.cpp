/*
 * Starts the main menu's session and then keeps it going through new days and new levels.
 * OnConstructed runs StartSession, which prepares services, creates the screens, readies the save,
 * loads the boutique and reports that loading is over, in that order. Init and ViewDidLoad are
 * separate entry points that settle deal rewards, start downloads and open the first quest. Work
 * that must wait for a frame or some seconds goes to the UIThreadDispatcher as a routine. The flag
 * isFirstLaunch, fixed early in the start, decides which of these steps a new player skips.
 */
#include "menu/MainMenuViewModel.h"
#include "social/QoxaCrossPromoService.h"

#include "bundles/QoxaBundleUpdateService.h"
#include "bundles/ResourcesManager.h"
#include "controller/GameController.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/Props.h"
#include "data/catalogue/YouCustomization.h"
#include "data/economy/LevelConfig.h"
#include "data/economy/RewardDealSet.h"
#include "data/economy/SpecialDeal.h"
#include "data/user/UserData.h"
#include "data/user/UserSpecialDeal.h"
#include "data/user/UserUnlockItem.h"
#include "device/Desktop.h"
#include "engine/Application.h"
#include "features/build/DecorateViewModel.h"
#include "features/build/MultiBoutiquesPanelViewModel.h"
#include "features/clubs/AskForAdviceViewModel.h"
#include "features/contests/ContestIndicatorViewModel.h"
#include "features/contests/ContestService.h"
#include "features/contests/ContestViewModel.h"
#include "features/dressup/DressupViewModel.h"
#include "features/events/ChicChoiceIndicatorViewModel.h"
#include "features/events/EndlessTreasureIndicatorViewModel.h"
#include "features/events/EndlessTreasureService.h"
#include "features/orders/OrderViewModel.h"
#include "features/orders/SlotPanelViewModel.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "features/seasonpass/GrowthFundIndicatorViewModel.h"
#include "features/seasonpass/GrowthFundService.h"
#include "features/seasonpass/SeasonPassIndicatorViewModel.h"
#include "features/seasonpass/StylishStashIndicatorViewModel.h"
#include "features/seasonpass/StylishStashService.h"
#include "features/store/AdsManager.h"
#include "features/store/BoostUpPanelViewModel.h"
#include "features/store/QoxaIapService.h"
#include "features/store/RewardedVideoView.h"
#include "features/store/SpecialDealIndicatorViewModel.h"
#include "features/store/SpecialDealService.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/diagnostics/TransactionLogs.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "foundation/time/GameTime.h"
#include "kits/binding/Messenger.h"
#include "menu/statusbar/StatusBarViewModel.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TenjinService.h"
#include "services/analytics/UserStatLogger.h"
#include "services/platform/FacebookService.h"
#include "services/platform/FrameplayController.h"
#include "services/platform/VessaApplicationDetails.h"
#include "simulation/CharacterService.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureService.h"

using Korrin::Services::QoxaGoogleAnalyticsService;
using Korrin::Services::QueuePopupState;
using Korrin::Services::StateService;
using Vessa::GameTime;
using Vessa::Threading::UIThreadDispatcher;

namespace {

// Dereferenced unchecked, and first used in OnConstructed, so the GameController has to exist
// before the menu is built.
GameController& Game()
{
    return *GameController::Instance();
}

/// A step of the loading funnel, for analytics.
void Loaded(const char* step)
{
    QoxaGoogleAnalyticsService::Instance()->LogEvent(step);
}

// IsFirstQuestAvailable searches for the menu's constant and AutoStartFirstQuest hands it to the
// quest service, so the two must be equal; if they drift apart the build stops here.
static_assert(MainMenuViewModel::FirstQuestId == Korrin::Services::QuestService::FirstQuestId);

/// What the first quest dresses and orders with, granted when a new game starts it.
constexpr int FirstStarterProductId = 13843, LastStarterProductId = 13848;
// Both ranges include their last id: 13843 to 13848 is six products, 8305 to 8338 is 34 looks.
constexpr int FirstStarterLookId = 8305, LastStarterLookId = 8338;

// False without a quest service. LoadBoutique, ReportTimeAway and ViewDidLoad use the answer to
// treat a player who still has the first quest ahead like a newcomer.
bool IsFirstQuestAvailable()
{
    const auto quests = Game().QuestService();
    if (!quests)
        return false;
    // Kept in a local because the result of find and end() must come from one and the same
    // container.
    const auto ids = quests->AvailQuestIdList();
    return std::ranges::find(ids, MainMenuViewModel::FirstQuestId) != ids.end();
}

}

// The argument is only checked, not stored; the methods below reach the service through
// UserDataService().
MainMenuViewModel::MainMenuViewModel(const Ptr<::UserDataService>& userDataService)
{
    if (!userDataService)
        throw ArgumentError("userDataService");
}

MainMenuViewModel::~MainMenuViewModel() = default;

// Remembers the step about to run, so that a failed start can name it. If StatusBar->Init()
// throws, OnConstructed logs "MainMenuLog:StatusBar init start 1", the last step set before that
// call.
void MainMenuViewModel::Breadcrumb(std::string step)
{
    _startMessage = std::move(step);
    StatisticsService()->LogEvent("Startup_MainMenu", {{"Event", _startMessage}});
}

// The session starts here rather than in the constructor: the menu hands itself out, subscribes and is called back
// while it does, which needs a finished object.
void MainMenuViewModel::OnConstructed()
{
    BaseViewModel::OnConstructed();
    Breadcrumb("MainMenuLog:begin");
    // Published before StartSession, so code that runs during the start can already find the menu
    // through the GameController.
    Game().MainMenuViewModel = Self(this);
    // The error is logged together with the last breadcrumb and then thrown on, so a failed start
    // still reaches the caller.
    try {
        StartSession();
    } catch (const std::exception& error) {
        Log::Error("MainMenuViewModel constructor init failed: {}", _startMessage);
        Log::Error("{}", error.what());
        throw;
    }
}

// The order carries dependencies: the screens must exist before messages that touch them are
// subscribed, and isFirstLaunch must be set before PrepareSave and LoadBoutique branch on it.
void MainMenuViewModel::StartSession()
{
    const auto player = UserDataService();
    const auto user = player->UserData();

    Breadcrumb("MainMenuLog:PrepareForIap start");
    // Without a store the start simply goes on.
    if (const auto store = Korrin::Services::QoxaIapService::Instance())
        store->Init(player);
    Loaded("loading_iap_init_done");
    StylishStashService::Instance()->Init();
    GrowthFundService::Instance()->Init();
    Loaded("loading_stylish_service_init_done");
    Breadcrumb("MainMenuLog:_triggerSpecialDealBundleDownload start");
    TriggerSpecialDealBundleDownload();
    Loaded("loading_trigger_special_deal_dl_done");
    Breadcrumb("MainMenuLog:GetLevelConfig start");
    CurrentLevelConfig = player->GetLevelConfig(user->UserLevel);
    CurrentVIP_LevelConfig = player->GetVIPLevelConfig(user->UserVIP_Level);
    AddDisposable(user->UserXp.Watch(Weak(this, &MainMenuViewModel::UpdateXp)));
    AddDisposable(user->UserKey.Watch(Weak(this, &MainMenuViewModel::UpdateKey)));
    AddDisposable(user->UserContestCount.Watch(Weak(this, &MainMenuViewModel::RefreshReadyContestCount)));
    AddDisposable(Desktop::NotOpened().Subscribe(Weak(this, &MainMenuViewModel::ShowAddressNotOpened)));

    CreateScreens();

    NextAdsOfferRemainingGameTime = 0;
    Breadcrumb("MainMenuLog:isFirstLaunch handling start");
    // Copied before TimeDependentFirstLaunchSetup runs, so a later change to the user's own flag
    // does not alter how this session is treated.
    isFirstLaunch = user->IsFirstLaunch;
    player->TimeDependentFirstLaunchSetup();
    Breadcrumb("MainMenuLog:Stats LogLevelUp start");
    StatisticsService()->LogLevelUp();
    const auto analytics = QoxaGoogleAnalyticsService::Instance();
    if (isFirstLaunch) {
        analytics->LogFirstStats("Level_1");
        UIThreadDispatcher::Instance()->EnqueueOnMainThread(SendLevel1Statistic(std::to_string(user->UserLevel)));
    }
    Breadcrumb("MainMenuLog:Stats other logging");
    analytics->StartTimingInterval("Level_1", GameTime::CurrentGameTime(), false);
    analytics->LogScreen("LevelUp");
    // UpdateHeaderUI dereferences SlotPanel, so this subscription has to follow CreateScreens.
    Subscribe<HeaderUIMessage>(this, &MainMenuViewModel::UpdateHeaderUI);
    Breadcrumb("MainMenuLog:PrepareForPollJoyReward start");
    PrepareForPollJoyReward();
    Loaded("loading_polljoy_init_done");
    Breadcrumb("MainMenuLog:PrepareForAdmobReward start");
    // Online, the videos are the game's own clip; offline there are none.
    if (!Application::Settings().BackendUrl.empty())
        RewardedVideoView::Install();
    PrepareForAdReward();
    // A rewarded ad is requested either way; without application details the argument is
    // default-constructed.
    if (const auto details = VessaApplicationDetails::CurrentDetails())
        AdsManager::RequestRewardedAd(details->Plugins().IronSourceInfo.AppKey);
    else
        AdsManager::RequestRewardedAd({});
    Loaded("loading_reward_ad_init_done");
    ShowXpContainer = true;
    ShowCoinGemContainer = true;
    Breadcrumb("MainMenuLog:DevManager start");
    RegisterDeveloperPanel();
    // From here on state requests are handled. Their handlers use the status bar, the slot panel
    // and the screens, so subscribing before CreateScreens would let a request meet null view
    // models.
    RegChangeStateMessage();
    Loaded("loading_dev_manager_init_done");

    // PrepareSave applies the offline time before LoadBoutique writes the new game time, and
    // FinishLoading comes last because it reports how long the session took to get this far.
    PrepareSave();
    LoadBoutique();
    FinishLoading();
}

// Creates the child view models, mostly with a breadcrumb before a step and a funnel event after
// it. The slot panel goes first because the order screen is handed it.
void MainMenuViewModel::CreateScreens()
{
    const auto player = UserDataService();
    AskForAdvice = New<AskForAdviceViewModel>();
    Loaded("loading_get_level_config_done");
    Breadcrumb("MainMenuLog:SlotPanel init start");
    SlotPanel = New<SlotPanelViewModel>();
    SlotPanel->Init();
    Loaded("loading_slot_init_done");
    Breadcrumb("MainMenuLog:OrderViewModel init start");
    OrderViewModel = New<::OrderViewModel>();
    // Set before OrderViewModel->Init(), so that the panel is already in place when Init runs.
    OrderViewModel->SlotPanel = SlotPanel;
    Game().SlotPanel = SlotPanel;
    OrderViewModel->Init();
    Loaded("loading_order_init_done");
    Breadcrumb("MainMenuLog:DecorateViewModel init start");
    DecorateViewModel = New<::DecorateViewModel>();
    DecorateViewModel.Get()->Init();
    Loaded("loading_deco_init_done");
    Breadcrumb("MainMenuLog:StatusBar init start");
    // The status bar receives the menu itself, which is possible because OnConstructed runs on a
    // finished object.
    StatusBar = New<StatusBarViewModel>(Self(this));
    Breadcrumb("MainMenuLog:StatusBar init start 1");
    StatusBar->Init();
    Breadcrumb("MainMenuLog:StatusBar init start 2");
    Loaded("loading_status_bar_init_done");
    // The indicator is reached through the status bar, so its callback can be connected only from
    // here on.
    StatusBar->ContestIndicatorViewModel->Callback = Weak(this, &MainMenuViewModel::OnContestRequirementGoCallback);
    Breadcrumb("MainMenuLog:DressupViewModel init start");
    DressupViewModel = New<::DressupViewModel>();
    DressupViewModel.Get()->Init();
    Loaded("loading_dressup_init_done");
    Breadcrumb("MainMenuLog:ContestViewModel init start");
    ContestViewModel = New<::ContestViewModel>();
    Loaded("loading_contest_init_done");
    Breadcrumb("MainMenuLog:SpecialDealIndicatorViewModel init start");
    SpecialDealIndicatorViewModel = New<::SpecialDealIndicatorViewModel>();
    SpecialDealIndicatorViewModel->Init();
    Loaded("loading_special_deal_init_done");
    Breadcrumb("MainMenuLog:StylishStashIndicatorViewModel init start");
    StylishStashIndicatorViewModel = New<::StylishStashIndicatorViewModel>();
    Loaded("loading_stylish_stash_init_done");
    Breadcrumb("MainMenuLog:GrowthFundIndicatorViewModel init start");
    GrowthFundIndicatorViewModel = New<::GrowthFundIndicatorViewModel>();
    EndlessTreasureIndicatorViewModel = New<::EndlessTreasureIndicatorViewModel>();
    Loaded("loading_growth_fund_init_done");
    Breadcrumb("MainMenuLog:SeasonPassIndicatorViewModel init start");
    SeasonPassIndicatorViewModel = New<::SeasonPassIndicatorViewModel>();
    Loaded("loading_season_pass_init_done");
    Breadcrumb("MainMenuLog:ChicChoiceIndicatorViewModel init start");
    ChicChoiceIndicatorViewModel = New<::ChicChoiceIndicatorViewModel>();
    Loaded("loading_chic_choice_init_done");
    Breadcrumb("MainMenuLog:MultiBoutiquesPanelViewModel init start");
    MultiBoutiquesPanelViewModel = New<::MultiBoutiquesPanelViewModel>();
    MultiBoutiquesPanelViewModel.Get()->Init();
    Loaded("loading_multi_boutqiue_init_done");
    Breadcrumb("MainMenuLog:BoostUpPanelViewModel init start");
    BoostUpPanelViewModel = New<::BoostUpPanelViewModel>();
    Loaded("loading_boostup_init_done");
}

// Creates the player's character for everyone and then splits. A first launch marks old migrations
// as done and returns; a returning player gets the offline calculations, followed by the upgrade
// steps of the quest service and the GameController.
void MainMenuViewModel::PrepareSave()
{
    const auto player = UserDataService();
    auto& game = Game();
    Breadcrumb("MainMenuLog:ReloadBoutique start");
    Loaded("loading_start_load_boutique");
    QoxaGoogleAnalyticsService::Instance()->LogEvent("Loading", "Load Boutique Start", std::string("1"));
    game.CharacterService->CreateStaff(PlayerCharacterId);
    Loaded("loading_create_staff_done");
    if (isFirstLaunch) {
        // Markers of one-time migrations that a new player never needs.
        Vessa::IO::Preferences::Together([] {
            for (const char* key :
                 {"unlock_owned_wallpaper_2_32", "unlock_owned_floortile_2_32", "makeup_upgrade_2_46"})
                UserConfigService::Instance()->SetInt(key, 1);
        });
        return;
    }
    Breadcrumb("MainMenuLog:Not-isFirstLaunch handling start");
    player->OfflineGameCalculations(GameTime::CurrentGameTime(), GameTime::ElapsedOfflineGameTime());
    if (game.QuestService())
        game.QuestService()->OnUpgrade();
    game.OnUpgrade();
}

// Loads the shop, settles what was sold during the absence, and hands the totals to
// ReportTimeAway.
void MainMenuViewModel::LoadBoutique()
{
    auto& game = Game();
    Loaded("loading_upgrade_services_done");
    Breadcrumb("MainMenuLog:LoadWholeShop SetBoutique");
    // LoadWholeShop takes no boutique id, so the current one is chosen beforehand.
    game.SetCurrentBoutiqueId(1);
    Loaded("loading_set_current_boutique_done");
    Breadcrumb("MainMenuLog:LoadWholeShop StartBoutiqueLoad");
    game.LoadWholeShop();
    Loaded("loading_load_whole_shop_done");
    Breadcrumb("MainMenuLog:OfflineRemoveAsset start");
    // The stock sold while away; its coins wait in the furniture service until a report or a collection pays them.
    // The sales, the clearing and the new sign-out time reach the save in one commit.
    AwaySales sales;
    UserDataService()->Atomically([&] {
        // The same condition opens ReportTimeAway, where it decides that coins are collected
        // without a report. The two have to change together, or sales could be treated one way
        // here and another way there.
        sales = SellWhileAway(isFirstLaunch || IsFirstQuestAvailable());
        if (game.Is2018XmasClearBoutiqueEnabled)
            game.ClearBoutique(game.Boutique2018XmasId);
        Loaded("loading_cal_and_clear_done");
        Breadcrumb("MainMenuLog:SaveGameTime start");
        UserDataService()->SaveGameTime();
    });
    Loaded("loading_save_game_time_done");
    Breadcrumb("MainMenuLog:SaveGameTime end");
    // Only queued here: IsInitialized turns true at the end of a frame, after this function has
    // gone on.
    UIThreadDispatcher::Instance()->EnqueueOnMainThread(MarkInitialize());
    ReportTimeAway(sales.Coins, sales.Seconds);
}

// Waits five seconds, then looks once a second until the player has reached level 2 and the menu
// is in Normal at the same look. A level 3 player who closes the order screen 7.4 seconds in is
// noticed at about 8.
Routine MainMenuViewModel::CheckCrossPromo()
{
    co_yield ContinueAfterSeconds{5.0f};
    // The first level is the game's own tutorial, and a screen the player has open is theirs: the greeting waits for
    // the boutique with nothing over it.
    while (UserDataService()->UserData()->UserLevel < 2 || CurrentState() != MainState::Normal)
        co_yield ContinueAfterSeconds{1.0f};
    // Resolved after the wait, which has no upper limit; a missing service ends the routine
    // quietly.
    const auto crossPromo = ServiceContainer::TryResolve<Korrin::Services::QoxaCrossPromoService>();
    if (crossPromo && GameController::Instance())
        crossPromo->CheckTargetQuestComeIn(GameController::Instance()->QuestService());
}

// Either pays the coins directly or shows the return popups. An error in the popups is logged and
// skips the remaining steps of the block, but it does not stop the loading, so FinishLoading still
// runs.
void MainMenuViewModel::ReportTimeAway(int totalCoinsGained, int totalOfflineSeconds)
{
    auto& game = Game();
    if (isFirstLaunch || IsFirstQuestAvailable()) {
        // No report is coming to pay them, and the stock is gone already.
        game.FurnitureService->CollectAllOfflineSellBoutiqueCoins();
        return;
    }
    try {
        CheckAndShowMysteryPanel(true);
        Breadcrumb("MainMenuLog:Enqueue ShowReturnPopups start");
        ShowReturnPopups(totalCoinsGained, totalOfflineSeconds, false);
        Breadcrumb("MainMenuLog:Enqueue ShowReutrnGameAds start");
        Breadcrumb("MainMenuLog:Checking User Quest have finished and no reward");
        Breadcrumb("MainMenuLog:Checking ContestFinishNotReward");
        game.ContestService->CheckContestFinishedAndNotRewardYet();
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
}

// Closes the loading phase: stops the timer, reports the figures, checks quests, slots and racks,
// and begins to listen for pause and resume. The time log has its own try block, because a failure
// to write it should not cost the player the session.
void MainMenuViewModel::FinishLoading()
{
    const auto player = UserDataService();
    auto& game = Game();
    try {
        WriteTimeLog("log_in");
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
    const auto stats = player->UserStatLogger();
    stats->LoadingTime.Stop();
    Breadcrumb("MainMenuLog:Stats LogLoadingFinished start");
    // Taken from SessionTime, not from LoadingTime stopped above, and cut to whole seconds: 12.9
    // is reported as 12.
    const int loadingTime = static_cast<int>(stats->SessionTime.Elapsed().TotalSeconds());
    StatisticsService()->LogLoadingFinished(loadingTime);
    QoxaGoogleAnalyticsService::Instance()->LogEvent("loading_finished", "loading_time", loadingTime);
    Breadcrumb("MainMenuLog:Check facebook it is login");
    // A signed-in account whose id was never kept is reported, for the id is what restores a save.
    if (const auto facebook = ServiceContainer::TryResolve<Korrin::Services::FacebookService>();
        facebook && facebook->IsInited() && facebook->IsSessionValid()) {
        // The stored word "none" counts as a missing id too.
        const std::string id = UserConfigService::Instance()->GetString(UserConfigKey::facebookId, "");
        if (id.empty() || id == "none")
            StatisticsService()->LogFacebookIssue();
    }
    Breadcrumb("MainMenuLog:Check existing quest complete");
    if (game.QuestService())
        game.QuestService()->CheckExistingQuestComplete();
    Breadcrumb("MainMenuLog:CreateUserSlotsByLevel");
    player->CreateUserSlotsByLevel();
    Breadcrumb("MainMenuLog:CheckAndFixRackCapacity");
    player->CheckAndFixRackCapacity();
    Breadcrumb("InitFrameplay SDK");
    if (const auto adSpaces = FrameplayController::Instance())
        adSpaces->UpdateSFAdSpacePositon();
    Breadcrumb("MainMenuLog:Subscribe ResumeGame");
    // Subscribed this late, ResumeGame and PauseGame are not run by messages that arrive while the
    // game is still loading.
    Subscribe<ResumeGameMessage>(this, [this](const ResumeGameMessage&) { ResumeGame(); });
    Breadcrumb("MainMenuLog: Subscribe PauseGame");
    Subscribe<PauseGameMessage>(this, [this](const PauseGameMessage&) { PauseGame(); });
    const auto user = player->UserData();
    // The level is part of the event name and the amount its value: a level 7 player with 40 gems
    // sends current_gem_lv7 with 40.
    TenjinService::SendEvent(fmt::format("current_gem_lv{}", user->UserLevel.Get()), user->UserGem);
    TenjinService::SendEvent(fmt::format("current_cash_lv{}", user->UserLevel.Get()), user->UserCoin);
    QoxaGoogleAnalyticsService::Instance()->LogEvent("Enter_Game", "Start", 1);
    Breadcrumb("MainMenuLog:success");
    // Pictures whose download the last session left unfinished are fetched again.
    ResourcesManager::Instance()->ResumeDownload();
}

/// A build that shows every deal early, for a review of the deals, fetches their bundles at once. Started from the
/// main thread, as the level's downloads are: they read the player's state, and start their own transfers on workers.
void MainMenuViewModel::TriggerSpecialDealBundleDownload()
{
    const auto& game = Game();
    if (!game.ShowAllDealEarlyForReview || !game.QoxaBundleUpdateService)
        return;
    // Listed ids select the narrower download; an empty list means every deal.
    if (!game.UnlockEarlyDealIds.empty())
        game.QoxaBundleUpdateService->DownloadwUnlockEarlyDealBundle();
    else
        game.QoxaBundleUpdateService->DownloadwAllDealBundle();
}

void MainMenuViewModel::Init()
{
    ShowTakeBoutiqueSnapShot = false;
    ShowBoutiqueSnapshotPreview = false;
    // Has to precede the audit: it adds deals the player once bought to the bought list, and the
    // audit reports unlocked items whose deal is absent from that list.
    UnlockDealCollectorRewards();
    AuditUnlockedDealItems();
    // Requested only when needed, since even a request for the current state closes the status bar
    // popups.
    if (_state != MainState::Normal)
        StateService::Instance()->GoToNormalState();
    CheckNewDay();
}

// First completes the list of bought deals, then works out how many reward sets that list earns
// and grants the ones not yet held. Sets already held are granted again only if their id is in
// UpdateRewardDealSetIds.
void MainMenuViewModel::UnlockDealCollectorRewards()
{
    const auto player = UserDataService();
    const auto& deals = player->GetSpecialDeals();
    for (auto deal = deals.rbegin(); deal != deals.rend(); ++deal) {
        const int id = (*deal)->SpecialDealId;
        if (player->EverBoughtSpecialDeal(id))
            player->AddUserBoughtSpecialDeal(id);
    }
    // Read after the loop, so the count includes the deals just added.
    const auto bought = player->GetUserBoughtSpecialDeals();
    ShowDealCollectorBtn = !bought.empty();
    if (bought.empty())
        return;

    const auto& held = player->UserRewardDealList();
    QoxaGoogleAnalyticsService::Instance()->LogEvent(fmt::format("unlocked_reward_deal_{}", held.size()));
    // One set for every four deals bought.
    const auto sets = player->RewardDealSetList();
    // Sets are earned in list order. Nine deals give 9 / 4 = 2, so the first two sets; three deals
    // give none. The min keeps the end iterator inside the list when more sets are earned than
    // exist.
    std::vector<Ptr<DB::RewardDealSet>> earned(sets.begin(), sets.begin() + std::min(bought.size() / 4, sets.size()));
    const auto& changed = Game().UpdateRewardDealSetIds;
    // Loops over a copy, because held refers to the player's own list and granting contents inside
    // the loop may change it.
    for (const int id : std::vector<int>(held)) {
        // What survives is earned but not held. With two sets earned and the first held, only the
        // second reaches the grant at the end.
        std::erase_if(earned, [id](const auto& set) { return set->RewardDealSetId == id; });
        // A set whose contents changed is granted again to those who hold it.
        if (std::ranges::find(changed, id) != changed.end()) {
            Log::Info("unlock reward deal content");
            if (const auto set = player->GetRewardDealSet(id))
                player->UnlockRewardDealContents(set);
        }
    }
    for (const auto& set : earned)
        player->UnlockRewardDealContents(set);
}

// Runs until it has completed once, then a stored flag skips it. It compares the deal behind each
// unlocked item with the deals bought and logs those without a purchase.
void MainMenuViewModel::AuditUnlockedDealItems()
{
    auto& preferences = *UserConfigService::Instance();
    if (preferences.GetBool("is_checked_user_unlocked_deal_item"))
        return;
    const auto player = UserDataService();
    std::vector<int> bought;
    for (const auto& deal : player->GetUserBoughtSpecialDeals())
        bought.push_back(deal->SpecialDealId);
    // Gives the deal an unlocked item belongs to. An unknown type or a row missing from the data
    // yields 0, which the loop below passes over.
    const auto dealOf = [&](const std::string& type, int id) -> int {
        const auto of = [](const auto& row) { return row ? row->DealId : 0; };
        if (type == "item")
            return of(player->GetItem(id));
        if (type == "prop")
            return of(player->GetProps(id));
        if (type == "furniture")
            return of(player->GetFurniture(id));
        if (type == "wallpaper")
            return of(player->GetWallpaper(id));
        if (type == "floor_tile")
            return of(player->GetFloorTile(id));
        if (type == "pose")
            return of(player->GetPose(id));
        if (type == "expression")
            return of(player->GetExpression(id));
        return 0;
    };
    // Only reported: nothing the player holds is taken away.
    for (const auto& [key, unlock] : player->UserUnlockItemDict()) {
        // A pose with DealId 12 is reported when the bought deals are 3 and 7, but not when 12 is
        // among them.
        const int dealId = dealOf(unlock->UnlockType, unlock->UnlockId);
        if (dealId > 0 && std::ranges::find(bought, dealId) == bought.end())
            StatisticsService()->LogRemoveUnlockedDealItem(unlock);
    }
    // Set after the loop, so an audit cut short by an exception is repeated next time.
    preferences.SetBool("is_checked_user_unlocked_deal_item", true);
    preferences.Save();
}

// Compares the stored day with today as text, and any difference counts as a new day, an earlier
// date included. The format is therefore part of the saved data: changing it would make the next
// check see a new day.
void MainMenuViewModel::CheckNewDay()
{
    const std::string today = Clock::SteadyUtcNow().ToString("M_d_yyyy");
    auto& preferences = *UserConfigService::Instance();
    if (preferences.GetString("user_last_login_date") == today)
        return;
    // Stored before DailyUpdate, so a second Init on the same day does not fill the video count
    // again.
    preferences.SetString("user_last_login_date", today);
    DailyUpdate();
}

// Puts the count back to the limit, whatever was left of it from the day before.
void MainMenuViewModel::DailyUpdate()
{
    UserDataService()->SetGlobalVideoAdCustomerCount(Game().VideoRequestCountLimit);
}

// Runs once the menu's view stands: starts the cross-promotion wait and the bundle downloads,
// closes the load timing, marks the game as entered, and queues the first quest if it is still to
// come.
void MainMenuViewModel::ViewDidLoad()
{
    auto& game = Game();
    if (game.SpecialDealService)
        game.SpecialDealService->OnStartSession();
    // The routine may wait for a long time, so the flag keeps a second ViewDidLoad from starting
    // another beside it.
    if (!_checkedCrossPromo) {
        _checkedCrossPromo = true;
        UIThreadDispatcher::Instance()->ExecuteOnMainThread(CheckCrossPromo());
    }
    // At level 1 nothing is fetched here. Above it, one of two download paths is taken, depending
    // on which update service is in use.
    if (const int level = UserDataService()->UserData()->UserLevel; level > 1 && game.QoxaBundleUpdateService) {
        const auto bundles = game.QoxaBundleUpdateService;
        if (!bundles->UseNewBundleUpdateService()) {
            bundles->DownloadLevelBundleStartGame(level);
            bundles->DownloadBundlePriority(level);
        } else {
            // Stepped a frame at a time here rather than on a worker: the downloads read the player's state, and
            // start their own transfers on workers.
            UIThreadDispatcher::Instance()->EnqueueOnMainThread(DownloadBundleEnumerator(level));
        }
    }
    const auto analytics = QoxaGoogleAnalyticsService::Instance();
    analytics->LogEvent("loading_enter_game");
    analytics->LogEvent("Loading", "Enter Game", std::string("1"));
    analytics->StopLoadTimer();
    analytics->LogLoadTiming(isFirstLaunch);
    // Set before the check for missing files, which was held back until the game had been entered.
    game.IsEnteredGame = true;
    // Files that were found missing while the game was starting waited for this.
    if (game.QoxaBundleUpdateService)
        game.QoxaBundleUpdateService->CheckForDownloadMissingFile();
    if (IsFirstQuestAvailable())
        UIThreadDispatcher::Instance()->EnqueueOnMainThread(AutoStartFirstQuest());
}

// Spreads three steps over separate frames. The service is fetched again after each pause, because
// it may have gone in the meantime, and a step without it is skipped.
Routine MainMenuViewModel::DownloadBundleEnumerator(int level)
{
    // The downloads behind the game give way to it.
    if (const auto bundles = Game().QoxaBundleUpdateService)
        bundles->UpdateThreadPoolsSetting();
    co_yield Nothing{};
    if (const auto bundles = Game().QoxaBundleUpdateService)
        bundles->DownloadBundlePriority_new(level);
    Log::Info("DownloadBundlePriority_new done");
    co_yield Nothing{};
    // The callback is empty because nothing here waits for these downloads to end.
    if (const auto bundles = Game().QoxaBundleUpdateService)
        bundles->CheckAndDownloadBundles(level, [] {});
}

// Takes the text by value, since the caller passes a temporary that is gone by the time the
// routine resumes three seconds later; a reference would dangle. Text that is no number is sent as
// 0.
Routine MainMenuViewModel::SendLevel1Statistic(std::string level)
{
    co_yield ContinueAfterSeconds{3.0f};
    TenjinService::SendEvent("LevelUp", TryParseInt(level).value_or(0));
}

// Waits for the end of the frame, so whoever watches IsInitialized sees it turn true only after
// the start code of that frame has run.
Routine MainMenuViewModel::MarkInitialize()
{
    co_yield EndOfFrame{};
    IsInitialized = true;
    Log::Info("Init: {}", Vessa::GameTime::Time());
}

// Queues the quest's popup, grants the starter products and looks, and then opens the popup state.
Routine MainMenuViewModel::AutoStartFirstQuest()
{
    co_yield EndOfFrame{};
    auto& game = Game();
    if (game.QuestService())
        game.QuestService()->SetNewQuestId(FirstQuestId);
    game.QueuePopupService->EnqueuePopupState(QueuePopupState::QuestAutoStartBTest);
    // A row that the data lacks is passed over.
    const auto player = UserDataService();
    for (int productId = FirstStarterProductId; productId <= LastStarterProductId; ++productId) {
        if (const auto product = player->GetProduct(productId))
            player->AddUserUnlockItem(*product);
    }
    for (int lookId = FirstStarterLookId; lookId <= LastStarterLookId; ++lookId) {
        if (const auto look = player->GetYouCustomization(lookId))
            player->AddUserUnlockItem(*look);
    }
    // Asked for last, so that the popup is queued and the starter items are granted before the
    // state changes.
    StateService::Instance()->GoToPopupState();
}

void MainMenuViewModel::Dispose()
{
    BaseViewModel::Dispose();
}

void MainMenuViewModel::UpdateXp()
{
    // The status bar announces its own XP text and bar.
}

// StartSession connects this to UserKey; a change there alters nothing in the menu itself.
void MainMenuViewModel::UpdateKey() {}

// Copies the player's count into the menu's own property. It runs when the count changes and again
// on each entry into Normal.
void MainMenuViewModel::RefreshReadyContestCount()
{
    ReadyContestCount = UserDataService()->UserData()->UserContestCount.Get();
}

// Handles both a level gained and one taken back. If 7 was announced and the level now reads 6,
// levelAnnounced drops to 6, the slot list is reloaded and nobody else is told; reaching 7 again
// is then announced as usual.
void MainMenuViewModel::UpdateLevel()
{
    auto& game = Game();
    const int level = UserDataService()->UserData()->UserLevel;
    // A level taken back with a save that failed is no level reached: its listeners heard of the higher one, and
    // would write again, on the disk that just refused, for one that the player had already. What was announced
    // above the level read back is no longer so, or the next level-up below it would announce nothing.
    if (level < levelAnnounced) {
        levelAnnounced = level;
        SlotPanel->ReloadSlotList(false);
        return;
    }
    levelAnnounced = level;
    // Queued at once while the popup state is requested later, so the queue is filled before the
    // popup opens.
    game.QueuePopupService->EnqueuePopupState(QueuePopupState::Levelup, New<LevelReached>(level));
    if (game.QuestService()) {
        game.QuestService()->LevelUp();
        game.QuestService()->ReachLevel(level, true);
    }
    EventController::Instance()->ReachLevel(level);
    if (game.EndlessTreasureService)
        game.EndlessTreasureService->OnLevelUp();
    SlotPanel->ReloadSlotList(false);
    // The popup is asked for once the experience that brought the level has been counted: experience enough for
    // two levels announces both in one go, and a panel opened at the first showed that level's rewards, while the
    // second's entry then found its level already told and opened nothing.
    UIThreadDispatcher::Instance()->EnqueueOnMainThread(Weak(this, [this] {
        DecorateViewModel.Get()->InitFurnitureType(0);
        DecorateViewModel.Get()->ResetUIState();
        if (const auto deals = Game().SpecialDealService)
            deals->OnStartSession();
        // When two levels arrive together this task is queued twice; once the first run has
        // brought the menu into Popup, this test stops the second from asking again.
        if (_state != MainState::Popup && Game().CanGoPopupState())
            StateService::Instance()->GoToPopupState();
    }));
    // A full disk is told again once in every level.
    UserDataService()->UserStatLogger()->TotalDiskFullPopups = 0;
    game.DelayedTriggerLevelBundleDownload();
    TenjinService::SendEvent("LevelUp", level);
}

// Connects state requests to ChangeState. Each call adds a subscription, so StartSession makes it
// once; a second would handle every message twice and run its callback twice.
void MainMenuViewModel::RegChangeStateMessage()
{
    Subscribe<Korrin::Services::ChangeStateMessage>(this, &MainMenuViewModel::OnChangeStateMessage);
}

// CanHide is overwritten by every message, even one that leaves visibility alone. Hiding wins when
// a message asks for both, and with neither flag set the bar stays as it is. Leave and
// OnEnterDressUpStaffState also call this directly.
void MainMenuViewModel::UpdateHeaderUI(const HeaderUIMessage& message)
{
    SlotPanel->CanHide = message.CanExpandSlotBar;
    if (message.ForceHideSlotBar)
        SlotPanel->IsShow = false;
    else if (message.ShowSlotBar)
        SlotPanel->IsShow = true;
}

// Changes nothing in the menu; FinishLoading calls it with the tag "log_in" and catches what it
// throws.
void MainMenuViewModel::WriteTimeLog(const std::string& tag) const
{
    TransactionLogs::WriteTimeCheck(tag);
}
