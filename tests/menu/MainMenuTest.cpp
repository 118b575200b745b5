#include "bundles/QoxaBundleUpdateService.h"
#include "characters/packages/AssetVornService.h"
#include "controller/GameController.h"
#include "data/DatabaseManager.h"
#include "data/UnlockType.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureType.h"
#include "data/boutique/Manufacturer.h"
#include "data/boutique/Occasions.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/ProductBehaviour.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRequirementContent.h"
#include "data/economy/Booster.h"
#include "data/economy/ChicChoice.h"
#include "data/economy/GeneralConfig.h"
#include "data/economy/LevelConfig.h"
#include "data/economy/MysterySet.h"
#include "data/economy/MysterySetContent.h"
#include "data/economy/RewardDealSet.h"
#include "data/economy/RewardDealSetContent.h"
#include "data/economy/SpecialDeal.h"
#include "data/economy/SpecialDealContent.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/quests/Quest.h"
#include "data/quests/Slide.h"
#include "data/quests/Slideshow.h"
#include "data/quests/Task.h"
#include "data/user/UserChicChoice.h"
#include "data/user/UserContest.h"
#include "data/user/UserData.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserMysterySet.h"
#include "data/user/UserQuest.h"
#include "data/user/UserSpecialDeal.h"
#include "device/Analytics.h"
#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/script/TargetQuery.h"
#include "features/build/DecorateViewModel.h"
#include "features/build/MultiBoutiquesPanelViewModel.h"
#include "features/clubs/AskForAdviceViewModel.h"
#include "features/clubs/ChatInfo.h"
#include "features/clubs/ChatService.h"
#include "features/clubs/ClubInfo.h"
#include "features/clubs/ClubService.h"
#include "features/clubs/chat/ChatElementView.h"
#include "features/clubs/chat/ChatElementViewModel.h"
#include "features/contests/ContestIndicatorViewModel.h"
#include "features/contests/ContestRequirementGoParameter.h"
#include "features/contests/ContestRequirementService.h"
#include "features/contests/ContestService.h"
#include "features/dressup/DressupViewModel.h"
#include "features/events/ChicChoiceService.h"
#include "features/events/MysteryPanelViewModel.h"
#include "features/events/MysteryService.h"
#include "features/orders/OrderViewModel.h"
#include "features/orders/SlotPanelViewModel.h"
#include "features/quests/EventController.h"
#include "features/quests/LevelUpPanelViewModel.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestPanelViewModel.h"
#include "features/quests/QuestService.h"
#include "features/seasonpass/EventGrowthFundView.h"
#include "features/seasonpass/StylishStashService.h"
#include "features/settings/popups/RequirementNotMetPanelViewModel.h"
#include "features/store/AdsManager.h"
#include "features/store/AdsOfferService.h"
#include "features/store/BoosterService.h"
#include "features/store/QoxaBooster.h"
#include "features/store/SpecialDealService.h"
#include "features/store/VIPLevelUpPanelViewModel.h"
#include "features/store/VIPPanelViewModel.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sound/SoundService.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "foundation/threading/ThreadService.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "foundation/time/GameTime.h"
#include "kits/binding/Messenger.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/drawing/Stage.h"
#include "menu/MainMenuViewModel.h"
#include "menu/statusbar/StatusBarView.h"
#include "menu/statusbar/StatusBarViewModel.h"
#include "net/NetworkStatus.h"
#include "player/CurrencyType.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/formats/Encodings.h"
#include "runtime/formats/Json.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/UserStatLogger.h"
#include "services/platform/FacebookService.h"
#include "services/platform/PolljoyService.h"
#include "services/platform/QoxaGooglePlayGameServices.h"
#include "services/platform/ScreenCapturer.h"
#include "simulation/CharacterService.h"
#include "simulation/StaffCharacter.h"
#include "simulation/views/CharacterViewModel.h"
#include "social/DynamoDBService.h"
#include "social/QoxaCrossPromoService.h"
#include "social/UserProfile.h"
#include "support/FullDisk.h"
#include "support/game/Commits.h"
#include "support/game/GameControllerTest.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseViewController.h"
#include "ui/mainmenu/ChangeStateMessage.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureService.h"
#include "world/furniture/FurnitureViewModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <thread>

using Korrin::Services::ChangeStateMessage;
using Korrin::Services::MainState;
using Korrin::Services::QueuePopupState;
using Korrin::Services::StateService;
using Vessa::Net::NetworkStatus;

namespace {

/// The main menu with the parts that its states and its popup queue use, over a boutique that is not drawn: the rest
/// of its session (the boutique's load, the purchases, the tab screens' own set-up) is left out.
class HubMenu : public MainMenuViewModel {
public:
    using MainMenuViewModel::MainMenuViewModel;
    using MainMenuViewModel::ReportTimeAway;

protected:
    void OnConstructed() override
    {
        BaseViewModel::OnConstructed();
        auto& game = *GameController::Instance();
        game.MainMenuViewModel = Self(this);
        SlotPanel = New<SlotPanelViewModel>();
        game.SlotPanel = SlotPanel;
        OrderViewModel = New<::OrderViewModel>();
        OrderViewModel->SlotPanel = SlotPanel;
        StatusBar = New<StatusBarViewModel>(Self(this));
        MultiBoutiquesPanelViewModel = New<::MultiBoutiquesPanelViewModel>();
        Subscribe<ChangeStateMessage>(
            this, [this](const ChangeStateMessage& message) { ChangeState(*message.Param, message.CallBack); });
        game.CharacterService->CreateStaff(PlayerCharacterId);
    }
};

/// A new player at level 1 on a real save, the game controller with the furniture, character and popup services, and
/// the menu above in the Normal state with its first frame behind it.
class MainMenuTest : public ScreenTest, public PlayerDataTest, public GameControllerTest {
protected:
    void SetUp() override
    {
        Clock::UseVirtual(DateTime(2030, 5, 17, 9, 0, 0));
        PlayerDataTest::SetUp();
        Add<DB::GeneralConfig>([](DB::GeneralConfig& row) {
            row.GeneralConfigId = 900, row.Key = "SocialJoinClubLevel", row.Value = "1";
        });
        Add<DB::Product>([](auto& p) { p.ProductId = 700, p.Name = "Poll Prize"; });
        Add<DB::GeneralConfig>([](DB::GeneralConfig& row) {
            row.GeneralConfigId = 901, row.Key = "MysteryBoxUnlockLevel", row.Value = "99";
        });
        // The rest of the mystery panel's settings, as the shipped sheet has them.
        int configId = 902;
        for (const auto& [key, value] :
             std::vector<std::pair<std::string, std::string>>{{"MysteryBoxRefreshPeriod", "8"},
                                                              {"MysteryBoxPickPerPeriodBase", "2"},
                                                              {"MysteryBoxExtraForWeekend", "1"},
                                                              {"MysteryBoxGemToRefreshTimePeriod", "5"},
                                                              {"MysteryBoxGemsPerTicket", "2"},
                                                              {"MysteryBoxFirstPickItem", "20702"},
                                                              {"MysteryBoxFirstPickGems", "3"}})
            Add<DB::GeneralConfig>(
                [&](DB::GeneralConfig& row) { row.GeneralConfigId = configId++, row.Key = key, row.Value = value; });
        AddRows();
        StartPlayer();
        NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::ReachableViaLocalAreaNetwork;

        StartGameController(Data, [this](GameController& game) {
            game.SoundService = New<Korrin::Services::SoundService>();
            ServiceContainer::Register<Korrin::Services::SoundService>(game.SoundService);
            ServiceContainer::Register<StateService>(New<StateService>());
            game.FurnitureService = New<Korrin::Services::FurnitureService>(Data);
            game.QueuePopupService = New<Korrin::Services::QueuePopupService>();
            game.ContestService = New<Korrin::Services::ContestService>();
            game.MysteryService = New<Korrin::Services::MysteryService>();
            game.CurrentBoutiqueId = 1;
        });
        ShowBackdrop();
        Menu = New<HubMenu>(Data);
        Menu->IsInitialized = true;
        StateService::Instance()->GoToNormalState();
        RunFrames(2);
        ASSERT_EQ(Menu->CurrentState(), MainState::Normal);
    }

    void TearDown() override
    {
        NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::NotReachable;
        Menu->Dispose();
        Menu = nullptr;
        PlayerDataTest::TearDown();
    }

    /// Rows of the game data and the save that the test needs, before the player starts.
    virtual void AddRows() {}

    /// The velvet sofa, 31, which only the "Lounge Bundle", deal 78, holds.
    void AddTheLoungeBundle()
    {
        Add<DB::Furniture>([](auto& f) {
            f.FurnitureId = 31, f.FurnitureName = "velvet_sofa", f.DisplayName = "Velvet Sofa", f.IsHidden = true;
            f.SizeX = f.SizeZ = 1;
        });
        Add<DB::SpecialDeal>([](auto& deal) { deal.SpecialDealId = 78, deal.DealName = "Lounge Bundle"; });
        Add<DB::SpecialDealContent>([](auto& content) {
            content.SpecialDealContentId = 1, content.ContentDealId = 78, content.ContentTypeName = "special_deal";
            content.UnlockType = "furniture", content.UnlockId = 31, content.Quantity = 1;
        });
    }

    /// Queues the entries and asks for the Popup state, as a service that has something to show does.
    void Queue(std::initializer_list<QueuePopupState> states)
    {
        for (const QueuePopupState state : states)
            Game->QueuePopupService->EnqueuePopupState(state);
        StateService::Instance()->GoToPopupState();
        RunFrames(3);
    }

    /// What Normal means to the player: the boutique answers taps, shoppers can be picked and nothing is waiting.
    void ExpectOrdinaryPlay(const std::string& after)
    {
        SCOPED_TRACE(after);
        EXPECT_EQ(Menu->CurrentState(), MainState::Normal);
        EXPECT_EQ(Game->QueuePopupService->QueueCount(), 0);
        EXPECT_TRUE(Game->FurnitureService->CanDoNormalAction);
        EXPECT_TRUE(Game->CharacterService->CanDoNormalAction());
        EXPECT_TRUE(Game->CharacterService->CanSelectCharacter);
        EXPECT_TRUE(Game->CanGoPopupState());
    }

    Ptr<HubMenu> Menu;
};

// Each of these opens no screen here: no quest to start, a dialog that may not play, a reward of nothing, an entry
// with no handler, a second level-up entry (at the level where a player may join a club, too). The queue goes on
// through all of them and the game is back in ordinary play.
TEST_F(MainMenuTest, PopupTurnsThatOpenNothingGoOnAndEndInNormal)
{
    Menu->lastLevelUp = 1;
    const std::vector<std::pair<std::string, QueuePopupState>> entries = {
        {"QuestAutoStart", QueuePopupState::QuestAutoStart},
        {"QuestAutoStartBTest", QueuePopupState::QuestAutoStartBTest},
        {"VideoAdOpeningDialog", QueuePopupState::VideoAdOpeningDialog},
        {"VideoAdClosingDialog", QueuePopupState::VideoAdClosingDialog},
        {"AdsOfferReward", QueuePopupState::AdsOfferReward},
        {"SmartAds", QueuePopupState::SmartAds},
        {"ClubIconEdit", QueuePopupState::ClubIconEdit},
        {"DailySpecial", QueuePopupState::DailySpecial},
        {"Levelup", QueuePopupState::Levelup},
        {"QuestReward", QueuePopupState::QuestReward},
        {"ContestResult", QueuePopupState::ContestResult},
    };
    for (const auto& [name, state] : entries) {
        Queue({state});
        ExpectOrdinaryPlay(name);
    }
    // And all of them in one chain.
    for (const auto& entry : entries)
        Game->QueuePopupService->EnqueuePopupState(entry.second);
    StateService::Instance()->GoToPopupState();
    RunFrames(3);
    ExpectOrdinaryPlay("the whole chain");
}

// Queued panels show one after another, each when the one before has closed, and the game is back in Normal after the
// last; nothing of the boutique answers while they are up.
// A rise of two VIP levels at once is congratulated level by level: each panel's closing opens the next, and the last
// ends the chain.
TEST_F(MainMenuTest, ARiseOfTwoVipLevelsIsCongratulatedLevelByLevel)
{
    const auto bar = Game->StatusBarViewModel;
    ASSERT_TRUE(bar);
    const int start = Player()->UserVIP_Level;
    bar->CachedUserLevel = start;
    Player()->UserVIP_Level = start + 2;
    ViewModelBase::ShowViewModel<VIPLevelUpPanelViewModel>();
    Play(fmt::format("wait \"You Reached VIP{}!\"", start + 1));
    EXPECT_EQ(bar->CachedUserLevel, start + 1);
    EXPECT_TRUE(Game->IsVipLevelupShowing);
    Tap("CollectButton");
    Play(fmt::format("wait \"You Reached VIP{}!\"", start + 2));
    EXPECT_EQ(bar->CachedUserLevel, start + 2);
    EXPECT_TRUE(Game->IsVipLevelupShowing);
    Tap("CollectButton");
    Play(fmt::format("gone \"You Reached VIP{}!\"\nrun 1", start + 2));
    EXPECT_EQ(bar->CachedUserLevel, start + 2);
    EXPECT_FALSE(Game->IsVipLevelupShowing);
}

// The level-up panel's bonuses show as whole rows, as many as its list holds, and the rest below it to scroll to: the
// fifth had shown its line of text cut through.
TEST_F(MainMenuTest, TheLevelUpPanelsBonusesShowAsWholeRows)
{
    const auto bar = Game->StatusBarViewModel;
    ASSERT_TRUE(bar);
    const int start = Player()->UserVIP_Level;
    bar->CachedUserLevel = start;
    Player()->UserVIP_Level = start + 1;
    const auto config = Data->GetVIPLevelConfig(start + 1);
    ASSERT_TRUE(config);
    config->FasterOrderTime = config->IAPCurrencyBought = config->CleanupBonus = config->SoldBonus = 2;
    config->FasterAssist = config->MoreAssist = config->DesignPrice = 5;
    ViewModelBase::ShowViewModel<VIPLevelUpPanelViewModel>();
    Play(fmt::format("wait \"You Reached VIP{}!\"\nrun 1", start + 1));
    Shot("vip-level-up-bonuses");
    const auto drawn = [](const SceneObject* object) {
        for (const Ui::StageItem& item : Ui::Stage::Get().Items())
            if (item.Owner == object && item.Area)
                return item.Actual.ToScreen(item.Area->LocalRect());
        return Rect{};
    };
    const Rect list = drawn(Scene::Find("BonusScroll")->GetObject().Get());
    ASSERT_GT(list.Height, 0);
    int whole = 0, below = 0;
    for (const auto& name : Scene::FindAll<Ui::Label>()) {
        if (name->GetObject()->Name() != "BenefitValueLabel" || !name->GetObject()->IsActiveInHierarchy())
            continue;
        const Rect line = drawn(name->GetObject().Get());
        if (line.Y >= list.Y - 0.5f && line.YMax() <= list.YMax() + 0.5f)
            ++whole;
        else if (line.YMax() <= list.Y + 0.5f || line.Y >= list.YMax() - 0.5f)
            ++below;
        else
            ADD_FAILURE() << "a line cut by the list's edge: " << name->Text();
    }
    EXPECT_EQ(whole, 5);
    EXPECT_EQ(below, 2);
}

// The VIP panel names the chosen level over its picture as the page's headline, and "Your bonuses" under it one size
// below, as a heading to the list beside them.
TEST_F(MainMenuTest, TheVipPanelNamesItsLevelAsTheHeadlineOfItsPage)
{
    const auto config = Data->GetVIPLevelConfig(1);
    ASSERT_TRUE(config);
    config->DisplayName = "Bronze";
    // The player's own level, whose page shows what she has.
    Player()->UserVIP_Level = 1;
    const auto panel = Show<VIPPanelViewModel>({.Level = config});
    ASSERT_TRUE(panel);
    const auto size = [](const char* name) { return Scene::Find(name)->GetComponent<Ui::Label>()->FontSize(); };
    EXPECT_EQ(TextOf("vipLogoLabel"), "Bronze");
    EXPECT_EQ(size("vipLogoLabel"), 32);
    EXPECT_EQ(size("YourBonusLabel"), 22);
    panel->DoClose();
    Settle();
}

TEST_F(MainMenuTest, QueuedPanelsShowOneAfterAnother)
{
    Queue({QueuePopupState::JoinClub, QueuePopupState::SmartAds, QueuePopupState::ChangeLeader});
    Settle();
    EXPECT_TRUE(IsVisible("\"Joined Club!\""));
    EXPECT_FALSE(IsVisible("\"Leader Change!\""));
    EXPECT_EQ(Menu->CurrentState(), MainState::Popup);
    EXPECT_FALSE(Game->FurnitureService->CanDoNormalAction);
    EXPECT_FALSE(Game->CharacterService->CanSelectCharacter);

    Tap("\"Okay\"");
    Settle();
    EXPECT_FALSE(IsVisible("\"Joined Club!\""));
    EXPECT_TRUE(IsVisible("\"Leader Change!\""));
    EXPECT_EQ(Menu->CurrentState(), MainState::Popup);

    Tap("\"Okay\"");
    Settle();
    EXPECT_FALSE(IsVisible("\"Leader Change!\""));
    ExpectOrdinaryPlay("after the last panel");
}

// Nothing opens while the game is away, as quitting needs; the turn that fell then is run when it comes back.
TEST_F(MainMenuTest, ATurnThatFallsWhileAwayRunsOnResume)
{
    Menu->PauseGame();
    Queue({QueuePopupState::AdsOfferReward, QueuePopupState::SmartAds});
    EXPECT_EQ(Menu->CurrentState(), MainState::Popup);
    EXPECT_EQ(Game->QueuePopupService->QueueCount(), 2) << "a turn ran while the game was away";

    Menu->ResumeGame();
    RunFrames(3);
    ExpectOrdinaryPlay("resumed");

    // A pause and resume with no turn pending changes nothing.
    Menu->PauseGame();
    Menu->ResumeGame();
    RunFrames(3);
    ExpectOrdinaryPlay("resumed again");
}

// A quest's reward comes in place of an alert that was open, which closes as its cross would.
TEST_F(MainMenuTest, AQuestRewardClosesAnOpenAlert)
{
    bool confirmed = true, answered = false;
    Menu->ShowAlert(
        AlertFactory::CreateNetworkProblemAlert(""), [&] { answered = true; },
        [&] { answered = true, confirmed = false; });
    RunFrames(3);
    ASSERT_TRUE(IsVisible("\"Network Problem\""));
    Queue({QueuePopupState::QuestReward});
    Settle();
    EXPECT_FALSE(IsVisible("\"Network Problem\""));
    EXPECT_TRUE(answered);
    EXPECT_FALSE(confirmed);
    ExpectOrdinaryPlay("after the reward's turn");
}

// The contest button counts the contests that the player can still enter, as the contest service last counted
// them: at every return to the boutique, and whenever the count changes.
TEST_F(MainMenuTest, TheContestButtonCountsTheContestsThatCanBeEntered)
{
    Data->UserData()->UserContestCount = 3;
    Queue({QueuePopupState::SmartAds});
    ExpectOrdinaryPlay("back in the boutique");
    EXPECT_EQ(Menu->ReadyContestCount.Get(), 3);
}

// Without a network a contest is refused before anything of the old state is undone, so Normal stays whole and the
// queue still opens; from the Order state the game is taken to Normal once.
TEST_F(MainMenuTest, AContestWithoutNetworkLeavesTheGameAsItWas)
{
    NetworkStatus::SimulateNoConnection = true;
    StateService::Instance()->GoToContestState(0, false);
    RunFrames(3);
    EXPECT_TRUE(IsVisible("\"Network Problem\""));
    Tap("\"Okay\"");
    Settle();
    NetworkStatus::SimulateNoConnection = false;
    ExpectOrdinaryPlay("refused from Normal");
    Queue({QueuePopupState::SmartAds});
    ExpectOrdinaryPlay("a popup turn after the refusal");
}

// Told that a requirement is not met, the player's Okay leads back to the active contest's requirements, as the
// status bar's contest indicator opens them.
TEST_F(MainMenuTest, TheRequirementNotMetPanelLeadsToTheContestsRequirements)
{
    Add<DB::Contest>([](DB::Contest& contest) {
        contest.ContestId = 960, contest.ContestType = "sn_fashion", contest.Title = "Spring Window";
        contest.RequireCharacterId = 1, contest.EndTime = Clock::UtcNow().AddDays(2);
    });
    Add<DB::ContestRequirement>([](DB::ContestRequirement& requirement) {
        requirement.ContestId = 960, requirement.Quantity = 1, requirement.RequirementType = "FashionDressStaff";
    });
    Game->ContestRequirementService = New<Korrin::Services::ContestRequirementService>(Data, Game);
    Game->ContestRequirementService->SetActiveContest(960, 1);
    ASSERT_EQ(Menu->StatusBar->ContestIndicatorViewModel->ActiveContestId, 960);

    Game->ShowRequirementNotMetPanel();
    Settle();
    ASSERT_TRUE(IsVisible("RequirementNotMetMessageLabel"));
    Tap("OKButton");
    Settle();
    EXPECT_FALSE(IsVisible("RequirementNotMetMessageLabel"));
    EXPECT_FALSE(IsVisible("\"Coming Soon.\""));
    ASSERT_TRUE(IsVisible("PanelTitle"));
    EXPECT_EQ(TextOf("TitleLabel"), "Spring Window");
    EXPECT_TRUE(Menu->StatusBar->ContestIndicatorViewModel->ShowingRequirementPanel);
    Shot("requirement-not-met-to-requirements");
    Tap("CloseButton");
    Settle();
    EXPECT_FALSE(IsVisible("PanelTitle"));
    EXPECT_FALSE(Menu->StatusBar->ContestIndicatorViewModel->ShowingRequirementPanel);
}

// Snapshot mode makes the shoppers unselectable; leaving it in Normal, by cancelling, gives them back.
TEST_F(MainMenuTest, LeavingSnapshotModeLetsShoppersBePickedAgain)
{
    Menu->FirstOpenTakeBoutiqueSnapshotPanelAndHideUICommand.Execute(MainMenuViewModel::BoutiqueSnapshotMode::Normal);
    RunFrames(1);
    EXPECT_TRUE(Menu->ShowTakeBoutiqueSnapShot);
    EXPECT_FALSE(Menu->ShowMainMenuBar);
    EXPECT_FALSE(Game->CharacterService->CanSelectCharacter);
    EXPECT_FALSE(Game->FurnitureService->CanSelectFurniture);

    Menu->CancelTakeBoutiqueSnapshotPanelCommand.Execute();
    RunFrames(1);
    EXPECT_FALSE(Menu->ShowTakeBoutiqueSnapShot);
    EXPECT_TRUE(Menu->ShowMainMenuBar);
    EXPECT_TRUE(Game->FurnitureService->CanSelectFurniture);
    ExpectOrdinaryPlay("snapshot cancelled");
}

// A second entry while the mode is open changes nothing: leaving gives back the slot bar and the bar's type that were
// there before the first.
TEST_F(MainMenuTest, TheSnapshotModeEnteredTwiceGivesBackWhatWasThereBefore)
{
    Menu->SlotPanel->IsShow = true;
    const auto barType = Menu->StatusBar->CurrentStatusBarType.Get();
    ASSERT_NE(barType, StatusBarViewModel::StatusBarType::None);
    for (int entry = 0; entry < 2; ++entry)
        Menu->FirstOpenTakeBoutiqueSnapshotPanelAndHideUICommand.Execute(
            MainMenuViewModel::BoutiqueSnapshotMode::Normal);
    RunFrames(1);
    EXPECT_FALSE(Menu->SlotPanel->IsShow);
    EXPECT_EQ(Menu->StatusBar->CurrentStatusBarType.Get(), StatusBarViewModel::StatusBarType::None);

    Menu->CancelTakeBoutiqueSnapshotPanelCommand.Execute();
    RunFrames(1);
    EXPECT_TRUE(Menu->SlotPanel->IsShow);
    EXPECT_EQ(Menu->StatusBar->CurrentStatusBarType.Get(), barType);
}

// The capture camera draws the boutique alone, over its own backdrop: the picture is of the capturer's own format,
// without an alpha channel, and every camera is as it was afterwards.
TEST_F(MainMenuTest, ABoutiqueSnapshotIsTakenInTheCapturersFormatOverItsBackdropWithTheOtherCamerasOff)
{
    const auto other = SceneObject::Create()->AddComponent<Camera>();
    const auto capture = SceneObject::Create()->AddComponent<Camera>();
    capture->ClearFlags = CameraClearFlags::Gradient;
    capture->BackgroundColor = Color(1, 0, 0, 1);
    Game->ScreenCapturer = capture->GetObject()->AddComponent<Vessa::ScreenCapturer>();
    // Each capture makes its texture, as one of a new size does.
    Game->ScreenCapturer->PreserveTextureMemory = false;
    Menu->FirstOpenTakeBoutiqueSnapshotPanelAndHideUICommand.Execute(MainMenuViewModel::BoutiqueSnapshotMode::Normal);
    RunFrames(1);

    Menu->BoutiqueSnapshotCommand.Execute();
    RunFrames(1);
    EXPECT_FALSE(other->IsEnabled());
    // The capture camera keeps its own backdrop, which a cleared one would leave as a dark band in the picture.
    EXPECT_EQ(capture->ClearFlags, CameraClearFlags::Gradient);
    EXPECT_EQ(capture->BackgroundColor, Color(1, 0, 0, 1));
    ASSERT_TRUE(RunUntil([&] { return Menu->BoutiqueSnapshotTexture.Get() != nullptr; }));
    EXPECT_EQ(Menu->BoutiqueSnapshotTexture.Get()->Format(), TextureFormat::RGB24);
    EXPECT_TRUE(other->IsEnabled());
    EXPECT_EQ(capture->BackgroundColor, Color(1, 0, 0, 1));
    EXPECT_TRUE(Menu->ShowBoutiqueSnapshotPreview);
    EXPECT_FALSE(Menu->ShowTakeBoutiqueSnapShot);

    Menu->CancelTakeBoutiqueSnapshotPanelCommand.Execute();
    Game->ScreenCapturer = {};
    Destroy(capture->GetObject());
    Destroy(other->GetObject());
}

namespace {

/// Takes every picture, or none, and knows one boutique contest.
class Uploads : public Korrin::Services::ContestService {
public:
    bool Succeeds = true;
    std::vector<bool> SharedOutfits;
    std::vector<std::string> RecordIds;

    Ptr<DB::Contest> GetContest(int contestId) override
    {
        if (contestId != 9)
            return nullptr;
        auto contest = New<DB::Contest>();
        contest->ContestId = 9, contest->Title = "Spring Window", contest->ContestType = "sn_boutique";
        return contest;
    }
    void UploadImage(const Handle<Texture2D>&, const std::string& recordId, bool isShareOutfit,
                     const std::function<void(bool, const std::string&)>& callback) override
    {
        RecordIds.push_back(recordId);
        SharedOutfits.push_back(isShareOutfit);
        callback(Succeeds, Succeeds ? "boutique/share/1.jpg" : "");
    }
};

}

// The boutique's picture goes to the club through the contest server, with what the player wrote, under a record named
// by the steady clock's local time; a picture that the server does not take is told as a network problem.
TEST_F(MainMenuTest, ASharedBoutiqueSnapshotIsUploadedAndPostedToTheClub)
{
    // A zone away from UTC, so that the local time and the universal one read differently.
    Clock::SetZone(TimeSpan::FromHours(3));
    const ScopeExit zone([] { Clock::SetZone(std::nullopt); });
    const auto uploads = New<Uploads>();
    Game->ContestService = uploads;
    if (!Menu->AskForAdvice)
        Menu->AskForAdvice = New<AskForAdviceViewModel>();
    const auto advice = Menu->AskForAdvice;
    const auto chat = Menu->StatusBar->ChatList.Get();
    const auto posted = chat->Count();
    Menu->ShareBoutiqueSnapshotCommand.Execute();
    EXPECT_FALSE(advice->Enabled) << "no picture yet";

    Menu->BoutiqueSnapshotTexture = NewThing<Texture2D>(64, 36);
    Menu->ShareBoutiqueSnapshotCommand.Execute();
    EXPECT_TRUE(advice->Enabled);
    EXPECT_EQ(advice->DefaultText.Get(), "Like this boutique?");
    EXPECT_TRUE(advice->DefaultBtnText.Get().starts_with("Share to ")) << advice->DefaultBtnText.Get();
    Menu->StatusBar->ContestIndicatorViewModel->ActiveContestId = 9;
    Menu->ShareBoutiqueSnapshotCommand.Execute();
    EXPECT_EQ(advice->DefaultText.Get(), "Like this boutique for Spring Window?");

    advice->SendAdviceCommand.Execute(std::string("My window"));
    EXPECT_FALSE(advice->Enabled);
    EXPECT_EQ(advice->FinalText, "My window");
    Play("wait \"SUBMITTED\"");
    Tap("\"Okay\"");
    EXPECT_THAT(uploads->SharedOutfits, testing::ElementsAre(false));
    EXPECT_THAT(uploads->RecordIds, testing::ElementsAre(Clock::SteadyNow().ToString()));
    ASSERT_EQ(chat->Count(), posted + 1) << "the picture is posted to the club chat";
    // The chat draws a shared boutique from its thumbnail, which is the uploaded picture too.
    const Ptr<ChatInfo> message = chat->Items().back()->ChatInfo;
    EXPECT_EQ(message->Message, "My window");
    EXPECT_EQ(message->BoutiqueImage.value_or(""), "boutique/share/1.jpg");
    EXPECT_EQ(message->BoutiqueThumbnailImage.value_or(""), "boutique/share/1.jpg");

    uploads->Succeeds = false;
    Menu->ShareBoutiqueSnapshotCommand.Execute();
    advice->SendAdviceCommand.Execute(std::string("Again"));
    Play("wait \"Please check the network.\"");
    Tap("\"Okay\"");
    EXPECT_FALSE(IsVisible("\"SUBMITTED\""));
}

// The decorate screen's own snapshot goes to the club with the text, and the uploaded picture as its thumbnail too:
// the chat draws a shared boutique from its thumbnail.
TEST_F(MainMenuTest, ADecorateSnapshotIsPostedWithItsPictureAsItsThumbnail)
{
    const auto uploads = New<Uploads>();
    Game->ContestService = uploads;
    const auto decorate = New<DecorateViewModel>();
    const auto advice = New<AskForAdviceViewModel>();
    decorate->AskForAdvice = advice;
    decorate->BoutiqueSnapshotTexture = NewThing<Texture2D>(64, 36);
    // The screen's own hook holds it weakly: a hook holding it would keep both alive past the test.
    advice->OnSendAdvice = [screen = decorate.get()](const std::string& text) { screen->OnSendAdvice(text); };
    advice->Enabled = true;
    const auto chat = Menu->StatusBar->ChatList.Get();
    const auto posted = chat->Count();

    advice->SendAdviceCommand.Execute(std::string("Cosy?"));
    EXPECT_FALSE(advice->Enabled);
    Play("wait \"SUBMITTED\"");
    Tap("\"Okay\"");
    ASSERT_EQ(chat->Count(), posted + 1);
    const Ptr<ChatInfo> message = chat->Items().back()->ChatInfo;
    EXPECT_EQ(message->Message, "Cosy?");
    EXPECT_EQ(message->BoutiqueImage.value_or(""), "boutique/share/1.jpg");
    EXPECT_EQ(message->BoutiqueThumbnailImage.value_or(""), "boutique/share/1.jpg");
}

// The panel closes itself when the game goes away, and what its close starts waits for the game to come back: until
// then the panel counts as open, and after it the flag is down and the queue that waited on it goes on.
TEST_F(MainMenuTest, TheMysteryPanelsCloseWhileAwayFinishesOnResume)
{
    Game->MysteryService = New<Korrin::Services::MysteryService>(Data);
    int closed = 0;
    Menu->ShowMysteryPanel(0, [&] { ++closed; });
    Settle();
    ASSERT_TRUE(IsVisible("BtnClose"));
    EXPECT_TRUE(Game->IsMysteryPanelShowing);

    Menu->PauseGame();
    Tap("BtnClose");
    Settle();
    EXPECT_FALSE(IsVisible("BtnClose"));
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(Game->IsMysteryPanelShowing);
    Menu->ResumeGame();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Game->IsMysteryPanelShowing);

    // From the queue: the chain goes on past the panel to the entries behind it.
    Queue({QueuePopupState::MysteryBox, QueuePopupState::SmartAds});
    Settle();
    ASSERT_TRUE(IsVisible("BtnClose"));
    Menu->PauseGame();
    Tap("BtnClose");
    Settle();
    EXPECT_EQ(Menu->CurrentState(), MainState::Popup);
    Menu->ResumeGame();
    RunFrames(3);
    ExpectOrdinaryPlay("the panel closed while away");
}

// A free pick waiting opens the mystery panel by itself once a run. The start finds the server's time not yet known and
// leaves the opening to the next return to ordinary play, which opens it; once closed it does not come back on its
// own, neither as the game returns from the background nor as it enters ordinary play again, though picks still wait.
TEST_F(MainMenuTest, AWaitingFreePickOpensTheMysteryPanelByItselfOnceARun)
{
    Game->MysteryService = New<Korrin::Services::MysteryService>(Data);
    Player()->UserLevel.SetSilently(99);
    Player()->MysteryBoxPick.SetSilently(2);
    Data->AddUserUnlockItem(UnlockTypeEnum::Item, Game->MysteryService->FirstItemIdToGet());
    ASSERT_FALSE(Game->IsMysteryLocked());
    ASSERT_TRUE(Game->MysteryService->IsUnlockFirstItem());

    Vessa::GameTime::SetStartGameServerTime(DateTime::MinValue());
    Menu->CheckAndShowMysteryPanel(true);
    Settle();
    EXPECT_FALSE(IsVisible("BtnClose")) << "the panel waits for the server's time";
    EXPECT_TRUE(Game->CanAutoShowMysteryPenal);

    Vessa::GameTime::SetStartGameServerTime(DateTime(2030, 5, 17, 9, 0, 0));
    Queue({QueuePopupState::SmartAds});
    Settle();
    ASSERT_TRUE(IsVisible("BtnClose")) << "entering ordinary play opens the panel for the waiting pick";
    Tap("BtnClose");
    Settle();
    ExpectOrdinaryPlay("the panel that opened by itself closed");

    for (int round = 0; round < 3; ++round) {
        Vessa::GameTime::SetStartGameServerTime(DateTime(2030, 5, 17, 9, 0, 0));
        Menu->PauseGame(), Menu->ResumeGame();
        Queue({QueuePopupState::SmartAds});
        Settle();
        EXPECT_FALSE(IsVisible("BtnClose")) << "round " << round;
    }
    EXPECT_EQ(Game->AutoShowMysteryPenalCount, 1);
    ExpectOrdinaryPlay("the later returns");
    Vessa::GameTime::SetStartGameServerTime(DateTime::MinValue());
}

// The back key closes the panel drawn on top, as its close button would: the store (here it cannot sell), the VIP
// panel and the mystery panel, which the menu's own answers wait behind. An alert over a panel keeps the key, and the
// panel under it stays.
TEST_F(MainMenuTest, TheBackKeyClosesThePanelOnTopWhateverOpenedIt)
{
    Game->MysteryService = New<Korrin::Services::MysteryService>(Data);
    int storeClosed = 0;
    bool openDuringCallback = false;
    Menu->ShowIapPanel(CurrencyType::CURRENCY_GEM, 0, [&] {
        ++storeClosed;
        openDuringCallback = Game->IsIapPanelShowing;
    });
    Settle();
    ASSERT_TRUE(IsVisible("ShowGemButton"));
    Menu->AndroidBack();
    Settle();
    EXPECT_FALSE(IsVisible("ShowGemButton"));
    EXPECT_EQ(storeClosed, 1);
    EXPECT_TRUE(openDuringCallback) << "the store counts as open while its callback runs";
    EXPECT_FALSE(Game->IsIapPanelShowing);

    Menu->StatusBar->ShowVIPPanel();
    Settle();
    ASSERT_TRUE(Game->IsVipPanelShowing);
    Menu->AndroidBack();
    Settle();
    EXPECT_FALSE(Game->IsVipPanelShowing);

    int mysteryClosed = 0;
    Menu->ShowMysteryPanel(0, [&] { ++mysteryClosed; });
    Settle();
    ASSERT_TRUE(IsVisible("BtnClose"));
    int answered = 0;
    Menu->ShowAlert(AlertFactory::Create("Over the boxes", "Asks first.", true, "Okay"), [&] { ++answered; });
    RunSeconds(0.5);
    ASSERT_EQ(TextOf("AlertView/Frame/Message"), "Asks first.");
    Menu->AndroidBack();
    RunSeconds(0.5);
    EXPECT_TRUE(IsVisible("AlertView"));
    EXPECT_TRUE(IsVisible("BtnClose"));
    EXPECT_EQ(answered, 0);
    Tap("AlertView/Frame/Button");
    RunSeconds(0.5);
    EXPECT_FALSE(IsVisible("AlertView"));
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(mysteryClosed, 0);
    Menu->AndroidBack();
    Settle();
    EXPECT_FALSE(IsVisible("BtnClose"));
    EXPECT_EQ(mysteryClosed, 1);
    EXPECT_FALSE(Game->IsMysteryPanelShowing);
    ExpectOrdinaryPlay("every panel closed by the back key");
}

// A tap on the boutique closes the open screen, unless the boutique took the tap itself (a wall papered, a cell laid, a
// piece put down or picked) or a decoration is in hand. In the Normal state it asks for nothing; every tap closes the
// boost toggle.
TEST_F(MainMenuTest, ATapOnTheBoutiqueClosesTheOpenScreenUnlessTheBoutiqueTookIt)
{
    struct Case {
        const char* name;
        bool takenByBoutique;
        bool canClickToClose;
        MainState after;
    };
    Menu->DecorateViewModel = New<DecorateViewModel>();
    for (const Case& c : {Case{"a tap on nothing", false, true, MainState::Normal},
                          Case{"a tap the boutique took", true, true, MainState::Map},
                          Case{"a tap with a decoration in hand", false, false, MainState::Map}}) {
        SCOPED_TRACE(c.name);
        StateService::Instance()->GoToMapState();
        RunFrames(2);
        ASSERT_EQ(Menu->CurrentState(), MainState::Map);
        Game->CanClickToClose = c.canClickToClose;
        Menu->EnableBoostToggle = true;
        Menu->OnTapScreen(c.takenByBoutique);
        RunFrames(2);
        EXPECT_EQ(Menu->CurrentState(), c.after);
        EXPECT_FALSE(Menu->EnableBoostToggle);
        Game->CanClickToClose = true;
        StateService::Instance()->GoToNormalState();
        RunFrames(2);
    }
    int requests = 0;
    const Subscription counting = Messenger::Subscribe<ChangeStateMessage>([&](const auto&) { ++requests; });
    Menu->OnTapScreen();
    RunFrames(2);
    EXPECT_EQ(requests, 0) << "a tap in the Normal state asks for no state";
    ExpectOrdinaryPlay("after the taps");
}

// A winner's record whose pictures come in late is offered on the main screen, but not in a player's first session,
// which offers no contest record at all: it waits for the next one.
TEST_F(MainMenuTest, AWinnerThatComesInLateWaitsOutTheFirstSession)
{
    const auto contests = Game->ContestService;
    ASSERT_FALSE(contests->CanJoinContest());
    contests->ContestWinneropupDataQueue.push_back(New<Korrin::Services::ContestService::ResultPopupData>());
    const auto queued = [&] { return Game->QueuePopupService->QueueCount(); };
    Menu->isFirstLaunch = true;
    Menu->OnContestPopupReady();
    EXPECT_EQ(queued(), 0);
    EXPECT_FALSE(Menu->ContestWinnerShown);

    Menu->isFirstLaunch = false;
    Menu->OnContestPopupReady();
    RunFrames(3);
    EXPECT_TRUE(Menu->ContestWinnerShown) << "offered in a later session";
    EXPECT_EQ(Menu->CurrentState(), MainState::Popup) << "its turn has come";
    contests->ContestWinneropupDataQueue.clear();
}

// A check of what waits to be shown looks a frame after it is asked, and queues its popup once however often asked.
TEST_F(MainMenuTest, AResultCheckQueuesItsPopupAFrameLaterAndOnce)
{
    const auto contests = Game->ContestService;
    ASSERT_FALSE(contests->CanJoinContest());
    contests->ContestWinneropupDataQueue.push_back(New<Korrin::Services::ContestService::ResultPopupData>());
    Game->IsCollectCurrencyPanelShowing = true;
    Menu->OnContestPopupReady();
    Menu->OnContestPopupReady();
    EXPECT_FALSE(Menu->ContestWinnerShown);
    EXPECT_EQ(Game->QueuePopupService->QueueCount(), 0);
    RunFrames(2);
    EXPECT_TRUE(Menu->ContestWinnerShown);
    EXPECT_EQ(Game->QueuePopupService->QueueCount(), 1);
    EXPECT_EQ(Menu->CurrentState(), MainState::Normal) << "not while a card is open";
    Game->IsCollectCurrencyPanelShowing = false;
    contests->ContestWinneropupDataQueue.clear();
}

// The steps of the start and of the return that read or write the player's row, the game controller's flags and the
// deals' lists, which the tick and the screens use unlocked, stay on the main thread, still deferred to later frames.
// With the one worker of the shared pool held, none of them leaves work waiting for it.
TEST_F(MainMenuTest, TheStartAndTheReturnLeaveNoWorkToTheSharedWorkers)
{
    auto& pool = Vessa::Threading::ThreadService::WorkerPool();
    // Quitting a game shuts them down for good, and every test of this file quits one; ctest runs each test alone.
    if (pool.IsShutDown())
        GTEST_SKIP() << "the shared workers were shut down by a game that quit earlier in this run";
    // The minutes stand only for a hang: on a busy machine under the sanitizers a worker can take many seconds to
    // finish what it has, or to pick up what it is given.
    constexpr auto Hang = std::chrono::minutes(2);
    ASSERT_TRUE(pool.WaitForIdle(Hang));
    const int minThreads = pool.MinThreads(), maxThreads = pool.MaxThreads();
    pool.SetMaxThreads(1);
    std::promise<void> release;
    const auto held = pool.Queue([gate = release.get_future().share()] { gate.wait(); });
    for (const auto end = std::chrono::steady_clock::now() + Hang;
         pool.BusyThreads() < 1 && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(pool.BusyThreads(), 1);
    ASSERT_EQ(pool.QueuedItems(), 0);

    Game->SpecialDealService = New<Korrin::Services::SpecialDealService>(UserDataService::Instance(), nullptr);
    Game->QoxaBundleUpdateService = New<Korrin::Services::QoxaBundleUpdateService>();
    Game->QoxaBundleUpdateService->Init();
    ASSERT_TRUE(Game->QoxaBundleUpdateService->UseNewBundleUpdateService());
    // A player past the first levels, without the level-up that reaching them brings.
    Player()->UserLevel.SetSilently(4);
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"the return", [&] { Menu->PauseGame(), Menu->ResumeGame(); }},
        {"the mystery decision at the start", [&] { Menu->CheckAndShowMysteryPanel(true); }},
        {"the mystery decision on return", [&] { Menu->CheckAndShowMysteryPanel(false); }},
        {"the contest's refresh", [&] { Menu->TryShowContestStartedPopup(); }},
        {"the level's downloads", [&] { Menu->ViewDidLoad(); }},
    };
    for (const auto& [name, step] : steps) {
        const int waiting = pool.QueuedItems();
        step();
        EXPECT_EQ(pool.QueuedItems(), waiting) << name << " left work to a worker";
    }
    // The downloads' own transfers are the workers' work; the level was handed to them already.
    Game->QoxaBundleUpdateService = nullptr;
    RunFrames(3);
    EXPECT_EQ(pool.QueuedItems(), 0) << "a deferred step left work to a worker";

    release.set_value();
    held->Wait();
    pool.SetMaxThreads(maxThreads);
    pool.SetMinThreads(minThreads);
    Game->SpecialDealService = nullptr;
}

// An answered poll pays what it names, whatever the case and spaces of the name; a name it does not know pays
// nothing. A product is unlocked once, and an answer under a claim is paid once.
TEST_F(MainMenuTest, AnAnsweredPollPaysItsReward)
{
    using Vessa::Services::Polljoy::IPolljoyService;
    using Vessa::Services::Polljoy::Poll;
    const auto polls = New<IPolljoyService>();
    ServiceContainer::Register<IPolljoyService>(polls);
    ServiceContainer::Register<Korrin::Services::StatisticsService>(New<Korrin::Services::StatisticsService>());
    Menu->PrepareForPollJoyReward();
    const auto user = Player();
    user->UserMaxKey = 99;
    struct Case {
        std::string Currency;
        int Amount;
        DistinctProperty<int> DB::UserData::* Balance;
    };
    for (const auto& [currency, amount, balance] : std::vector<Case>{{" Coin ", 100, &DB::UserData::UserCoin},
                                                                     {"GEM", 5, &DB::UserData::UserGem},
                                                                     {"key", 2, &DB::UserData::UserKey},
                                                                     {"ticket", 3, &DB::UserData::UserTicket},
                                                                     {"vip", 10, &DB::UserData::UserVIP_Pt}}) {
        SCOPED_TRACE(currency);
        const int before = ((*user).*balance).Get();
        polls->PJPollDidResponded(Poll{.PollId = 1, .VirtualAmount = amount, .VirtualCurrency = currency});
        EXPECT_EQ(((*user).*balance).Get(), before + amount);
    }

    const auto coins = user->UserCoin.Get(), gems = user->UserGem.Get();
    polls->PJPollDidResponded(Poll{.VirtualAmount = 50, .VirtualCurrency = "coins"});
    EXPECT_EQ(user->UserCoin.Get(), coins);
    EXPECT_EQ(user->UserGem.Get(), gems);

    const auto product = Data->GetProduct(700);
    ASSERT_TRUE(product);
    EXPECT_FALSE(Data->HasUserUnlockItem(*product));
    polls->PJPollDidResponded(Poll{.VirtualAmount = 700, .VirtualCurrency = "prod"});
    polls->PJPollDidResponded(Poll{.VirtualAmount = 700, .VirtualCurrency = "prod"});
    EXPECT_TRUE(Data->HasUserUnlockItem(*product));

    // An answer that the service granted again, after its first reply was lost, names the claim that it was sent
    // under: the save books the claim with the reward, and pays it once; a reward that cannot be saved books nothing
    // and is paid at the next grant.
    const int before = user->UserCoin;
    const Poll claimed{.PollId = 1, .VirtualAmount = 100, .VirtualCurrency = "coin", .Claim = "claim-1"};
    Data->Connection()->Execute("create temp trigger full before update on user_data when new.user_coin <> "
                                "old.user_coin begin select raise(abort, 'no room'); end");
    polls->PJPollDidResponded(claimed);
    EXPECT_EQ(user->UserCoin, before);
    Data->Connection()->Execute("drop trigger full");
    for (int grant = 0; grant < 2; ++grant)
        polls->PJPollDidResponded(claimed);
    EXPECT_EQ(user->UserCoin, before + 100);
    EXPECT_EQ(Data->GetSavedSetting("poll_1_claim", "poll_1_claim"), "claim-1");
}

// A poll reward that goes to the stash or to the season pass is saved in the commit that books its claim: the stash's
// gems with it, and the season's points and pass as a note that waits in the save for the season to open.
TEST_F(MainMenuTest, APollRewardForTheStashOrTheSeasonIsSavedWithItsClaim)
{
    using Vessa::Services::Polljoy::IPolljoyService;
    using Vessa::Services::Polljoy::Poll;
    const auto polls = New<IPolljoyService>();
    ServiceContainer::Register<IPolljoyService>(polls);
    Menu->PrepareForPollJoyReward();
    const int gems = Player()->StashGem;
    {
        const Commits commits(Data);
        polls->PJPollDidResponded(
            Poll{.PollId = 3, .VirtualAmount = 10, .VirtualCurrency = "ss_gem", .Claim = "claim-3"});
        ASSERT_FALSE(commits.Tables().empty());
        EXPECT_THAT(commits.Tables().front(), testing::IsSupersetOf({"user_config", "user_data"}));
    }
    EXPECT_EQ(Data->Table<DB::UserData>().ToList().front()->StashGem.Get(), gems + 10);

    polls->PJPollDidResponded(Poll{.PollId = 4, .VirtualAmount = 40, .VirtualCurrency = "sp_pt", .Claim = "claim-4"});
    polls->PJPollDidResponded(Poll{.PollId = 5, .VirtualCurrency = "sp_pc", .Claim = "claim-5"});
    const auto owed = Json::TryParse(Data->GetSavedSetting("season_pass_owed", "season_pass_owed"));
    ASSERT_TRUE(owed);
    EXPECT_EQ((*owed)["points"].AsInt(), 40);
    EXPECT_TRUE((*owed)["premium"].AsBool());
}

// A ticket drawn for a vote, a clean-up or gems spent is earned in the commit that moves the next draw's date on: in
// two, a kill between them lost it.
TEST_F(MainMenuTest, ADrawnTicketIsEarnedInTheCommitOfItsDraw)
{
    Player()->UserLevel = 99;
    const int tickets = Player()->UserTicket;
    {
        const Commits commits(Data);
        Menu->TryShowVoteRewardTicketViewModel();
        Menu->TryShowCleanupRewardTicketViewModel();
        EXPECT_TRUE(Menu->TryShowSpendGemRewardTicketViewModel());
        EXPECT_EQ(commits.Tables().size(), 3U) << "one commit for each draw and its tickets";
    }
    EXPECT_GE(Data->Table<DB::UserData>().ToList().front()->UserTicket.Get(), tickets + 3);
}

// A clean-up's tickets, earned away from the boutique, take the game back to Normal under their card: what entering
// Normal finds to show (here a contest's record that came in on the map) waits for the card to close rather than
// opening over it.
TEST_F(MainMenuTest, ARewardCardHoldsBackWhatGoingBackToNormalFindsToShow)
{
    Player()->UserLevel.SetSilently(99);
    Menu->isFirstLaunch = false;
    const auto contests = Game->ContestService;
    StateService::Instance()->GoToMapState();
    RunFrames(3);
    ASSERT_EQ(Menu->CurrentState(), MainState::Map);
    // The results of a player who may enter contests, the winners of one who may not.
    const auto result = New<Korrin::Services::ContestService::ResultPopupData>();
    contests->ContestWinneropupDataQueue.push_back(result);
    contests->ContestResultPopupDataQueue.push_back(result);
    Menu->OnContestPopupReady();
    ASSERT_FALSE(Menu->ContestWinnerShown || Menu->ContestResultShown) << "it waits for the boutique";

    Menu->TryShowCleanupRewardTicketViewModel();
    RunFrames(2);
    EXPECT_TRUE(Menu->ContestWinnerShown || Menu->ContestResultShown) << "queued on the way back";
    EXPECT_EQ(Menu->CurrentState(), MainState::Normal) << "and waiting for the card";
    EXPECT_TRUE(Game->IsCollectCurrencyPanelShowing);
    contests->ContestWinneropupDataQueue.clear();
    contests->ContestResultPopupDataQueue.clear();
}

namespace {
/// A game service whose interactive sign-in fails, and counts its attempts.
class RefusingGameService : public Object, public Vessa::Services::GooglePlayGameServices::IGooglePlayGameServices {
public:
    int Attempts = 0;

    void SignIn(Callback, Callback failed) override
    {
        ++Attempts;
        failed("refused");
    }
    void SilentSignIn(Callback, Callback) override { ADD_FAILURE() << "the automatic sign-in is an interactive one"; }
    bool IsSignedIn() const override { return false; }
    void SignOut() override {}
    void ShowAchievements() override {}
    void UnlockAchievement(const std::string&, bool) override {}
    void ShowLeaderboards() override {}
    void SubmitScore(const std::string&, std::int64_t, const std::string&) override {}
};
}

// Showing the menu signs no one in. The automatic sign-in, run, waits a frame and asks only a player far enough; one
// refused sign-in is remembered, and the next try asks nothing.
TEST_F(MainMenuTest, TheAutomaticSignInIsTriedOnlyWhenRunAndOnlyOnce)
{
    const auto service = New<RefusingGameService>();
    ServiceContainer::Register<Vessa::Services::GooglePlayGameServices::IGooglePlayGameServices>(service);
    Game->QoxaGooglePlayGameServices = New<Korrin::Services::QoxaGooglePlayGameServices>();
    const auto signIn = [&] {
        Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(Menu->AutoSignInGooglePlay());
    };

    Game->GoogleSignInPromptLevel = Player()->UserLevel;
    Menu->ViewDidLoad();
    RunFrames(3);
    EXPECT_EQ(service->Attempts, 0) << "the menu does not start it";

    Game->GoogleSignInPromptLevel = Player()->UserLevel + 1;
    signIn();
    RunFrames(3);
    EXPECT_EQ(service->Attempts, 0) << "below the prompt level";

    Game->GoogleSignInPromptLevel = Player()->UserLevel;
    signIn();
    EXPECT_EQ(service->Attempts, 0) << "not before the end of the frame";
    RunFrames(3);
    EXPECT_EQ(service->Attempts, 1);
    EXPECT_TRUE(UserConfigService::Instance()->GetBool(UserConfigKey::GooglePlayGameExplicitlySignOut));

    signIn();
    RunFrames(3);
    EXPECT_EQ(service->Attempts, 1);
    Game->QoxaGooglePlayGameServices = nullptr;
}

// The view's load queues the cross-promotion check ahead of the ordinary work, and a second load of the same menu
// queues no second one.
// The state asked for again runs its callback alone; a boost state is only left into: the state before it is left,
// nothing is entered, and the next request leaves nothing.
TEST_F(MainMenuTest, TheSameStateRunsTheCallbackAloneAndABoostStateEntersNothing)
{
    auto& furniture = *Game->FurnitureService;
    furniture.CanDoNormalAction = false;
    bool called = false;
    StateService::Instance()->GoToNormalState([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(furniture.CanDoNormalAction) << "Normal is neither left nor entered again";
    furniture.CanDoNormalAction = true;

    StateService::Instance()->GoToBoostTipsState();
    EXPECT_EQ(Menu->CurrentState(), MainState::BoostTips);
    EXPECT_FALSE(furniture.CanDoNormalAction) << "Normal was left";
    EXPECT_FALSE(Game->CharacterService->CanDoNormalAction());

    StateService::Instance()->GoToNormalState();
    RunFrames(2);
    ExpectOrdinaryPlay("back from the boost state");
}

TEST_F(MainMenuTest, TheFirstLoadOfTheViewAloneQueuesTheCrossPromotionCheck)
{
    const auto dispatcher = Vessa::Threading::UIThreadDispatcher::Instance();
    const int before = dispatcher->GetSuperQueueActiveCount();
    Menu->ViewDidLoad();
    EXPECT_EQ(dispatcher->GetSuperQueueActiveCount(), before + 1);
    Menu->ViewDidLoad();
    EXPECT_EQ(dispatcher->GetSuperQueueActiveCount(), before + 1);
}

/// The menu with a decorate screen, whose furniture tabs are drawn again for a new level and whose capacity counters
/// need a rack, a table and an expansion in the data; and a listener of the game's events that notes each level told.
class LevelUpTest : public MainMenuTest {
protected:
    struct LevelListener : IGameEvent {
        std::vector<int> Levels;
        void ReachLevel(int level) override { Levels.push_back(level); }
    };

    void AddRows() override
    {
        for (const int type : {1, 2, -1})
            Add<DB::Furniture>(
                [&](auto& f) { f.FurnitureId = 10 + type, f.FurnitureTypeId = type, f.SizeX = f.SizeZ = 1; });
    }

    void SetUp() override
    {
        MainMenuTest::SetUp();
        Menu->DecorateViewModel = New<::DecorateViewModel>();
        Menu->DecorateViewModel.Get()->Init();
        EventController::Instance()->AddController(Levels);
    }

    const Ptr<LevelListener> Levels = New<LevelListener>();
};

// A level reached is told to the game's listeners, such as the season's tasks, and a full disk may be told once
// more in the new level.
TEST_F(LevelUpTest, ALevelReachedIsToldToTheListenersAndOpensTheDiskFullNoticeAgain)
{
    const auto stats = Data->UserStatLogger();
    stats->TotalDiskFullPopups = 1;
    Data->UserData()->UserLevel = 2;
    RunFrames(3);
    EXPECT_THAT(Levels->Levels, testing::ElementsAre(2));
    EXPECT_EQ(stats->TotalDiskFullPopups.Get(), 0);
}

// Experience that takes the player two levels at once shows one level-up panel, for the level she reached, with that
// level's rewards; the second level's entry then opens nothing, and she is back in ordinary play.
TEST_F(LevelUpTest, TwoLevelsAtOnceShowOnePanelForTheLevelReached)
{
    Data->EarnXp(Data->GetLevelConfig(1)->RequireXp + Data->GetLevelConfig(2)->RequireXp);
    Settle();
    ASSERT_EQ(Data->UserData()->UserLevel.Get(), 3);
    EXPECT_EQ(Menu->CurrentState(), MainState::Popup);
    ASSERT_TRUE(BaseViewModel::GetVisibleViewModel().As<LevelUpPanelViewModel>());
    EXPECT_EQ(TextOf("TitleLabel"), "You Reached Level 3!");
    EXPECT_EQ(TextOf("CoinLabel"), std::to_string(Data->GetLevelConfig(3)->RewardCoin));
    EXPECT_EQ(TextOf("LevelUpMessageLabel"), Data->GetLevelConfig(3)->LevelUpMessage);

    Tap("CollectButton");
    Settle();
    EXPECT_FALSE(BaseViewModel::GetVisibleViewModel().As<LevelUpPanelViewModel>());
    EXPECT_EQ(Menu->CurrentState(), MainState::Normal);
    EXPECT_EQ(Game->QueuePopupService->QueueCount(), 0);
}

// A level reached by experience whose save fails, as on a full disk, is taken back with it in memory too: left there,
// it would be saved without its slots and rewards by the next write that succeeds. No panel congratulates the player on
// it; once the disk has room the same experience brings the level, its rewards and its panel.
TEST_F(LevelUpTest, ALevelWhoseSaveFailsIsTakenBackWithoutAPanelAndComesOnceThereIsRoom)
{
    Settle();
    const int coins = Data->UserData()->UserCoin;
    const int xp = Data->UserData()->UserXp;
    const int needed = Data->GetLevelConfig(1)->RequireXp - xp;
    {
        const FullDisk full(1000);
        EXPECT_THROW(Data->EarnXp(needed), SQLite::SQLiteException);
        RunFrames(3);
    }
    Settle();
    EXPECT_EQ(Data->UserData()->UserLevel.Get(), 1);
    EXPECT_EQ(Data->UserData()->UserXp.Get(), xp);
    EXPECT_EQ(Data->UserData()->UserCoin.Get(), coins);
    EXPECT_FALSE(BaseViewModel::GetVisibleViewModel().As<LevelUpPanelViewModel>()) << TextOf("TitleLabel");

    Data->EarnXp(needed);
    Settle();
    EXPECT_EQ(Data->UserData()->UserLevel.Get(), 2);
    EXPECT_EQ(Data->UserData()->UserCoin.Get(), coins + Data->GetLevelConfig(2)->RewardCoin);
    ASSERT_TRUE(BaseViewModel::GetVisibleViewModel().As<LevelUpPanelViewModel>());
    EXPECT_EQ(TextOf("TitleLabel"), "You Reached Level 2!");
}

// Two levels announced in one commit that then fails are both taken back, the higher one too: the next level reached,
// the lower of the two, is announced again, to the listeners and with its panel, though a higher one was announced.
TEST_F(LevelUpTest, TwoLevelsTakenBackTogetherLetTheLowerOneBeAnnouncedAgain)
{
    Settle();
    ASSERT_GT(Data->GetLevelConfig(3)->RewardCoin, 0);
    const int coins = Data->UserData()->UserCoin;
    const int toSecond = Data->GetLevelConfig(1)->RequireXp - Data->UserData()->UserXp;
    // The third level's coins are the write that fails, once that level has been announced as well.
    int announced = 0;
    const auto heard = Data->UserData()->PropertyChanged.Subscribe(
        [&](const PropertyChange& change) { announced += change.Name == "UserLevel"; });
    Data->Connection()->Execute("create temp trigger full before update on user_data when new.user_level = 3 and "
                                "new.user_coin <> old.user_coin begin select raise(abort, 'no room'); end");
    EXPECT_THROW(Data->EarnXp(toSecond + Data->GetLevelConfig(2)->RequireXp), SQLite::SQLiteException);
    Data->Connection()->Execute("drop trigger full");
    EXPECT_EQ(announced, 3) << "the second level, the third, and the first read back";
    Settle();
    EXPECT_EQ(Data->UserData()->UserLevel.Get(), 1);
    EXPECT_EQ(Data->UserData()->UserCoin.Get(), coins);
    EXPECT_FALSE(BaseViewModel::GetVisibleViewModel().As<LevelUpPanelViewModel>()) << TextOf("TitleLabel");
    const auto heardBefore = Levels->Levels.size();

    Data->EarnXp(toSecond);
    Settle();
    EXPECT_EQ(Data->UserData()->UserLevel.Get(), 2);
    EXPECT_EQ(Data->UserData()->UserCoin.Get(), coins + Data->GetLevelConfig(2)->RewardCoin);
    EXPECT_THAT(std::vector(Levels->Levels.begin() + static_cast<std::ptrdiff_t>(heardBefore), Levels->Levels.end()),
                testing::ElementsAre(2));
    ASSERT_TRUE(BaseViewModel::GetVisibleViewModel().As<LevelUpPanelViewModel>());
    EXPECT_EQ(TextOf("TitleLabel"), "You Reached Level 2!");
}

/// A collection of the player's in progress, a booster that the poll may give, and a bundle of the chic choice.
class PollRewardTest : public MainMenuTest {
protected:
    void AddRows() override
    {
        Add<DB::MysterySet>([](auto& set) { set.MysterySetId = 8, set.DisplayName = "Set 8", set.UnlockLevel = 1; });
        Add<DB::UserMysterySet>([](auto& row) { row.MysterySetId = 8, row.State = "progress"; });
        Add<DB::Booster>([](auto& row) { row.BoosterId = 2, row.TypeName = "sold_out", row.DisplayName = "Speed"; });
        Add<DB::ChicChoice>([](auto& row) {
            row.ChicChoiceId = 5, row.Title = "Bundle 5", row.Sku = "qoxa_chic_5", row.Duration = -1;
        });
    }

    void Answer(const std::string& currency, int amount, const std::string& response = {},
                const std::string& rewarded = {})
    {
        Polls->PJPollDidResponded(Vessa::Services::Polljoy::Poll{.PollId = 2,
                                                                 .VirtualAmount = amount,
                                                                 .VirtualCurrency = currency,
                                                                 .Response = response,
                                                                 .VirtualResponse = rewarded,
                                                                 .PollText = "Which look?"});
    }

    Ptr<Vessa::Services::Polljoy::IPolljoyService> Polls = New<Vessa::Services::Polljoy::IPolljoyService>();
};

// A poll may finish one of the player's collections, give boosters of the kind its name ends in, or buy a bundle of
// the chic choice. A booster's name without a number after its "_" is only warned of, and gives nothing; a poll to
// rate the game whose answer is not the rewarded one writes no closing line.
TEST_F(PollRewardTest, APollFinishesACollectionGivesBoostersAndBuysABundle)
{
    ServiceContainer::Register<Vessa::Services::Polljoy::IPolljoyService>(Polls);
    ServiceContainer::Register<Korrin::Services::StatisticsService>(New<Korrin::Services::StatisticsService>());
    Game->MysteryService = New<Korrin::Services::MysteryService>(Data);
    Game->BoosterService = New<BoosterService>();
    Game->ChicChoiceService = New<ChicChoiceService>();
    Menu->PrepareForPollJoyReward();

    Answer("collr", 8);
    EXPECT_EQ(Game->MysteryService->GetUserMysterySet(8)->State.Get(), "finish");
    EXPECT_EQ(Data->Table<DB::UserMysterySet>().ToList().front()->State.Get(), "finish") << "saved";

    Answer(" Booster_2 ", 3);
    const auto booster = Game->BoosterService->Find(2);
    ASSERT_TRUE(booster);
    EXPECT_EQ(booster->Quantity, 3);
    std::string log;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) { log += entry.Text + "\n"; });
    for (const char* bad : {"booster_x", "booster"}) {
        SCOPED_TRACE(bad);
        Answer(bad, 1);
        EXPECT_THAT(log, testing::HasSubstr("caught error when getting booster from poll:\n"));
    }
    EXPECT_EQ(booster->Quantity, 3);

    Answer("chic_choice", 5);
    const auto bought = Data->Table<DB::UserChicChoice>().Where(&DB::UserChicChoice::ChicChoiceId, 5).ToList();
    ASSERT_EQ(bought.size(), 1U);
    EXPECT_TRUE(bought.front()->IsPurchased);

    log.clear();
    Answer("rateus", 0, "Later", "Love it");
    EXPECT_THAT(log, testing::HasSubstr("response: Later"));
    EXPECT_THAT(log, testing::HasSubstr("virtural: Love it"));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("Which look?:rateus:0")));
    Answer("rateus", 0, "Love it", "Love it");
    EXPECT_THAT(log, testing::HasSubstr("Which look?:rateus:0")) << "the rewarded answer goes on to the store";
}

// The offer's button counts whole seconds of its ticks, a tenth of a second each, down to "0s" for the last nine; with
// nothing to count, as offline, it reads "0s" too. It counts to the next offer once the first has ended.
TEST_F(MainMenuTest, TheOffersButtonCountsWholeSecondsDownToNought)
{
    Game->AdsOfferService = New<Korrin::Services::AdsOfferService>();
    const auto button = Spawn(R"(<Box class="AdsOfferMenuButton">
        <Button id="AdsOfferButton"><Sprite id="AdsOfferBtnBackground"/><Picture id="AdsOfferIcon"/>
        <Label id="AdsOfferTimerLabel"/></Button></Box>)");
    RunFrames(2);
    const auto label = button->GetComponentInChildren<Ui::Label>(true);
    EXPECT_EQ(label->Text(), "0s");
    for (const auto& [ticks, shown] : std::vector<std::pair<int, std::string>>{
             {310, "31s"}, {2760, "276s"}, {19, "1s"}, {10, "1s"}, {9, "0s"}, {0, "0s"}}) {
        Menu->AdsOfferRemainingGameTime = ticks;
        EXPECT_EQ(label->Text(), shown) << ticks;
    }
    Menu->NextAdsOfferRemainingGameTime = 605;
    Menu->ShowNextAdsOfferRemainingTime = true;
    EXPECT_EQ(label->Text(), "60s");
    Game->AdsOfferService = nullptr;
}

// An offer is shown whether or not a video is ready: its panel's video button says why none plays.
TEST_F(MainMenuTest, AnOfferDrawnWithNoVideoReadyIsShownForItsDurationAndASecond)
{
    ASSERT_FALSE(AdsManager::IsRewardedVideoReady());
    const auto offers = Game->AdsOfferService = New<Korrin::Services::AdsOfferService>();
    offers->NextOfferType = Korrin::Services::AdsOfferService::OfferType::Gems;
    offers->AdsOfferShowDuration = 45;
    Menu->HasAdsOffer();
    RunFrames(5);
    EXPECT_TRUE(offers->EnabledAdsOffer);
    EXPECT_FALSE(offers->GeneratingAdsOffer);
    EXPECT_EQ(Menu->AdsOfferRemainingGameTime.Get(), 460);
    EXPECT_EQ(Menu->AdsOfferIconTexture.Get(), "ads_offer/offer_icon.png");
    EXPECT_FALSE(Menu->ShowNextAdsOfferRemainingTime);
    Game->AdsOfferService = nullptr;
}

// What the menu and its bar offer that none of their buttons calls: the cross-promotion's reset, which says so when
// done, the contests' "coming soon", the notice that the game has changed for good after the frame, the decorate
// screen's snapshot mode, and the contest indicator hidden and shown again while it shows.
TEST_F(MainMenuTest, TheMenusUnboundCommandsSayWhatTheyDid)
{
    const auto closeAlert = [&](const std::string& message) {
        RunSeconds(0.5);
        ASSERT_TRUE(IsVisible("AlertView"));
        EXPECT_THAT(TextOf("AlertView/Frame/Message"), testing::StartsWith(message));
        Tap("AlertView/Frame/Button");
        RunSeconds(0.5);
        EXPECT_FALSE(IsVisible("AlertView"));
    };
    Menu->ContestCommand.Execute();
    closeAlert("Coming Soon.");

    Menu->ResetCrossPromoCommand.Execute();
    RunSeconds(0.5);
    EXPECT_FALSE(IsVisible("AlertView")) << "nothing to reset without the service";
    ServiceContainer::Register<Korrin::Services::QoxaCrossPromoService>(New<Korrin::Services::QoxaCrossPromoService>());
    Menu->ResetCrossPromoCommand.Execute();
    closeAlert("Cross Promo Reset.");

    bool confirmed = false;
    Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(
        Menu->ShowSorryResetAlert([&] { confirmed = true; }));
    closeAlert("Hi we've made a huge change");
    EXPECT_TRUE(confirmed);

    const auto decorate = New<DecorateViewModel>();
    Menu->DecorateViewModel = decorate;
    Menu->StatusBar->SnapBoutiqueCommand.Execute();
    EXPECT_TRUE(decorate->IsSnapShot) << "the bar puts the decorate screen into its snapshot mode";
    decorate->SnapshotBackCommand.Execute();
    EXPECT_FALSE(decorate->IsSnapShot);

    Menu->StatusBar->ChicChoiceCommand.Execute();
    RunFrames(3);
    EXPECT_EQ(Menu->CurrentState(), MainState::Popup) << "the chic choice opens in its turn of the popups";
    Settle();
    Shot("chic-choice-from-the-bar");
    EXPECT_TRUE(IsVisible("\"Chic Choice\""));
    EXPECT_EQ(Game->QueuePopupService->QueueCount(), 0);
    Menu->AndroidBack();
    Settle();

    auto& indicator = *Menu->StatusBar->ContestIndicatorViewModel;
    indicator.IsShow = true;
    indicator.IsTextureShow = true;
    Menu->HiddenConestIndicatorViewModel();
    EXPECT_FALSE(indicator.IsTextureShow);
    Menu->ShowConestIndicatorViewModel();
    EXPECT_TRUE(indicator.IsTextureShow);
}

TEST_F(MainMenuTest, ClosingTheGrowthFundsPanelHasTheBarReadItsButtonAgain)
{
    const bool before = Menu->RefreshGrowthFundIndicator.Get();
    New<EventGrowthFundViewModel>()->Close();
    EXPECT_NE(Menu->RefreshGrowthFundIndicator.Get(), before) << "the bar's fund button is read afresh";
}

/// The status bar of the shipped template, over the menu's own bar.
class StatusBarTest : public MainMenuTest {
protected:
    void SetUp() override
    {
        MainMenuTest::SetUp();
        const auto root = Scene::Find("UI Root (UI)");
        ASSERT_TRUE(root);
        View = Spawn(R"(<Include template="Views/UI/StatusBarView"/>)", root->GetTransform())
                   ->GetComponent<StatusBarView>();
        View->SetViewModel(Menu->StatusBar);
        RunFrames(2);
    }

    Handle<StatusBarView> View;
};

// Behind the screens the bar's panels all lie behind them, but for the viewer of a shared look, which stays in front;
// over the screens they all lie over the root panel.
TEST_F(StatusBarTest, ThePanelsFollowTheBarsDepth)
{
    const auto panels = View->RootPanel->GetObject()->GetComponentsInChildren<Ui::Panel>(true);
    ASSERT_GE(panels.size(), 3u) << "the root, the download popup's and the viewer's";
    Menu->StatusBar->SetPanelDepth(-8, false);
    RunFrames(1);
    EXPECT_EQ(View->RootPanel->Depth(), -7);
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel->GetObject()->Name());
        if (panel->GetObject()->Name() == StatusBarView::FrontPanelName)
            EXPECT_GT(panel->Depth(), 0);
        else
            EXPECT_LT(panel->Depth(), 0);
    }
    Menu->StatusBar->SetPanelDepth(13, true);
    RunFrames(1);
    EXPECT_EQ(View->RootPanel->Depth(), 14);
    for (const auto& panel : panels)
        if (panel != View->RootPanel)
            EXPECT_GE(panel->Depth(), 16) << panel->GetObject()->Name();
}

// The chat slides from out of sight to its open place and back; opened and closed again within a tenth of a second,
// it ends closed.
TEST_F(StatusBarTest, TheChatSlidesAndAQuickToggleEndsClosed)
{
    const auto chat = View->ChatContainer->GetTransform();
    const float width = static_cast<float>(View->ChatContainer->Width());
    ASSERT_GT(width, 0);
    const float closed = View->ChatContainerPosX - width, open = View->ChatContainerPosX + width;
    for (int frame = 0; frame < 15; ++frame) {
        EXPECT_LE(chat->LocalPosition().X + width / 2, -640) << "the chat closes out of sight as the bar binds";
        RunFrames(1);
    }
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(chat->LocalPosition().X, closed);
    EXPECT_LE(closed + width / 2, -640) << "the closed chat shows at the left edge";

    Menu->StatusBar->IsOpenChat = true;
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(chat->LocalPosition().X, open);
    Menu->StatusBar->IsOpenChat = false;
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(chat->LocalPosition().X, closed);

    Menu->StatusBar->IsOpenChat = true;
    RunSeconds(0.05);
    Menu->StatusBar->IsOpenChat = false;
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(chat->LocalPosition().X, closed);
}

// With the mystery boxes open to the player, a collection that is new lights the button's badge, and a free pick
// waiting lights it too and swings the button every 2.3 seconds, until the pick is taken.
TEST_F(StatusBarTest, AWaitingPickSwingsTheMysteryButtonAndANewCollectionLightsItsBadge)
{
    for (const auto& row : Data->GeneralConfigList())
        if (row->Key == "MysteryBoxUnlockLevel")
            row->Value = "1";
    Menu->SlotPanel->IsShow = true;
    RunFrames(1);
    const auto button = View->MysteryBtn->GetObject();
    const auto badge = View->MysteryIndicator->GetObject();
    ASSERT_TRUE(button->IsActiveSelf());
    EXPECT_FALSE(badge->IsActiveSelf());

    // The farthest the button turns in so many seconds.
    const auto swing = [&](double seconds) {
        float most = 0;
        for (int frame = 0; frame < static_cast<int>(seconds * 30); ++frame) {
            RunFrames(1);
            const float z = View->MysteryBtn->GetTransform()->LocalEulerAngles().Z;
            most = std::max(most, std::min(std::abs(z), std::abs(360 - z)));
        }
        return most;
    };
    const auto user = Data->UserData();
    user->MysteryBoxPick = 1;
    RunFrames(1);
    EXPECT_TRUE(badge->IsActiveSelf());
    EXPECT_LT(swing(0.9), 1) << "it waits a second first";
    EXPECT_GT(swing(1.0), 5);
    EXPECT_LT(swing(0.3), 1) << "still for the rest of the round";
    EXPECT_LT(swing(1.0), 1) << "and for the next round's first second";
    EXPECT_GT(swing(1.0), 5) << "then it swings again";

    user->MysteryBoxPick = 0;
    RunFrames(1);
    EXPECT_FALSE(badge->IsActiveSelf());
    EXPECT_LT(swing(2.3), 1);

    Game->MysteryService->NewMysterySetCount = std::vector<int>{5};
    RunFrames(1);
    EXPECT_TRUE(badge->IsActiveSelf());
    EXPECT_LT(swing(2.3), 1) << "a new collection does not swing it";
}

// The bar writes the player's level into the own social profile, which the club's chat and lists show.
TEST_F(StatusBarTest, TheLevelReachesTheOwnSocialProfile)
{
    DynamoDBService::MyUserProfile()->user_level = "none";
    const auto root = Scene::Find("UI Root (UI)");
    const auto another =
        Spawn(R"(<Include template="Views/UI/StatusBarView"/>)", root->GetTransform())->GetComponent<StatusBarView>();
    another->SetViewModel(Menu->StatusBar);
    RunFrames(2);
    EXPECT_EQ(DynamoDBService::MyUserProfile()->user_level, std::to_string(Data->UserData()->UserLevel));
}

// The endless treasure's wide panel stands below the bar's pills at every shape of window, so the VIP standing and the
// wallets stay readable while it is open.
TEST_F(StatusBarTest, TheTreasurePanelLeavesThePillsClear)
{
    View->VIPContainer->GetObject()->SetActive(true);
    const auto root = Scene::Find("UI Root (UI)");
    Spawn(R"(<Include template="Prefabs/UI/View/EndlessTreasureView"/>)", root->GetTransform())
        ->SetName("EndlessTreasureView");
    const auto areaOf = [](const std::string& name) {
        for (const auto& target : TargetQuery::Visible())
            if (TargetQuery::PathOf(*target.Owner).ends_with(name))
                return target.Area;
        return Rect{};
    };
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}, {1680, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Screen::SetSize(width, height);
        RunFrames(3);
        const Rect frame = areaOf("EndlessTreasureView/Frame");
        ASSERT_FALSE(frame.IsEmpty());
        for (const char* pill : {"/VIPContainer", "/XPContainer", "/CoinContainer", "/GemContainer"}) {
            const Rect area = areaOf(pill);
            ASSERT_FALSE(area.IsEmpty()) << pill;
            EXPECT_FALSE(frame.Overlaps(area)) << pill << " lies under the panel";
        }
    }
    Screen::SetSize(1280, 720);
}

/// The club's chat of the shipped bar, over club and chat services that say yes: the player is in club 77, and the
/// chat counts as connected. The test delivers what the channel would.
// The club search hands back to the social view as it closes, but only where that view can open: with no chat to
// open, the player, who asked only to close the search, hears nothing about the connection.
TEST_F(StatusBarTest, TheClubSearchClosedWithNoChatLeavesTheBoutiqueQuiet)
{
    ASSERT_FALSE(Menu->StatusBar->CanOpenSocial());
    Queue({QueuePopupState::ClubFind});
    RunSeconds(1);
    ASSERT_TRUE(IsVisible("\"Fashion clubs\""));
    if (IsVisible("AlertView/Frame/Button"))
        Tap("AlertView/Frame/Button");
    RunSeconds(0.5);
    Tap("BtnClose");
    RunSeconds(1);
    EXPECT_FALSE(IsVisible("AlertView/Frame/Message")) << TextOf("AlertView/Frame/Message");
    EXPECT_FALSE(Menu->StatusBar->IsOpenChat.Get());
    ExpectOrdinaryPlay("the search closed");
}

class ClubChatTest : public StatusBarTest {
protected:
    class YesClub : public ClubService {
    public:
        std::vector<Ptr<ChatInfo>> Stored;
        void GetClubChatHistory(const std::string&, HistoryCallback callback) override
        {
            callback(LoadingStatus::SUCCESS, Stored);
        }
    };
    class ConnectedChat : public ChatService {
    public:
        using ChatService::ChatService;
        bool Connected() const override { return true; }
    };

    void SetUp() override
    {
        Club = New<YesClub>();
        Club->ClubStatus = ClubService::Status::JOINNED;
        Club->MyClubInfo->ClubId = "77";
        Club->MyClubInfo->ClubDisplayName = "Pastel Club";
        Club->MyClubInfo->ClubDescription = "Soft colours only.";
        ClubService::Factory = [club = Club] { return club; };
        Chat = New<ConnectedChat>(Club);
        ChatService::Factory = [chat = Chat] { return chat; };
        StatusBarTest::SetUp();
        const auto own = New<UserProfile>();
        own->user_id = "me";
        own->user_display_name = "Mira";
        own->user_level = "3";
        DynamoDBService::MyUserProfile() = own;
        Bar = Menu->StatusBar;
    }

    void TearDown() override
    {
        ClubService::Factory = nullptr;
        ChatService::Factory = nullptr;
        StatusBarTest::TearDown();
    }

    /// A message of another member, as the channel delivers it.
    Ptr<ChatInfo> FromLea(const std::string& text, ChatType type = ChatType::CHAT_MESSAGE)
    {
        const auto lea = New<UserProfile>();
        lea->user_id = "lea";
        lea->user_display_name = "Lea";
        const auto message = Chat->SendMessage(lea, text);
        message->MessageType = type;
        message->MessageId = fmt::format("m{}", ++_sent);
        message->Date = Clock::UtcNow().AddMinutes(-5);
        return message;
    }
    /// As the club's history holds it: read.
    static Ptr<ChatInfo> Stored(const ChatInfo& message) { return New<ChatInfo>(std::string_view(message.JsonData())); }
    void Deliver(const ChatInfo& message)
    {
        Chat->OnClubMessageReceived(Chat->ClubChannelName(""), message.JsonData());
    }
    int Rows() const { return Bar->ChatList->Count(); }

    Ptr<YesClub> Club;
    Ptr<ConnectedChat> Chat;
    Ptr<StatusBarViewModel> Bar;

private:
    int _sent = 0;
};

TEST_F(ClubChatTest, TheHistoryTheMembersAndTheOwnMessagesFillTheChat)
{
    // Sixty messages of which five are likes: the last fifty of the others, in their order.
    for (int i = 0; i < 60; ++i)
        Club->Stored.push_back(
            Stored(*FromLea(fmt::format("old {}", i), i % 12 == 0 ? ChatType::LIKE_MESSAGE : ChatType::CHAT_MESSAGE)));
    Bar->OnClubInfoChanged();
    ASSERT_EQ(Rows(), 50);
    EXPECT_EQ(Bar->ChatList->Items().front()->ChatInfo->Message, "old 6");
    EXPECT_EQ(Bar->ChatList->Items().back()->ChatInfo->Message, "old 59");
    EXPECT_EQ(Bar->ClubInfo.Get(), Club->MyClubInfo.Get());

    // A member writes while the chat is closed: the badge counts it, and the list announces it once it opens.
    Deliver(*FromLea("Love the new racks!"));
    EXPECT_EQ(Bar->SocialNotifyCount.Get(), 1);
    RunFrames(3);
    EXPECT_FALSE(Bar->OnOpenedChatWindow.empty());
    Bar->SocialCommand.Execute();
    ASSERT_TRUE(Bar->IsOpenChat.Get());
    EXPECT_EQ(Bar->SocialNotifyCount.Get(), 0);
    EXPECT_TRUE(Bar->OnOpenedChatWindow.empty());
    RunSeconds(1);
    EXPECT_EQ(TextOf("ClubName"), "Pastel Club");

    // The own message shows at once, sending; its echo ends that and adds no row.
    Play("tap Input\ntype Thank you, @Lea!\ntap UserMessageSendButton\nrun 0.5");
    ASSERT_EQ(Rows(), 52);
    const auto own = Bar->ChatList->Items().back();
    EXPECT_EQ(own->ChatInfo->Message, "Thank you, @Lea!");
    EXPECT_TRUE(own->IsSending.Get());
    EXPECT_TRUE(Bar->IsResetChatList.Get());
    Shot("club-chat");
    ChatInfo echo{std::string_view(own->ChatInfo->JsonData())};
    echo.Message = PercentEncoding::Encode(echo.Message);
    Deliver(echo);
    EXPECT_FALSE(own->IsSending.Get());
    EXPECT_EQ(Rows(), 52);

    // A like and a delete come back on the channel for a row of the list.
    const auto liked = Bar->ChatList->Items().at(10);
    ChatInfo like;
    like.MessageType = ChatType::LIKE_MESSAGE;
    like.MessageId = liked->ChatInfo->MessageId;
    like.LikeList = {"lea", "me"};
    Deliver(like);
    EXPECT_TRUE(liked->ChatInfo->IsLiked());
    ChatInfo deleted;
    deleted.MessageType = ChatType::DELETE_MESSAGE;
    deleted.MessageId = liked->ChatInfo->MessageId;
    Deliver(deleted);
    EXPECT_TRUE(liked->Removed.Get());
    Play("tap UserMessageSendButton");
    EXPECT_EQ(Rows(), 52) << "a blank message sends nothing";
}

// A member's level stands under their picture; a message that carries none shows no badge.
TEST_F(ClubChatTest, ASendersLevelShowsUnderTheirPicture)
{
    Bar->OnClubInfoChanged();
    const auto levelled = FromLea("Levelled");
    levelled->UserLevel = "12";
    Deliver(*levelled);
    const auto unlevelled = FromLea("Unlevelled");
    unlevelled->UserLevel = "";
    Deliver(*unlevelled);
    RunFrames(3);
    Bar->SocialCommand.Execute();
    ASSERT_TRUE(Bar->IsOpenChat.Get());
    RunSeconds(1);
    std::map<std::string, bool> shown;
    for (const auto& row : Scene::FindAll<ChatElementView>())
        if (row->GetObject()->IsActiveInHierarchy())
            shown[row->Message->Text()] = row->LevelContainer->IsActiveInHierarchy();
    EXPECT_EQ(shown, (std::map<std::string, bool>{{"[000000]Levelled[-]", true}, {"[000000]Unlevelled[-]", false}}));
    EXPECT_TRUE(IsVisible("Level@Levelled"));
    EXPECT_EQ(TextOf("Level@Levelled"), "12");
}

TEST_F(ClubChatTest, TheChatsHeaderFollowsAnEditOfTheClub)
{
    Bar->OnClubInfoChanged();
    Bar->SocialCommand.Execute();
    RunSeconds(1);
    ASSERT_EQ(TextOf("ClubName"), "Pastel Club");
    const auto edited = New<ClubInfo>();
    edited->ClubId = "77";
    edited->ClubDisplayName = "Mint Club";
    edited->ClubDescription = "Cool colours now.";
    Club->MyClubInfo = edited;
    RunFrames(2);
    EXPECT_EQ(TextOf("ClubName"), "Mint Club");
    EXPECT_EQ(TextOf("ClubDescription"), "Cool colours now.");
}

// The rows out of the panel's sight switch off their content as the list scrolls, but keep their room.
TEST_F(ClubChatTest, ALongListShowsOnlyTheRowsInSight)
{
    for (int i = 0; i < 40; ++i)
        Club->Stored.push_back(Stored(*FromLea(fmt::format("message {}", i))));
    Bar->OnClubInfoChanged();
    Bar->IsOpenChat = true;
    RunSeconds(1);
    View->ChatListPanel->SetContentPosition({0, 0});
    RunFrames(3);
    const auto rows = View->ChatList->GetTransform()->Children();
    ASSERT_EQ(rows.size(), 40U);
    const auto shown = [](const Handle<Transform>& row) { return row->Child(0)->GetObject()->IsActiveSelf(); };
    EXPECT_TRUE(shown(rows.front()));
    EXPECT_FALSE(shown(rows.back()));
    const float height = View->ChatList->GetComponent<Ui::Widget>()->Height();
    View->ChatListPanel->SetContentPosition({0, height});
    RunFrames(3);
    EXPECT_FALSE(shown(rows.front()));
    EXPECT_TRUE(shown(rows.back()));
    EXPECT_FLOAT_EQ(View->ChatList->GetComponent<Ui::Widget>()->Height(), height)
        << "switched-off rows keep their room";

    // A message of the player's own springs the list back to its newest rows.
    Bar->IsResetChatList = true;
    RunFrames(1);
    EXPECT_GT(View->ChatListPanel->ContentPosition().Y, 0) << "it springs, not jumps";
    RunSeconds(2);
    EXPECT_FLOAT_EQ(View->ChatListPanel->ContentPosition().Y, 0);
    EXPECT_TRUE(shown(rows.front()));
}

TEST_F(ClubChatTest, SharedLooksOpenInTheirViewers)
{
    // The text of a boutique shared for advice is what the player typed, and may hold the separator.
    Bar->ShareBoutiqueCommand.Execute(std::string("Cosy;; or too much?;;shots/b.jpg;;shots/b-small.jpg"));
    const auto boutique = Bar->ChatList->Items().back();
    EXPECT_EQ(boutique->ChatInfo->Message, "Cosy;; or too much?");
    EXPECT_EQ(boutique->ChatInfo->BoutiqueImage.value_or(""), "shots/b.jpg");
    EXPECT_EQ(boutique->ChatInfo->BoutiqueThumbnailImage.value_or(""), "shots/b-small.jpg");
    Bar->IsOpenChat = true;
    RunSeconds(1);
    boutique->SelectClickedCommand.Execute();
    RunSeconds(0.5);
    EXPECT_TRUE(Bar->IsShowBoutique.Get());
    EXPECT_TRUE(View->BoutiqueContainer->IsActiveInHierarchy());
    EXPECT_TRUE(View->BoutiqueInfomationContainer->IsActiveSelf()) << "the sender is named";
    Shot("club-chat-boutique");
    Play("tap CloseBoutique");
    EXPECT_FALSE(Bar->IsShowBoutique.Get());
    EXPECT_FALSE(View->BoutiqueContainer->IsActiveSelf());

    // An outfit shared as one picture shows that picture and makes no figure; closing gives the cameras back.
    Bar->DoShareOutfit("For the gala", "", "contest/look.jpg");
    const auto outfit = Bar->ChatList->Items().back();
    EXPECT_EQ(outfit->ChatInfo->MessageType, ChatType::OUTFIT_MESSAGE);
    EXPECT_THAT(outfit->ChatInfo->OutfitList, testing::ElementsAre("contest/look.jpg"));
    Bar->IsOpenChat = true;
    RunSeconds(1);
    outfit->SelectClickedCommand.Execute();
    EXPECT_TRUE(Bar->IsShowOutfit.Get());
    EXPECT_EQ(Bar->ContestBgTexture.Get(), "show");
    EXPECT_FALSE(Bar->Character);
    RunSeconds(1);
    Play("tap CloseOutfit");
    EXPECT_FALSE(Bar->IsShowOutfit.Get());
    EXPECT_FALSE(View->OutfitContainer->IsActiveSelf());
}

// Behind a shared look stands its background picture, a file of the game's; a one-picture look's own picture takes
// its place, and goes when a file comes back.
TEST_F(ClubChatTest, TheOutfitViewerShowsTheLooksBackground)
{
    Bar->IsShowOutfit = true;
    Bar->ContestBgTexture = "Images/2x/Vip/0.jpg";
    RunSeconds(0.5);
    const auto background = View->TextureContestBg;
    ASSERT_TRUE(background->GetObject()->IsActiveInHierarchy());
    EXPECT_TRUE(background->MainTexture());
    Shot("club-outfit-background");

    Bar->ContestBgTexture = StatusBarViewModel::ImageShareBackground;
    EXPECT_FALSE(background->MainTexture()) << "the file's picture goes at once";
    Bar->ResultImageRawData = Image(4, 4, Color32{200, 40, 90, 255}).EncodePng();
    const auto decoded = background->MainTexture();
    ASSERT_TRUE(decoded);
    Bar->ContestBgTexture = "Images/2x/Vip/6.jpg";
    RunSeconds(0.5);
    EXPECT_TRUE(background->MainTexture());
    EXPECT_FALSE(decoded) << "the look's own picture is destroyed, not left behind";
}

// The leader's strip of join requests follows the club's list, and shows again only for a request not yet seen.
TEST_F(ClubChatTest, TheLeaderSeesTheStripOfJoinRequestsNotYetSeen)
{
    Vessa::IO::Preferences::Instance()->DeleteKey(ClubService::NEW_REQUEST_PREF_KEY);
    const auto& own = DynamoDBService::MyUserProfile();
    own->club_position = "Leader";
    Bar->OnClubInfoChanged();
    const auto from = [](const std::string& id) {
        const auto request = New<UserProfile>();
        request->user_id = id;
        return request;
    };
    const auto shown = [this] { return View->NewRequestContainer->IsActiveSelf(); };
    Club->MyClubRequestList = {from("a")};
    EXPECT_TRUE(shown()) << "without a seen list every request is new";
    EXPECT_EQ(View->NewRequestText->Text(), "You have 1 Request");
    EXPECT_EQ(Bar->SocialNotifyCount.Get(), 1);

    View->OnNewRequestCloseBtnClicked();
    EXPECT_FALSE(shown());
    Club->MyClubRequestList = {from("a"), from("b")};
    EXPECT_TRUE(shown());
    EXPECT_EQ(View->NewRequestText->Text(), "You have 2 Requests");
    Bar->IsOpenChat = true;
    RunSeconds(1);
    Shot("club-chat-requests");
    View->OnNewRequestCloseBtnClicked();
    Club->MyClubRequestList = {from("b"), from("a")};
    EXPECT_FALSE(shown()) << "both seen";

    Club->MyClubRequestList = {};
    EXPECT_FALSE(shown());
    EXPECT_EQ(View->NewRequestText->Text(), "You have 0 Request");

    own->club_position = "Member";
    Club->MyClubRequestList = {from("c")};
    EXPECT_FALSE(shown()) << "only the leader is told";
}

// Only the club's leader uncovers a row's delete button, and only with a sideways swipe.
// The profile's turn of the queue sets the social services up again when the club has lost the server, and leaves
// them alone while the chat and the club answer.
TEST_F(ClubChatTest, AProfileOpenedWhileTheClubHasLostTheServerSetsTheSocialUpAgain)
{
    Game->IsSocialFeatureEnabled = true;
    // What the set-up reaches for, as the start registers it.
    ServiceContainer::Register<ChatService>(Chat);
    ServiceContainer::Register<ClubService>(Club);
    ServiceContainer::Register<Korrin::Services::FacebookService>(New<Korrin::Services::FacebookService>());
    for (const auto status : {ClubService::Status::JOINNED, ClubService::Status::DISCONNECTED}) {
        SCOPED_TRACE(static_cast<int>(status));
        Club->ClubStatus = status;
        DynamoDBService::ProfileStatus = LoadingStatus::SUCCESS;
        Game->QueuePopupService->EnqueuePopupState(QueuePopupState::Profile);
        StateService::Instance()->GoToPopupState();
        RunFrames(2);
        EXPECT_EQ(DynamoDBService::ProfileStatus != LoadingStatus::SUCCESS, status == ClubService::Status::DISCONNECTED)
            << "the own profile is fetched again only for a club that lost the server";
        StateService::Instance()->GoToNormalState();
        Settle();
    }
    DynamoDBService::ProfileStatus = LoadingStatus::IDLE;
}

TEST_F(ClubChatTest, OnlyTheLeaderSwipesARowOpen)
{
    Club->Stored.push_back(Stored(*FromLea("Swipe me")));
    Bar->OnClubInfoChanged();
    Bar->IsOpenChat = true;
    RunSeconds(1);
    const auto row = View->ChatList->GetComponentInChildren<ChatElementView>();
    ASSERT_TRUE(row);
    row->OnPress(true);
    row->OnDrag({-20, 0});
    EXPECT_FALSE(row->IsDeleteOpen()) << "a member's swipe does nothing";
    row->OnPress(false);
    DynamoDBService::MyUserProfile()->club_position = "LEADER";
    row->OnPress(true);
    row->OnDrag({-20, 12});
    EXPECT_FALSE(row->IsDeleteOpen()) << "too far up or down";
    row->OnPress(false);
    row->OnPress(true);
    row->OnDrag({-20, 2});
    EXPECT_TRUE(row->IsDeleteOpen());
    row->OnDrag({20, 0});
    EXPECT_FALSE(row->IsDeleteOpen());

    // The drag of the list shows a row's content only while the row lies below -640.
    const Handle<Transform> place = row->GetTransform();
    const Handle<SceneObject> content = place->Child(0)->GetObject();
    const Vector3 at = place->LocalPosition();
    for (const auto& [y, shown] : std::vector<std::pair<float, bool>>{{-700, true}, {-640, false}, {0, false}}) {
        place->SetLocalPosition({at.X, y, at.Z});
        row->OnPanelDrag(View->ChatList->GetObject(), {0, 5});
        EXPECT_EQ(content->IsActiveSelf(), shown) << y;
    }
    place->SetLocalPosition(at);
    content->SetActive(true);
}

TEST(ChatInput, KeepsWhatWasTypedButCharactersBeforeColons)
{
    const std::pair<const char*, const char*> texts[] = {
        {"word: yes", "word: yes"}, {"~: no", " no"}, {"a~::b", "ab"}, {"   ", ""}, {"", ""}, {"ok (:", "ok (:"}};
    for (const auto& [typed, kept] : texts)
        EXPECT_EQ(StatusBarViewModel::CleanChatText(typed), kept) << typed;
    using Parts = std::array<std::string, 3>;
    EXPECT_EQ(StatusBarViewModel::SplitShareBoutique("hi;;a.jpg;;b.jpg"), (Parts{"hi", "a.jpg", "b.jpg"}));
    EXPECT_EQ(StatusBarViewModel::SplitShareBoutique(";;a.jpg;;b.jpg"), (Parts{"", "a.jpg", "b.jpg"}));
    EXPECT_EQ(StatusBarViewModel::SplitShareBoutique("a;;;;b;;c;;d"), (Parts{"a;;;;b", "c", "d"}));
}

/// A rack of 12 pieces of a product that sells 60 an hour at 10 coins, a fitting room and a register.
class MainMenuSalesTest : public MainMenuTest {
protected:
    void AddRows() override
    {
        for (const auto& [id, name] :
             std::vector<std::pair<int, std::string>>{{1, "rack"}, {3, "fitting_room"}, {6, "register"}}) {
            Add<DB::FurnitureType>(
                [&](auto& type) { type.FurnitureTypeId = id, type.Name = name, type.IsStockable = id == 1; });
            Add<DB::Furniture>([&](auto& f) { f.FurnitureId = id, f.FurnitureTypeId = id, f.SizeX = f.SizeZ = 1; });
        }
        Add<DB::ProductBehaviour>([](auto& b) { b.ProductBehaviourId = 1, b.TryFurnitureTypeId = 3; });
        // The first quest, offered and not yet started.
        Add<DB::Quest>([](DB::Quest& quest) {
            quest.QuestId = MainMenuViewModel::FirstQuestId, quest.Title = "First Steps", quest.MaxVipLevel = 99;
            quest.MaxDays = 9999, quest.UnlockType = "none";
        });
        Add<DB::Task>([](DB::Task& task) {
            task.TaskId = 1, task.QuestId = MainMenuViewModel::FirstQuestId, task.TaskType = "1", task.VariableN = 1;
            task.VariableS = "0";
        });
        Add<DB::UserQuest>(
            [](auto& row) { row.QuestId = MainMenuViewModel::FirstQuestId, row.State = DB::UserQuest::NewQuest; });
        Add<DB::Product>([](auto& p) {
            p.ProductId = 500, p.ProductBehaviourId = 1, p.CustomersPerHour = 60, p.SellPricePerPiece = 10,
            p.Quantity = 12;
        });
        for (const auto& [piece, furniture, product, quantity] :
             std::vector<std::tuple<int, int, int, int>>{{1, 1, 500, 12}, {2, 3, 0, 0}, {3, 6, 0, 0}})
            Add<DB::UserFurniture>([&](auto& row) {
                row.UserFurnitureId = piece, row.FurnitureId = furniture, row.ProductId = product;
                row.Quantity = row.MaxQuantity = quantity, row.UserBoutiqueId = 1;
            });
    }

    void TearDown() override
    {
        if (Game)
            Game->FurnitureService->UnloadFurniture();
        MainMenuTest::TearDown();
    }

    /// A return, in a later session, after that long away, with the rack's twelve pieces sold.
    void ComeBackAfter(int seconds)
    {
        Game->FurnitureService->AddFurnituresByBoutiqueId(1);
        Menu->PauseGame();
        UserConfigService::Instance()->SetFloat(UserConfigKey::user_boutique_offline, static_cast<float>(seconds));
        Menu->ResumeGame();
        RunFrames(3);
        ASSERT_EQ(Data->GetUserFurniture(1)->Quantity, 0);
    }
};

// In the first session no report of the time away follows, so what sold is paid into the register at once rather than
// held until a report that never comes (and lost at quit, with the stock already gone).
TEST_F(MainMenuSalesTest, TheFirstSessionPaysTheTimeAwayIntoTheRegisterAtOnce)
{
    Game->FurnitureService->AddFurnituresByBoutiqueId(1);
    Menu->isFirstLaunch = true;
    Menu->PauseGame();
    UserConfigService::Instance()->SetFloat(UserConfigKey::user_boutique_offline, 7200);
    Menu->ResumeGame();
    RunFrames(3);
    EXPECT_EQ(Data->GetUserFurniture(1)->Quantity, 0);
    EXPECT_EQ(Data->GetUserFurniture(3)->OfflineCoinGain, 120);
    EXPECT_EQ(Game->FurnitureService->OfflineSellBoutiqueCoins(), (std::map<int, int>{{1, 0}}));
    ExpectOrdinaryPlay("resumed in the first session");
}

// Back after less than half an hour, what sold is paid into the registers at once; after half an hour or more it waits
// for the returning sales report, whose turn comes.
TEST_F(MainMenuSalesTest, LessThanHalfAnHourAwayIsPaidAtOnce)
{
    ComeBackAfter(1799);
    EXPECT_EQ(Game->FurnitureService->OfflineSellBoutiqueCoins(), (std::map<int, int>{{1, 0}}));
    ExpectOrdinaryPlay("back after 1799 seconds");
}

TEST_F(MainMenuSalesTest, HalfAnHourAwayIsReported)
{
    ComeBackAfter(1800);
    EXPECT_EQ(Game->FurnitureService->OfflineSellBoutiqueCoins(), (std::map<int, int>{{1, 120}}));
    EXPECT_EQ(Menu->CurrentState(), MainState::Popup) << "the report's turn";
}

// A clean-up may earn tickets besides its coins: the main menu credits them and shows them at once.
TEST_F(MainMenuSalesTest, ARegistersCollectionPaysItsCoinsAndTheTicketsThatCleaningEarns)
{
    Player()->UserLevel = 99;
    Game->FurnitureService->AddFurnituresByBoutiqueId(1);
    Ptr<Korrin::Services::QoxaFurniture> registerPiece;
    for (const auto& piece : Game->FurnitureService->FurnitureList)
        if (piece->UserFurnitureId() == 3)
            registerPiece = piece;
    ASSERT_TRUE(registerPiece);
    registerPiece->UserFurniture->OfflineCoinGain = 40;
    const int coins = Player()->UserCoin, tickets = Player()->UserTicket;
    const auto model = New<FurnitureViewModel>(nullptr, registerPiece);
    model->CleanUpFurniture();
    EXPECT_EQ(Player()->UserCoin, coins + 40);
    EXPECT_GT(Player()->UserTicket, tickets);
    EXPECT_TRUE(Game->IsCollectCurrencyPanelShowing) << "the tickets' popup is open";
    model->Dispose();
}

// While the first quest waits the start shows no return popups, so what sold while away is paid into the register at
// once rather than left waiting for a report that the start skipped.
TEST_F(MainMenuSalesTest, WhileTheFirstQuestWaitsTheStartPaysTheTimeAwayAtOnce)
{
    Game->SetQuestService(New<Korrin::Services::QuestService>(Data));
    Game->QuestService()->Preload();
    ASSERT_EQ(Game->QuestService()->AvailQuestIdList(), std::vector<int>{MainMenuViewModel::FirstQuestId});
    Game->FurnitureService->AddFurnituresByBoutiqueId(1);
    UserConfigService::Instance()->SetFloat(UserConfigKey::user_boutique_offline, 7200);
    const auto sales = Game->FurnitureService->OfflineRemoveAsset();
    ASSERT_EQ(sales.TotalCoinsGained, 120);

    Menu->ReportTimeAway(sales.TotalCoinsGained, sales.TotalOfflineSeconds);
    RunFrames(3);
    EXPECT_EQ(Data->GetUserFurniture(3)->OfflineCoinGain, 120);
    EXPECT_EQ(Game->FurnitureService->OfflineSellBoutiqueCoins(), (std::map<int, int>{{1, 0}}));
    ExpectOrdinaryPlay("started while the first quest waits");
    Game->SetQuestService(nullptr);
}

}

namespace {

// The dialogs before and after a shopper's video are found by their names; each plays once, and what follows it (the
// video, or its reward) runs only when the dialog is done.
/// A podium for coins (31) and one for gems (32), to buy in the first boutique.
class FurniturePurchaseTest : public MainMenuTest {
protected:
    void AddRows() override
    {
        Add<DB::FurnitureType>([](auto& type) { type.FurnitureTypeId = 15, type.Name = "podium"; });
        for (const int id : {31, 32})
            Add<DB::Furniture>([id](auto& f) {
                f.FurnitureId = id, f.FurnitureTypeId = 15, f.FurnitureType = "podium", f.SizeX = f.SizeZ = 1;
                (id == 31 ? f.CoinCost : f.GemCost) = id == 31 ? 20 : 3;
            });
    }

    void TearDown() override
    {
        if (Game)
            Game->FurnitureService->UnloadFurniture();
        MainMenuTest::TearDown();
    }

    bool Buy(int furnitureId)
    {
        const auto placeholder = Game->FurnitureService->AddPlaceHolderFurniture(furnitureId, 1.5f, 1.5f, 0);
        bool bought = false;
        Game->FurnitureService->BuyFurniture(placeholder, [&](bool spent, const auto&) { bought = spent; });
        RunFrames(2);
        return bought;
    }
};

TEST_F(FurniturePurchaseTest, AFurnitureBoughtWithGemsMayPayASpendingTicketAndOneInCoinsNever)
{
    Player()->UserLevel.SetSilently(99);
    Player()->UserCoin = 1000;
    Player()->UserGem = 100;
    Game->SetConfirmGemSpend(false);
    ASSERT_FALSE(Game->IsMysteryLocked());
    const int tickets = Player()->UserTicket;
    ASSERT_TRUE(Buy(31));
    EXPECT_EQ(Player()->UserTicket, tickets);
    ASSERT_TRUE(Buy(32));
    const int paid = Player()->UserTicket - tickets;
    EXPECT_GE(paid, 1);
    EXPECT_LE(paid, 2);
    EXPECT_GT(Player()->NextSpendGemTicketDate.Get(), Clock::SteadyUtcNow());
    ASSERT_TRUE(Buy(32));
    EXPECT_EQ(Player()->UserTicket - tickets, paid) << "none again before the next draw is due";
    RunSeconds(6); // the ticket's card closes itself
}

TEST_F(FurniturePurchaseTest, ATicketsCardThatClosesAfterTheGameHasGoneAsksNothingOfIt)
{
    Player()->UserLevel.SetSilently(99);
    Player()->UserGem = 100;
    Game->SetConfirmGemSpend(false);
    const int tickets = Player()->UserTicket;
    ASSERT_TRUE(Buy(32));
    ASSERT_GE(Player()->UserTicket - tickets, 1) << "the card is on show";
    Game->FurnitureService->UnloadFurniture();
    DestroyNow(Game->GetObject());
    RunSeconds(6); // the card closes by itself, with no game to go back to
    EXPECT_EQ(Menu->CurrentState(), MainState::Normal);
}

class VideoDialogTest : public MainMenuTest {
protected:
    void AddRows() override
    {
        int configId = 950;
        for (const auto& [key, value] :
             std::vector<std::pair<std::string, std::string>>{{"VideoRequestLevel", "4"},
                                                              {"VIdeoRequestGemReward", "1"},
                                                              {"VideoRequestMinSecond", "300"},
                                                              {"VideoRequestMaxSecond", "600"},
                                                              {"VideoRequestPaidUserMinCount", "1"},
                                                              {"VideoRequestPaidUserMaxCount", "3"},
                                                              {"VideoRequestFreeUserMinCount", "3"},
                                                              {"VideoRequestFreeUserMaxCount", "6"},
                                                              {"VideoRequestOpenDialogCode", "Open-Video"},
                                                              {"VideoRequestCloseDialogCode", "Close-Video"}})
            Add<DB::GeneralConfig>(
                [&](DB::GeneralConfig& row) { row.GeneralConfigId = configId++, row.Key = key, row.Value = value; });
        int slideId = 9500;
        for (const auto& [id, code, line] : std::vector<std::tuple<int, std::string, std::string>>{
                 {77, "Open-Video", "Got a moment?"}, {78, "Close-Video", "Thanks for watching."}}) {
            const int shown = Add<DB::Slideshow>([&](DB::Slideshow& row) { row.Code = code; })->SlideshowId;
            (id == 77 ? OpeningId : ClosingId) = shown;
            Add<DB::Slide>([&](DB::Slide& row) {
                row.SlideId = slideId++, row.SlideshowId = shown, row.Order = 1, row.SlideTypeString = "normal";
                row.Content = line;
            });
        }
    }

    int OpeningId = 0, ClosingId = 0;
};

TEST_F(VideoDialogTest, EachDialogOfAShoppersVideoComesBeforeWhatFollowsIt)
{
    Game->EableVideoAdByRemote = true;
    Game->InitVideoAdParameter();
    EXPECT_EQ(Game->VideoRequestOpenDialogId, OpeningId);
    EXPECT_EQ(Game->VideoRequestCloseDialogId, ClosingId);
    EXPECT_EQ(Game->VideoAdOpeningDialogKey, "video_ad_opening_dialog_Open-Video");

    Game->EnableVideoAdDialog = true;
    int played = 0, rewarded = 0;
    Game->PlayVideoAdAction = [&] { ++played; };
    Game->AfterPlayVideoAdAction = [&] { ++rewarded; };
    for (const auto& [state, line, count] : std::vector<std::tuple<QueuePopupState, std::string, int*>>{
             {QueuePopupState::VideoAdOpeningDialog, "Got a moment?", &played},
             {QueuePopupState::VideoAdClosingDialog, "Thanks for watching.", &rewarded}}) {
        SCOPED_TRACE(line);
        Queue({state});
        Play(fmt::format("wait \"{}\" 5", line));
        EXPECT_EQ(*count, 0);
        Play(fmt::format("tap BtnNextMessage2\ngone \"{}\" 5", line));
        Settle();
        EXPECT_EQ(*count, 1);
        ExpectOrdinaryPlay("after the dialog");
    }
    // Once done, neither plays again.
    EXPECT_EQ(Game->VideoRequestOpenDialogId, 0);
    EXPECT_EQ(Game->VideoRequestCloseDialogId, 0);
    Queue({QueuePopupState::VideoAdOpeningDialog});
    EXPECT_EQ(played, 1);
    ExpectOrdinaryPlay("a dialog already seen");
}

// A shopper's video, once watched to its end, pays its gems and lets the shopper go on; a video of another kind pays
// nothing here.
TEST_F(MainMenuTest, AShoppersWatchedVideoPaysItsGemsOnce)
{
    Menu->PrepareForAdReward();
    Game->VideoRequestGemReward = 3;
    int helped = 0;
    Game->AfterPlayVideoAdAction = [&] { ++helped; };
    const int gems = Player()->UserGem;
    using Mode = GameController::RewardAdsMode;
    for (const Mode mode : {Mode::CustomerVideoAd, Mode::TipsBoost}) {
        Game->CurrentRewardAdsMode = mode;
        AdsManager::RewardedType = AdsManager::RewardType::CharacterVideo;
        AdsManager::userEarnedRewardEvent();
        AdsManager::userEarnedRewardEvent();
        RunFrames(3);
    }
    EXPECT_EQ(Player()->UserGem, gems + 3);
    EXPECT_EQ(helped, 1);
}

/// Two shoppers whose help pays only in gems or only in tickets, with the mystery boxes open.
class AssistRewardTest : public MainMenuTest {
protected:
    void AddRows() override
    {
        Add<DB::Character>([](auto& c) {
            c.CharacterId = 51, c.CharacterType = DB::CharacterType::Customer, c.GemChance = 1, c.RewardFactor = 1;
        });
        Add<DB::Character>([](auto& c) {
            c.CharacterId = 52, c.CharacterType = DB::CharacterType::Customer, c.TicketChance = 1, c.RewardFactor = 1;
        });
    }

    /// The shopper as the staff member's help leaves her: her reward drawn and paid.
    Ptr<CharacterViewModel> Help(int characterId)
    {
        const auto shopper = Game->CharacterService->GetTempCharacter(characterId, 0);
        shopper->AssistMode = New<DB::Occasions>();
        shopper->AssistMode->OccasionId = 3;
        shopper->AssistMode->OccasionRewardfactor = 1;
        auto bubble = New<CharacterViewModel>(shopper);
        bubble->HelpShopper();
        bubble->GetReward(Game->CharacterService->GetStaffByCharacterId(MainMenuViewModel::PlayerCharacterId));
        RunSeconds(1.5); // the card slides in
        return bubble;
    }
};

// Help that draws gems or tickets pays them and says so on the reward card, as coins and experience rise over the
// shopper; the card then closes itself and the game goes on.
TEST_F(AssistRewardTest, HelpThatDrawsGemsOrTicketsPaysThemOnTheRewardCard)
{
    Player()->UserLevel.SetSilently(99);
    ASSERT_FALSE(Game->IsMysteryLocked());
    struct Case {
        int CharacterId;
        DistinctProperty<int> DB::UserData::* Balance;
        std::string Word;
    };
    for (const auto& [characterId, balance, word] :
         {Case{51, &DB::UserData::UserGem, "gem"}, Case{52, &DB::UserData::UserTicket, "ticket"}}) {
        SCOPED_TRACE(word);
        const int before = ((*Player()).*balance).Get();
        Help(characterId);
        const int paid = ((*Player()).*balance).Get() - before;
        EXPECT_GE(paid, 1);
        ASSERT_TRUE(IsVisible("InfoLabel")) << "no reward card";
        EXPECT_THAT(TextOf("InfoLabel"), testing::HasSubstr(word));
        EXPECT_THAT(TextOf("InfoLabel"), testing::StartsWith(std::to_string(paid) + " "));
        RunSeconds(5); // the card closes itself
        Settle();
        EXPECT_FALSE(IsVisible("InfoLabel"));
        EXPECT_EQ(Menu->CurrentState(), MainState::Normal);
    }
}

TEST_F(MainMenuTest, CheatModeGrantsWhereTheCountersWouldOpenTheStore)
{
    ServiceContainer::Register<Korrin::Services::StatisticsService>(New<Korrin::Services::StatisticsService>());
    const bool details = Menu->ShowXpDetailsBox;
    Menu->GainXpCommand.Execute();
    EXPECT_NE(Menu->ShowXpDetailsBox.Get(), details);
    EXPECT_EQ(Player()->UserXp, 0) << "outside cheat mode the XP bar only shows its details";

    Menu->ToggleCheating();
    ASSERT_TRUE(Player()->IsCheating);
    EXPECT_EQ(Menu->ToggleTime, 1);
    const int level = Player()->UserLevel;
    Menu->GainXpCommand.Execute();
    EXPECT_EQ(Player()->UserXp, 99) << "one short of the next level";
    Menu->GainXpCommand.Execute();
    EXPECT_EQ(Player()->UserLevel, level + 1);

    const int coins = Player()->UserCoin;
    const int gems = Player()->UserGem;
    Menu->GainCoinsCommand.Execute();
    Menu->GainGemsCommand.Execute();
    EXPECT_EQ(Player()->UserCoin, coins + 10'000'000);
    EXPECT_EQ(Player()->UserGem, gems + 1'000);

    Menu->ToggleCheating();
    EXPECT_FALSE(Player()->IsCheating);
    EXPECT_EQ(Menu->ToggleTime, 1) << "switching off is not counted";
    Reopen();
    EXPECT_FALSE(Player()->IsCheating) << "cheat mode is never saved";
}

TEST_F(MainMenuTest, CheatLevelRaisesToTheTypedLevelOnly)
{
    for (const std::string typed : {"", "x", "0"}) {
        Menu->CheatLevel(typed);
        EXPECT_EQ(Player()->UserLevel, 1) << typed;
    }
    Menu->CheatLevel("3");
    EXPECT_EQ(Player()->UserLevel, 3);
    Menu->CheatLevel("2");
    EXPECT_EQ(Player()->UserLevel, 3) << "no level is taken away";
}

TEST_F(MainMenuTest, AResetDeletesTheSaveAndQuits)
{
    Player()->UserCoin = 12'345;
    Player()->Save();
    int restarts = 0;
    const auto restart = Messenger::Subscribe<RestartGameMessage>([&](const auto&) { ++restarts; });
    Menu->ResetGame();
    RunFrames();
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(File::Exists(DatabaseManager::UserDbPath()));
    EXPECT_FALSE(Database->IsConnected());
    Reopen();
    EXPECT_NE(Player()->UserCoin, 12'345) << "the next start is a new game";
}

// A fake entry and a fake finished result are saved rows, never asked of the server, that stay after a restart; an
// id that names no contest still gets its entry.
TEST_F(MainMenuTest, FakeContestEntriesAreSavedRowsThatTheContestServiceKnows)
{
    auto& panel = Menu->DevPanel;
    panel.ContestId = "31";
    panel.Rank = "7";
    panel._TotalPlayers = "300";
    const auto entry = Menu->GetFakeContest();
    EXPECT_EQ(entry->ServerRecordId, -1000);
    EXPECT_EQ(entry->Ranking, 7);
    EXPECT_EQ(entry->Meta.Get(), panel._ContestMeta);
    EXPECT_EQ(Game->ContestService->GetUserContest(31), entry);
    EXPECT_EQ(Menu->GetFakeContest(), entry) << "the same entry the second time";

    panel.contestIdStr = "32";
    panel.contestRanking = "40";
    panel.contestTotalUsers = "500";
    Menu->CheatAddContestFakeResult();
    EXPECT_EQ(Game->ContestService->GetUserContest(32)->TotalUser, 500);
    Reopen();
    const auto kept = Game->ContestService->GetUserContest(32);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Ranking, 40);
    EXPECT_EQ(kept->ServerRecordId, -1000);
    EXPECT_EQ(kept->SubmittedPath.Get(), MainMenuViewModel::SampleEntryPicture());
}

TEST_F(MainMenuTest, ARestoreOfProgressIsWholeOrNotAtAll)
{
    const std::string backup = Paths()->GetSecureDocumentPath("backup");
    Directory::Create(backup);
    File::Copy(DatabaseManager::UserDbPath(), Path::Join(backup, DatabaseManager::UserDbName), true);
    File::WriteAllText(Path::Join(backup, "playerPrefs.txt"), "{}");
    // The preferences' database of the device that backed up.
    const std::string prefs = Path::Join(backup, "playerPrefs.db");
    {
        SQLite::SQLiteConnection other(prefs);
        other.Execute(R"(create table "prefs_key_value"("key" varchar primary key not null, "string_value" varchar))");
        other.Execute(R"(insert into "prefs_key_value" values ('from', 'the backup'))");
    }
    const std::string local = Paths()->GetSecureDocumentPath("playerPrefs.db");
    const std::optional<Bytes> before =
        File::Exists(local) ? std::optional(File::ReadAllBytes(local)) : std::optional<Bytes>();
    // The copy of the second file cannot be written.
    const std::string blocked = Paths()->GetSecureDocumentPath("playerPrefs.db.restored");
    Directory::Create(blocked);

    EXPECT_FALSE(MainMenuViewModel::InstallProgress(backup));
    EXPECT_EQ(File::Exists(local) ? std::optional(File::ReadAllBytes(local)) : std::optional<Bytes>(), before);
    EXPECT_FALSE(File::Exists(DatabaseManager::UserDbPath() + ".restored")) << "the copies made are taken back";
    EXPECT_TRUE(Database->IsConnected()) << "the save stays open and the game goes on";
    EXPECT_FALSE(Application::IsQuitRequested());
    Player()->UserCoin = 5;
    Player()->Save();

    Directory::Delete(blocked);
    EXPECT_TRUE(MainMenuViewModel::InstallProgress(backup));
    EXPECT_EQ(SQLite::SQLiteConnection(local).ExecuteScalar<std::string>(
                  R"(select "string_value" from "prefs_key_value" where "key" = 'from')"),
              "the backup");
    EXPECT_TRUE(Application::IsQuitRequested());
}

// An archive with no database and no preferences in it copies nothing, yet the preferences are taken over anew and
// the game quits, as after any restore.
TEST_F(MainMenuTest, ABackupWithoutProgressCopiesNothingAndStillQuits)
{
    const std::string backup = Paths()->GetSecureDocumentPath("backup");
    Directory::Create(backup);
    File::WriteAllText(Path::Join(backup, "notes.txt"), "nothing of a player's");
    const auto preferences = Vessa::IO::Preferences::Instance();
    preferences->DeleteKey("Fix");

    EXPECT_TRUE(MainMenuViewModel::InstallProgress(backup));
    EXPECT_TRUE(preferences->HasKey("Fix")) << "the preferences are taken over";
    EXPECT_FALSE(File::Exists(DatabaseManager::UserDbPath() + ".restored"));
    EXPECT_TRUE(Application::IsQuitRequested());
}

}

namespace {

/// A quest whose reward is a furniture, finished at once, and the stash open to a player past its unlock level.
class QuestUnlockTest : public MainMenuTest {
protected:
    static constexpr int QuestId = 9100;
    static constexpr int BenchId = 21;

    void AddRows() override
    {
        Add<DB::Furniture>([](auto& f) {
            f.FurnitureId = BenchId, f.FurnitureName = "garden_bench", f.DisplayName = "Garden Bench";
            f.SizeX = f.SizeZ = 1;
        });
        Add<DB::Quest>([](DB::Quest& quest) {
            quest.QuestId = QuestId, quest.Title = "In the Garden", quest.RewardCoin = 40, quest.MaxVipLevel = 99;
            quest.MaxDays = 9999, quest.UnlockType = "furniture", quest.UnlockId = BenchId;
        });
        Add<DB::Task>([](DB::Task& task) {
            task.TaskId = 91001, task.QuestId = QuestId, task.TaskType = "20", task.VariableN = 1;
            task.VariableS = "0";
        });
    }

    void TearDown() override
    {
        Game->SetQuestService(nullptr);
        MainMenuTest::TearDown();
    }
};

// Collecting names the unlocked furniture first, over the reward's panel, which steps back behind it; the reward closes
// only when that popup has gone, and the stash's gem popup comes after it.
TEST_F(QuestUnlockTest, CollectingShowsTheUnlockedDecorThenTheStashGems)
{
    const auto stash = StylishStashService::Instance();
    stash->Config = StylishStashConfig{.UnlockLevel = Player()->UserLevel};
    // The configuration's level holds only while a stash runs; without one the defaults' does.
    stash->CurrentStylishStash = New<StylishStash>();
    stash->CurrentStylishStash->Id = 1, stash->CurrentStylishStash->MaxGem = 120;
    stash->EnableStylishStash = true;
    Game->SetQuestService(New<Korrin::Services::QuestService>(Data));
    Game->QuestService()->Preload();
    Game->QuestService()->AddQuest(QuestId);
    RunFrames(3);
    ASSERT_TRUE(Game->QuestService()->HaveFinishedQuest());
    StateService::Instance()->GoToPopupState();
    Play("wait \"Quest complete!\"\nrun 1");
    EXPECT_TRUE(Data->HasUserUnlockItem(*Data->GetFurniture(BenchId)));

    Tap("BtnCollect");
    Play("wait \"Can now put in the store.\" 5\nrun 0.5");
    EXPECT_TRUE(IsVisible("\"Garden Bench\""));
    EXPECT_TRUE(IsVisible("\"Quest complete!\"")) << "the reward waits for the unlock popup";
    EXPECT_FALSE(IsVisible("AddGemText"));
    // The reward's panel has stepped back behind the popup, whose edge it would otherwise show round it.
    const auto frameOf = [](const std::string& view) {
        for (const auto& target : TargetQuery::Visible())
            if (const auto path = TargetQuery::PathOf(*target.Owner);
                path.find(view) != std::string::npos && path.ends_with("/Frame"))
                return target.Area;
        return Rect{};
    };
    const Rect reward = frameOf("QuestRewardView"), unlock = frameOf("UnlockPopupView");
    ASSERT_FALSE(reward.IsEmpty());
    ASSERT_FALSE(unlock.IsEmpty());
    EXPECT_TRUE(reward.X >= unlock.X && reward.Y >= unlock.Y && reward.XMax() <= unlock.XMax() &&
                reward.YMax() <= unlock.YMax())
        << "the reward's panel " << reward.Width << " x " << reward.Height << " shows round the popup's "
        << unlock.Width << " x " << unlock.Height;
    for (const auto& [width, height, name] : {std::tuple{1280, 720, "quest-unlock-decor"},
                                              {1024, 768, "quest-unlock-decor-4x3"},
                                              {1680, 720, "quest-unlock-decor-21x9"}}) {
        Screen::SetSize(width, height);
        RunFrames(2);
        Shot(name);
    }
    Screen::SetSize(1280, 720);
    Play("gone \"Can now put in the store.\" 5\nwait AddGemText 5\nrun 0.5");
    EXPECT_FALSE(IsVisible("\"Quest complete!\""));
    Tap("CloseBtn");
    Settle();
    RunFrames(3);
    EXPECT_FALSE(IsVisible("AddGemText"));
    ExpectOrdinaryPlay("after the quest's popups");
    stash->EnableStylishStash = false;
    stash->Config.reset();
}

// A reward whose save fails pays and unlocks nothing and leaves the quest finished, as the save has it: the panel
// closes by itself, the game is back in ordinary play, and the quest waits to be collected again, when the next reward
// comes round, and is paid once.
TEST_F(QuestUnlockTest, ARewardThatCannotBeSavedClosesAndWaitsToBeCollectedAgain)
{
    Game->SetQuestService(New<Korrin::Services::QuestService>(Data));
    Game->QuestService()->Preload();
    Game->QuestService()->AddQuest(QuestId);
    RunFrames(3);
    ASSERT_TRUE(Game->QuestService()->HaveFinishedQuest());
    const int coins = Player()->UserCoin;
    Game->IsEnteredGame = true;
    Data->Connection()->Execute("create temp trigger full before update on user_data when new.user_coin <> "
                                "old.user_coin begin select raise(abort, 'no room'); end");
    StateService::Instance()->GoToPopupState();
    Settle();
    EXPECT_TRUE(IsVisible("\"Cannot Save\""));
    Data->Connection()->Execute("drop trigger full");
    EXPECT_EQ(Player()->UserCoin, coins);
    EXPECT_TRUE(Game->QuestService()->GetQuest(QuestId)->IsFinished());
    EXPECT_FALSE(Data->HasUserUnlockItem(*Data->GetFurniture(BenchId)));
    EXPECT_TRUE(Game->QuestService()->HaveFinishedQuest());
    ExpectOrdinaryPlay("after the reward that could not be saved");

    Queue({QueuePopupState::QuestReward});
    Play("wait \"Quest complete!\" 5\nrun 1");
    EXPECT_EQ(Player()->UserCoin, coins + 40);
    EXPECT_TRUE(Data->HasUserUnlockItem(*Data->GetFurniture(BenchId)));
    EXPECT_FALSE(Game->QuestService()->HaveFinishedQuest());
}

}

namespace {

/// A quest of a second boutique and one of the first, taken on while the player is in the first.
class QuestGoTest : public MainMenuTest {
protected:
    void AddRows() override
    {
        Add<DB::Boutique>([](DB::Boutique& boutique) {
            boutique.BoutiqueId = 2, boutique.BoutiqueName = "Uptown", boutique.StartingCapacity = 3;
        });
        AddQuest(9300, "Uptown Opening", 2, DB::TaskCode::CleanUp, 0);
        AddQuest(9400, "Say Cheese", 1, DB::TaskCode::Snapshot, 1);
        AddTheLoungeBundle();
        AddQuest(9500, "Lounge Corner", 1, DB::TaskCode::PlaceFurnitureManufacturer, 0, 31);
    }

    void AddQuest(int id, const char* title, int boutiqueId, DB::TaskCode type, int y, int x = 0)
    {
        Add<DB::Quest>([&](DB::Quest& quest) {
            quest.QuestId = id, quest.Title = title, quest.BoutiqueId = boutiqueId, quest.MaxVipLevel = 99;
            quest.MaxDays = 9999, quest.UnlockType = "none";
        });
        Add<DB::Task>([&](DB::Task& task) {
            task.TaskId = id * 10 + 1, task.QuestId = id, task.TaskType = std::to_string(static_cast<int>(type));
            task.VariableN = 1, task.VariableX = x, task.VariableY = y, task.VariableS = "0";
            task.Description = title;
        });
    }

    /// Presses the go button of the quest's only task, and waits for the game to settle or for an alert's text.
    void Go(const char* title, const char* alert = nullptr)
    {
        Game->QuestService()->AddQuest(QuestOf(title));
        RunFrames(3);
        const auto panel = Show<QuestPanelViewModel>();
        Tap(fmt::format("\"{}\"", title));
        Settle();
        ASSERT_EQ(panel->TaskList.Count(), 1);
        panel->TaskList[0]->SelectTaskCommand.Execute();
        if (alert)
            Play(fmt::format("wait {} 5", alert));
        else
            Settle();
    }

    static int QuestOf(const std::string& title)
    {
        return title == "Uptown Opening" ? 9300 : title == "Say Cheese" ? 9400 : 9500;
    }

    void StartQuests()
    {
        Game->SetQuestService(New<Korrin::Services::QuestService>(Data));
        Game->QuestService()->Preload();
    }

    void TearDown() override
    {
        Game->SetQuestService(nullptr);
        MainMenuTest::TearDown();
    }
};

// A task of another boutique opens nothing here: the boutiques' panel comes up with that boutique lit. A snapshot
// task of this boutique enters the quests' snapshot once the boutique is back in its normal state.
TEST_F(QuestGoTest, GoLightsAnotherBoutiquesTaskAmongTheBoutiquesAndFramesASnapshotTaskHere)
{
    StartQuests();
    const auto boutiques = Menu->MultiBoutiquesPanelViewModel.Get();
    boutiques->Init();
    const auto cell = [&](int boutiqueId) {
        for (const auto& each : boutiques->BoutiqueList.Items())
            if (each->Boutique->BoutiqueId == boutiqueId)
                return each;
        return MultiBoutiquesPanelViewModel::Cell{};
    };
    ASSERT_TRUE(cell(2));
    ASSERT_FALSE(cell(2)->IsAnimated.Get());

    Go("Uptown Opening");
    EXPECT_EQ(Menu->CurrentState(), MainState::Map);
    EXPECT_TRUE(cell(2)->IsAnimated.Get());
    EXPECT_FALSE(cell(1)->IsAnimated.Get());

    StateService::Instance()->GoToNormalState();
    RunFrames(3);
    Go("Say Cheese");
    EXPECT_EQ(Menu->CurrentState(), MainState::Normal);
    EXPECT_EQ(Menu->CurrentBoutiqueSnapshotMode.Get(), MainMenuViewModel::BoutiqueSnapshotMode::Quest);
}

// A piece that only a bundle holds is not placed: the game names the bundle and the boutique stays as it was.
TEST_F(QuestGoTest, GoOnAPieceThatOnlyABundleHoldsNamesTheBundle)
{
    StartQuests();
    Go("Lounge Corner", "\"Locked Item\"");
    EXPECT_NE(TextOf("AlertView/Frame/Message").find("Lounge Bundle"), std::string::npos);
    EXPECT_EQ(Menu->CurrentState(), MainState::Normal);
}

}

namespace {

/// A sofa that only a bundle holds and a brand of the VIP shop, for the go buttons of a boutique contest's
/// requirements.
class ContestGoTest : public MainMenuTest {
protected:
    void AddRows() override
    {
        AddTheLoungeBundle();
        Add<DB::Brand>([](auto& brand) { brand.BrandId = 5, brand.DisplayName = "Vip Couture"; });
        Add<DB::Furniture>([](auto& f) {
            f.FurnitureId = 32, f.FurnitureName = "lost_lamp", f.DisplayName = "Lost Lamp", f.IsHidden = true;
            f.SizeX = f.SizeZ = 1;
        });
    }

    /// Presses the go button of a requirement of this type on a condition of this label and id.
    void Press(const char* type, const char* label, int id)
    {
        auto requirement = New<DB::ContestRequirement>();
        requirement->RequirementType = type;
        auto condition = New<DB::ContestRequirementContent>();
        condition->Label = label, condition->IntValue = id;
        Menu->OnContestRequirementGoCallback(New<ContestRequirementGoParameter>(requirement, condition));
    }

    /// Presses the go button of a requirement of this type on a condition of this label and id, and waits for the
    /// alert's text.
    void Go(const char* type, const char* label, int id, const char* alert)
    {
        Press(type, label, id);
        Play(fmt::format("wait {} 5", alert));
    }
};

// A requirement on a piece that only a bundle holds names the bundle; on the brand of the VIP shop, for a player
// without a VIP level, it says so over the VIP panel.
TEST_F(ContestGoTest, AGoButtonLeadsWhereTheRequirementCanBeMet)
{
    using Type = DB::ContestRequirement::ContestRequirementType;
    using Label = DB::ContestRequirement::LabelType;
    Go(Type::BoutiqueFurniture, Label::Furniture, 31, "\"Locked Item\"");
    EXPECT_NE(TextOf("AlertView/Frame/Message").find("Lounge Bundle"), std::string::npos);
    RunFrames(60);
    Shot("contest-go-bundle");
    Tap("20,700");
    Settle();
    ASSERT_FALSE(IsVisible("\"Locked Item\""));

    Go(Type::BoutiqueStockItem, Label::Brand, 5, "\"You have no item in VIP.\"");
    EXPECT_EQ(Menu->CurrentState(), MainState::Normal);
    RunFrames(60);
    Shot("contest-go-vip");
    Tap("\"Okay\"");
    Settle();
    EXPECT_FALSE(IsVisible("\"You have no item in VIP.\""));
}

// A hidden piece that no bundle, collection or VIP level holds has nowhere to lead: the button opens no catalogue.
TEST_F(ContestGoTest, AGoButtonOnAHiddenPieceWithoutASourceStaysPut)
{
    using Type = DB::ContestRequirement::ContestRequirementType;
    using Label = DB::ContestRequirement::LabelType;
    Press(Type::BoutiqueFurniture, Label::Furniture, 32);
    Settle();
    EXPECT_EQ(Menu->CurrentState(), MainState::Normal);
    EXPECT_FALSE(IsVisible("\"Locked Item\""));
}

}

namespace {

/// Entries that no shop list sells, each held by what its name says: a scarf in a bonus reward deal and a
/// collection, poses in a collection, as its reward and in the "Party Pack", a wink in that pack, a bench in a
/// collection and in the pack, and a lamp in a collection that the player owns already.
class HiddenEntryTest : public MainMenuTest {
protected:
    void AddRows() override
    {
        Add<DB::YouCustomization>(
            [](auto& look) { look.YouCustomizationId = 51, look.ItemId = 501, look.Name = "Silk Scarf"; });
        for (const auto& [id, name] : {std::pair{601, "Twirl"}, {602, "Bow"}, {603, "Spin"}})
            Add<DB::Pose>([&](auto& pose) { pose.PoseId = id, pose.Name = name; });
        Add<DB::Expression>([](auto& expression) { expression.ExpressionId = 701, expression.Name = "Wink"; });
        for (const auto& [id, name] : {std::pair{33, "Garden Bench"}, {34, "Garden Lamp"}})
            Add<DB::Furniture>([&](auto& f) {
                f.FurnitureId = id, f.FurnitureName = name, f.DisplayName = name, f.IsHidden = true;
                f.SizeX = f.SizeZ = 1;
            });

        Add<DB::RewardDealSet>([](auto& set) { set.RewardDealSetId = 1, set.DisplayName = "Summer Rewards"; });
        Add<DB::RewardDealSetContent>([](auto& content) {
            content.RewardDealSetContentId = 1, content.RewardDealSetId = 1, content.ContentTypeName = "item";
            content.ContentId = 501;
        });
        Add<DB::MysterySet>([](auto& set) { set.MysterySetId = 3, set.DisplayName = "Garden Party"; });
        Add<DB::MysterySet>([](auto& set) {
            set.MysterySetId = 4, set.DisplayName = "Night Out", set.RewardContentTypeName = "pose";
            set.RewardContentId = 602;
        });
        int contentId = 1;
        for (const auto& [type, id] : {std::pair{"item", 501}, {"pose", 601}, {"furniture", 33}, {"furniture", 34}})
            Add<DB::MysterySetContent>([&](auto& content) {
                content.MysterySetContentId = contentId++, content.MysterySetId = 3, content.ContentTypeName = type;
                content.ContentId = id;
            });
        Add<DB::SpecialDeal>([](auto& deal) { deal.SpecialDealId = 79, deal.DealName = "Party Pack"; });
        Add<DB::SpecialDeal>([](auto& deal) { deal.SpecialDealId = 80, deal.DealName = "Other Pack"; });
        for (const auto& [type, id] : {std::pair{"expression", 701}, {"pose", 603}, {"furniture", 33}})
            Add<DB::SpecialDealContent>([&](auto& content) {
                content.SpecialDealContentId = contentId++, content.ContentDealId = 79;
                content.ContentTypeName = "special_deal", content.UnlockType = type, content.UnlockId = id;
            });
    }
};

// Each entry is explained by the first source that holds it, in the order reward deal, collection, special deal;
// a piece that the player owns already is not explained at all.
TEST_F(HiddenEntryTest, AHiddenEntryIsExplainedByItsFirstSource)
{
    Data->AddUserUnlockItem(UnlockTypeEnum::Furniture, 34);
    struct Case {
        const char* Entry;
        std::function<bool()> Show;
        const char* Title;
        const char* Message;
    };
    const Case cases[] = {
        {"a look item in a reward deal and a collection",
         [&] { return Game->ShowPopupWhenLockItemLocked(Data->GetYouCustomization(51), true); }, "Locked Item",
         "Silk Scarf is in a bonus reward deal."},
        {"a pose among a collection's contents",
         [&] { return Game->ShowPopupWhenPoseIsHidden(Data->GetPose(601), true); }, "Locked Item",
         "Twirl is available in collection Garden Party."},
        {"a pose that rewards a collection", [&] { return Game->ShowPopupWhenPoseIsHidden(Data->GetPose(602), true); },
         "Collection reward", "This item is awarded on completing the Night Out collection"},
        {"a pose in a special deal", [&] { return Game->ShowPopupWhenPoseIsHidden(Data->GetPose(603), true); },
         "Locked Item", "This item is included in the bundle \"Party Pack \""},
        {"an expression in a special deal",
         [&] { return Game->ShowPopupWhenExpressionIsHidden(Data->GetExpression(701), true); }, "Locked Item",
         "Wink is in the Party Pack."},
        {"a piece in a collection and a special deal",
         [&] { return Game->ShowPopupWhenFurnitureIsHidden(Data->GetFurniture(33), true); }, "Collection item",
         "This item can be found in the Garden Party collection"},
        {"an owned piece in a collection",
         [&] { return Game->ShowPopupWhenFurnitureIsHidden(Data->GetFurniture(34), true); }, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Entry);
        ASSERT_EQ(c.Show(), c.Title != nullptr);
        if (!c.Title) {
            Settle();
            EXPECT_FALSE(IsVisible("AlertView/Frame/Box/Title"));
            continue;
        }
        Play("wait AlertView/Frame/Box/Title 5");
        EXPECT_EQ(TextOf("AlertView/Frame/Box/Title"), c.Title);
        EXPECT_THAT(TextOf("AlertView/Frame/Message"), testing::StartsWith(c.Message));
        Tap("20,700");
        Settle();
        ASSERT_FALSE(IsVisible("AlertView/Frame/Box/Title")) << "a tap beside it closes it";
    }
}

// Confirming a special deal's alert brings that deal to the top of the running ones and shows it next; from a link
// that only explains (a contest's requirement in the dress-up screen), it leads nowhere.
TEST_F(HiddenEntryTest, ConfirmingASpecialDealLeadsToItOnlyWhereTheLinkAsks)
{
    using Korrin::Services::QoxaSpecialDeal;
    const auto deals = New<Korrin::Services::SpecialDealService>(Data, nullptr);
    Game->SpecialDealService = deals;
    const ScopeExit done([&] { Game->SpecialDealService = nullptr; });
    deals->ActiveDeals = {New<QoxaSpecialDeal>(Data, Data->GetSpecialDeal(80)),
                          New<QoxaSpecialDeal>(Data, Data->GetSpecialDeal(79))};
    const auto top = [&] { return deals->ActiveDeals.front()->SpecialDealId(); };

    ASSERT_TRUE(Game->ShowPopupWhenExpressionIsHidden(Data->GetExpression(701), false));
    Play("wait \"Wink is in the Party Pack.\" 5");
    Tap("AlertView/Frame/Button");
    EXPECT_EQ(top(), 80);
    EXPECT_FALSE(deals->IsShowingPopup);
    Settle();
    ExpectOrdinaryPlay("the alert that only explains closed");

    ASSERT_TRUE(Game->ShowPopupWhenExpressionIsHidden(Data->GetExpression(701), true));
    Play("wait \"Wink is in the Party Pack.\" 5");
    Tap("AlertView/Frame/Button");
    EXPECT_EQ(top(), 79);
    EXPECT_TRUE(deals->IsShowingPopup) << "the deal's popup opens next";
}

}

// The sheets may leave a level's experience or a VIP level's points empty, which reads as 0: such a bar is full.
TEST_F(MainMenuTest, TheStatusBarShowsALevelThatNeedsNothingFull)
{
    const auto& bar = Menu->StatusBar;
    bar->CurrentLevelConfig = New<DB::LevelConfig>();
    for (const auto& [required, xp, progress] : {std::tuple{0, 0, 1.0f}, {0, 40, 1.0f}, {200, 50, 0.25f}}) {
        bar->CurrentLevelConfig->RequireXp = required;
        Player()->UserXp = xp;
        EXPECT_FLOAT_EQ(bar->XpBarProgress.Get(), progress) << required << " " << xp;
    }
    Player()->UserVIP_Pt = 3;
    const float partway = bar->VipPtBarProgress.Get();
    EXPECT_GT(partway, 0.0f);
    EXPECT_LT(partway, 1.0f);
    for (const auto& level : Data->VIPLevelConfigList())
        level->RequirePoints = 0;
    Player()->UserVIP_Pt = 4;
    EXPECT_FLOAT_EQ(bar->VipPtBarProgress.Get(), 1.0f);
}

namespace {

/// Twelve deals and the album's two reward sets, each set unlocking an item of its own.
class MainMenuStartTest : public MainMenuTest {
protected:
    void AddRows() override
    {
        for (int id = 1; id <= 12; ++id)
            Add<DB::SpecialDeal>(
                [&](auto& deal) { deal.SpecialDealId = id, deal.DealName = fmt::format("Deal {}", id); });
        for (const int id : {1, 2}) {
            Add<DB::RewardDealSet>([&](auto& set) { set.RewardDealSetId = id, set.RewardDealSetOrder = id; });
            Add<DB::RewardDealSetContent>([&](auto& content) {
                content.RewardDealSetContentId = id, content.RewardDealSetId = id, content.ContentTypeName = "item";
                content.ContentId = 500 + id, content.Quantity = 1;
            });
        }
    }

    void Buy(int first, int last)
    {
        for (int id = first; id <= last; ++id)
            Data->GetUserSpecialDeal(id)->BoughtQty = 1;
    }
};

}

// Each start of the menu grants one reward set of the album for every four deals ever bought, as far as the sets go,
// and grants again those that the player holds and whose contents have changed since.
TEST_F(MainMenuStartTest, EveryFourDealsBoughtEarnASetAndAChangedSetIsGrantedAgain)
{
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->Init();
    RunFrames(3);
    std::vector<std::string> heard;
    const auto listening =
        Analytics::Reported().Subscribe([&](const Analytics::Event& event) { heard.push_back(event.Name); });
    const auto count = [&](const std::string& name) { return std::ranges::count(heard, name); };

    Buy(1, 3);
    Menu->Init();
    EXPECT_TRUE(Menu->ShowDealCollectorBtn.Get());
    EXPECT_TRUE(Data->UserRewardDealList().empty()) << "three deals earn no set";
    EXPECT_EQ(count("unlocked_reward_deal_0"), 1);

    Buy(4, 8);
    Menu->Init();
    EXPECT_EQ(Data->UserRewardDealList(), (std::vector{1, 2})) << "eight deals earn two";
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 501));
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 502));

    // Twelve would earn three, but the album has two; the changed set is granted again at every start.
    Buy(9, 12);
    Game->UpdateRewardDealSetIds = {2};
    heard.clear();
    for (int start = 0; start < 2; ++start)
        Menu->Init();
    EXPECT_EQ(Data->UserRewardDealList(), (std::vector{1, 2}));
    EXPECT_EQ(count("unlocked_reward_deal_2"), 2);
    EXPECT_EQ(count("unlock_reward_deal_2"), 2) << "the changed set, at each start";
    EXPECT_EQ(count("unlock_reward_deal_1"), 0) << "a set held and unchanged";
}

// The audit of unlocked deal items runs once an installation, even when it finds nothing; the daily reset of the
// shoppers' videos comes at the first start of a day by universal time, and not at a second start that day.
TEST_F(MainMenuStartTest, TheAuditRunsOnceAndTheVideosAreResetOnceADay)
{
    Game->VideoRequestCountLimit = 5;
    const auto audited = [] { return UserConfigService::Instance()->GetBool("is_checked_user_unlocked_deal_item"); };
    ASSERT_FALSE(audited());
    Menu->Init();
    EXPECT_TRUE(audited());
    EXPECT_EQ(Data->GlobalVideoAdCustomerCount(), 5);

    Data->SetGlobalVideoAdCustomerCount(0);
    Clock::Advance(TimeSpan::FromHours(14) + TimeSpan::FromMinutes(59));
    Menu->Init();
    EXPECT_EQ(Data->GlobalVideoAdCustomerCount(), 0) << "23:59 by universal time, the same day";

    Clock::Advance(TimeSpan::FromMinutes(1));
    Menu->Init();
    EXPECT_EQ(Data->GlobalVideoAdCustomerCount(), 5) << "midnight by universal time";
}

namespace {

/// A maker, a kind of furniture and a piece of it, and the menu with a decorate screen.
class DecorateEntryTest : public MainMenuTest {
protected:
    void AddRows() override
    {
        Add<DB::Manufacturer>([](auto& maker) { maker.ManufacturerId = 4; });
        Add<DB::FurnitureType>([](auto& type) { type.FurnitureTypeId = 5, type.Name = "sofa"; });
        Add<DB::Furniture>([](auto& f) { f.FurnitureId = 230, f.FurnitureTypeId = 5, f.SizeX = f.SizeZ = 1; });
        // The capacity counters' rack, table and expansion.
        for (const int type : {1, 2, -1})
            Add<DB::Furniture>(
                [&](auto& f) { f.FurnitureId = 10 + type, f.FurnitureTypeId = type, f.SizeX = f.SizeZ = 1; });
    }

    void Enter(int furnitureId, int typeId, int manufacturerId)
    {
        StateService::Instance()->GoToNormalState();
        RunFrames(2);
        StateService::Instance()->GoToDecorateState(furnitureId, typeId, manufacturerId);
        RunFrames(3);
        ASSERT_EQ(Menu->CurrentState(), MainState::Decorate);
    }
};

}

// The way into the decorate screen opens the maker's list before a kind's, a kind's before a piece's, and a piece's own
// kind with the filter cleared; with nothing named the screen opens at its tabs.
TEST_F(DecorateEntryTest, TheMakerComesBeforeTheKindAndThePieceBringsItsKind)
{
    Menu->DecorateViewModel = New<DecorateViewModel>();
    const auto decorate = Menu->DecorateViewModel.Get();
    decorate->Init();

    Enter(0, 0, 0);
    EXPECT_EQ(decorate->CurrentSubview.Get(), DecorateSubviewEnum::None) << "the tabs";

    Enter(0, 7, 4);
    EXPECT_EQ(decorate->CurrentSubview.Get(), DecorateSubviewEnum::BuildFurnitureByManufacturer);
    EXPECT_EQ(decorate->SelectedManufacturerId.Get(), 4);

    const auto filter = Data->DecoFilterParm.Get();
    Enter(230, 0, 0);
    EXPECT_EQ(decorate->CurrentSubview.Get(), DecorateSubviewEnum::BuildFurnitureByType);
    EXPECT_NE(Data->DecoFilterParm.Get(), filter) << "a new, empty filter";
}

namespace {

/// A new game over the game's own data, as the start leaves it for the opening dialog: the menu above in Normal, with
/// the dress-up screen that the dialog leads into, its rig, and the quests.
class FirstDialogTest : public ScreenTest, public StarterDataTest, public GameControllerTest {
protected:
    void SetUp() override
    {
        StarterDataTest::SetUp();
        LinkBuiltArt();
        StartGameController(Data, [this](GameController& game) {
            game.AssetVornService = game.GetOrAddComponent<Korrin::Services::AssetVornService>();
            game.CharacterService = New<Korrin::Services::CharacterService>(Data, game.AssetVornService);
            ServiceContainer::Register<StateService>(New<StateService>());
            game.FurnitureService = New<Korrin::Services::FurnitureService>(Data);
            game.QueuePopupService = New<Korrin::Services::QueuePopupService>();
            game.ContestService = New<Korrin::Services::ContestService>();
            const auto quests = New<Korrin::Services::QuestService>(Data);
            quests->Preload();
            ServiceContainer::Register<Korrin::Services::QuestService>(quests);
            game.SetQuestService(quests);
            game.CurrentBoutiqueId = 1;
        });
        Spawn(R"(<Include template="scenes/parts/DressupRig"/>)");
        ShowBackdrop();
        Menu = New<HubMenu>(Data);
        Menu->DressupViewModel = New<DressupViewModel>();
        Menu->DressupViewModel.Get()->Init();
        Menu->IsInitialized = true;
        StateService::Instance()->GoToNormalState();
        RunFrames(2);
        Game->IsEnteredGame = true;
    }

    void TearDown() override
    {
        Menu->Dispose();
        Menu = nullptr;
        PlayerDataTest::TearDown();
    }

    Ptr<HubMenu> Menu;
};

}

// A save that cannot take the step from the opening dialog's last line into dress-up (no file may grow, as on a full
// disk) leaves no dress-up screen half made: the boutique comes back, with the alert that says why.
TEST_F(FirstDialogTest, ASaveThatCannotTakeTheStepIntoDressUpBringsBackTheBoutiqueWithItsAlert)
{
    Game->QueuePopupService->EnqueuePopupState(QueuePopupState::QuestAutoStartBTest);
    StateService::Instance()->GoToPopupState();
    Play(R"(wait "Odette" 20
tap BtnNextMessage2
wait "I love people"
tap "I love people"
wait "I want to help people feel wonderful."
tap BtnNextMessage2
wait "That is the whole secret, and you know it already."
tap BtnNextMessage2
wait "But first things first. Let us find your look."
run 0.5)");
    ASSERT_EQ(Menu->CurrentState(), MainState::Popup);
    {
        const FullDisk full(1000);
        // The alert holds input until it is answered.
        Play("tap BtnNextMessage2\nrun 1");
    }
    EXPECT_EQ(Menu->CurrentState(), MainState::Normal);
    Play("wait \"Cannot Save\" 5\nrun 0.5");
    Shot("first-dialog-cannot-save");
    EXPECT_FALSE(Game->IsDressupTabOpen);
    EXPECT_EQ(TextOf("AlertView/Frame/Box/Title"), "Cannot Save");
    EXPECT_EQ(Game->QueuePopupService->QueueCount(), 0) << "the first quest waits for the dialog's next start";
    Tap("Frame/Button");
    Play("gone \"Cannot Save\"");
    Settle();
    EXPECT_EQ(Menu->CurrentState(), MainState::Normal);
}
