/*
 * Drives the decorate screen, the boutique map and their view models through taps and commands,
 * and compares what is visible with the player's data. SetUp builds a game object with its
 * services over the starter data, and Open shows the screen and enters it; tests that need another
 * level, purse or service set it up before that call. Actions run between Play calls, which let
 * frames pass, so a check straight after a command sees what that command did by itself. Purchases
 * are checked again after Reopen, to show that they were kept. State requests collect in a list
 * shared by the whole test.
 */
#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/ExpandBoutique.h"
#include "data/boutique/Slot.h"
#include "data/contests/ContestRequirementContent.h"
#include "data/economy/SpecialDeal.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserData.h"
#include "data/user/UserSlot.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/script/ScriptLine.h"
#include "engine/script/TargetQuery.h"
#include "features/build/DecorateViewModel.h"
#include "features/build/MultiBoutiquesPanelViewModel.h"
#include "features/clubs/AskForAdviceViewModel.h"
#include "features/clubs/ChatService.h"
#include "features/clubs/ClubService.h"
#include "features/contests/ContestService.h"
#include "features/quests/TaskIcon.h"
#include "features/store/SpecialDealService.h"
#include "kits/binding/Messenger.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/Theme.h"
#include "kits/widgets/text/TextLayout.h"
#include "net/NetworkManager.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/ScopeExit.h"
#include "runtime/time/Clock.h"
#include "services/platform/ScreenCapturer.h"
#include "support/game/Commits.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/framework/widgets/SortButton.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"
#include "world/FloorTileService.h"
#include "world/FurnitureService.h"
#include "world/WallpaperService.h"
#include "world/camera/CameraController.h"
#include "world/surfaces/QoxaFloorTile.h"
#include "world/surfaces/SurfaceElement.h"
#include "world/surfaces/TileController.h"

#include <fmt/format.h>

#include <algorithm>
#include <gmock/gmock.h>
#include <set>

using Korrin::Services::ChangeStateMessage;
using Korrin::Services::MainState;
using Vessa::Simulation::CameraController;
using namespace Korrin::Services;

namespace {

/// The decorate screen over the game's own data, with the services of a boutique whose world is not on show.
class DecorateScreenTest : public ScreenTest, public StarterDataTest {
protected:
    // The order matters: the data comes first because each service is built on it, and the view
    // model comes last, once the controller and the state service are in place for its Init. The
    // floor service gets an empty tile controller handle, as no world is on show.
    void SetUp() override
    {
        StarterDataTest::SetUp();
        LinkBuiltArt();
        const auto game = SceneObject::Create("Game");
        game->AddComponent<newframework::NetworkManager>();
        Game = game->AddComponent<GameController>();
        Game->UserDataService = Data;
        Game->CurrentBoutiqueId = 1;
        // The controller holds its own copy of the boutique's level. A test that changes the level
        // in the user data has to change this copy as well.
        Game->CurrentBoutiqueLevel = Data->GetUserBoutiqueByBoutiqueId(1)->BoutiqueLevel;
        Game->FurnitureService = New<FurnitureService>(Data);
        Game->WallpaperService = New<WallpaperService>(Data);
        Game->FloorTileService = New<FloorTileService>(Data, Handle<TileController>());
        Game->FloorTileService->Init(1);
        ServiceContainer::Register<StateService>(New<StateService>());
        _requests = Messenger::Subscribe<ChangeStateMessage>(
            [this](const ChangeStateMessage& message) { Requested.push_back(message.Param->State); });
        Decorate = New<DecorateViewModel>();
        Decorate->Init();
        ShowBackdrop();
    }

    // Showing the view model is followed by Settle before OnEnter, so that entering works on a
    // screen that already exists. The half second afterwards lets the opening finish before a test
    // taps anything.
    void Open()
    {
        ViewModelBase::ShowViewModel(Decorate);
        Settle();
        Decorate->OnEnter();
        Play("run 0.5");
    }

    int Coins() const { return Player()->UserCoin; }

    Handle<GameController> Game;
    Ptr<DecorateViewModel> Decorate;
    // The states asked for, in order of arrival and with repeats, so a comparison with the whole
    // list also shows that nothing else was requested.
    std::vector<MainState> Requested;

private:
    // Declared after Requested and therefore destroyed before it, so the callback never outlives
    // the list that it writes to.
    Subscription _requests;
};

}

TEST_F(DecorateScreenTest, ThePlayerBrowsesTheFurnitureByKindAndMaker)
{
    // A missing entry for furniture 1 means that the lists below would be empty, so the test is
    // skipped rather than failed.
    if (!Game->FurnitureService->GetOrCreateDisplayFurnitureInfoDictionary(Data->GetFurniture(1)))
        GTEST_SKIP() << "the world does not list furniture yet";
    Open();
    EXPECT_TRUE(IsVisible("\"Racks\""));
    Shot("decorate-groups");

    Tap("\"Racks\"");
    Play("run 1");
    EXPECT_EQ(Decorate->CurrentSubview.Get(), DecorateSubviewEnum::BuildFurnitureByType);
    EXPECT_TRUE(IsVisible("RackCapacityElement"));
    {
        // Looks a path up through the script parser, so it is written as in a script's wait
        // command. The first match counts; no match gives an empty optional, which the ASSERT
        // below catches before it is dereferenced.
        const auto areaOf = [](const std::string& path) {
            const auto found = TargetQuery(ScriptLine::Parse("wait " + path).Arguments.at(0)).Matches();
            return found.empty() ? std::optional<Rect>() : std::optional<Rect>(found.front().Area);
        };
        const auto card = areaOf("RackCapacityElement");
        const auto slash = areaOf("\"/\"");
        ASSERT_TRUE(card && slash);
        // Compares centres, X plus half the width: a card at 100 with a width of 200 has its
        // centre at 200, so the slash may stand between 198 and 202.
        EXPECT_NEAR(slash->X + slash->Width / 2, card->X + card->Width / 2, 2)
            << "the count stands centred in its card";
    }
    EXPECT_FALSE(Decorate->CanRemoveButtonMoveDown);
    const auto& shown = Decorate->BuildViewModel->DecorationElements();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front()->GetName(), "Elegant Rack") << "the first rack of the tutorial";
    Shot("decorate-racks");

    Tap("ExpandButton");
    Tap("ToggleBrand");
    EXPECT_TRUE(IsVisible("BrandCollectionView"));
    Play("run 0.5");
    Shot("decorate-makers");
    // The tabs of all show their picture alone, the makers' one in ink.
    EXPECT_EQ(Decorate->FurnitureTypes[0]->DisplayText.Get(), "");
    EXPECT_EQ(Decorate->Manufacturers[0]->DisplayText.Get(), "");
    EXPECT_EQ(Decorate->Manufacturers[0]->Color.Get(), Ui::Theme::ColorOf("ink"));
    Tap("BrandCollectionView/001");
    Play("run 1");
    EXPECT_EQ(Decorate->CurrentSubview.Get(), DecorateSubviewEnum::BuildFurnitureByManufacturer);
    const auto& made = Decorate->BuildViewModel->DecorationElements();
    // An empty list would pass the all_of check below without looking at any maker, so emptiness
    // is ruled out first.
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(std::ranges::all_of(made, [](const auto& entry) { return entry->GetManufacturerId() == 1; }));
    Shot("decorate-maker");

    Tap("DoneButton");
    // One request in the whole visit: browsing the groups, racks and makers asks for no change of
    // state, only the Done button does.
    EXPECT_EQ(Requested, std::vector{MainState::Normal});
}

// The decorate screen waits on the network like the club panels, but is none of them: closing those leaves it open.
TEST_F(DecorateScreenTest, TheScreenIsNoClubPanelAndStaysWhenTheClubPanelsCloseOrTheChatDrops)
{
    const auto chat = New<ChatService>();
    // The factory hands out the same chat each time, so the notice raised below comes from the
    // object that the screen would be listening to.
    ChatService::Factory = [chat] { return chat; };
    Open();
    EXPECT_FALSE(Game->CloseClubPanels(false)) << "no club panel was open";
    chat->RaiseIsConnectedPropertyChanged();
    Settle();
    // The factory is static and would carry this chat into later tests, so it is cleared before
    // the last check.
    ChatService::Factory = nullptr;
    EXPECT_EQ(BaseViewModel::GetVisibleViewModel(), Decorate);
}

TEST_F(DecorateScreenTest, ACardWritesItsMakersNameUnderItsOwnAtTheTextSize)
{
    Open();
    Tap("\"Racks\"");
    Play("run 1");
    // The racks come from all three makers; the house's own carry no mark.
    std::set<std::string> written;
    for (const auto& label : Scene::FindAll<Ui::Label>()) {
        // Cells that are pooled or hidden keep their labels, so only labels active in the
        // hierarchy are looked at.
        if (label->Name() != "CollectionNameLabel" || !label->GetObject()->IsActiveInHierarchy())
            continue;
        // The shown text includes the line breaks put in by wrapping. Their number plus one gives
        // the lines, and turning them back into spaces lets a name on two lines compare equal to
        // its plain form.
        auto shown = label->ShownText();
        const auto lines = 1 + std::ranges::count(shown, '\n');
        std::ranges::replace(shown, '\n', ' ');
        written.insert(shown);
        EXPECT_GE(label->FontSize(), 16) << shown;
        // Text at its full size is as high as its lines: two lines at size 16 take 2 x 16 times
        // the line height. A label squeezed to fit would print lower than that.
        EXPECT_NEAR(label->PrintedSize().Y, lines * Ui::TextLayout::LineHeight * label->FontSize(), 0.5f)
            << shown << " is shrunk";
        EXPECT_LE(lines, 2) << shown;
    }
    // The comparison of the whole set also fails when the loop met no label, so the checks inside
    // it cannot pass unused.
    EXPECT_EQ(written, (std::set<std::string>{"Birch & Brass", "The Velvet Room"}));
    Shot("decorate-rack-makers");
}

TEST_F(DecorateScreenTest, AWallpaperIsBoughtOnceAndKept)
{
    Player()->UserCoin = 5000;
    Open();
    Tap("ToggleWallFloor");
    Tap("\"Wallpapers\"");
    Play("run 1");
    const auto& shown = Decorate->BuildViewModel->DecorationElements();
    const auto cells = Decorate->BuildViewModel->Elements.Items();
    // Picks a wallpaper that is not yet owned and costs coins. A cell priced in gems would leave
    // the coin sums below unchanged.
    const auto toBuy = FirstOrDefault(cells, [](const auto& cell) {
        return cell->State.Get() == DecorateElementState::NotDesigned && !cell->IsGemUnlockItem;
    });
    ASSERT_TRUE(toBuy) << shown.size();
    // Both numbers are read before the first tap, because the cell's own price may change once the
    // wallpaper is owned.
    const int price = toBuy->UnlockCost;
    const int before = Coins();
    // A card shows its price alone; the first tap arms it, and its button then says that the next tap buys.
    EXPECT_FALSE(IsVisible("\"Buy\"")) << "nothing is armed before the first tap";
    toBuy->OnSelectedCommand.Execute();
    Play("run 0.5");
    EXPECT_TRUE(toBuy->ShowUnlockButton);
    EXPECT_TRUE(IsVisible("\"Buy\""));
    EXPECT_EQ(Coins(), before) << "arming buys nothing";
    Tap("InfoButton");
    EXPECT_TRUE(IsVisible("InfoContainer")) << "at the first tap";
    Shot("decorate-wallpapers");
    Tap("CloseInfoButton");
    EXPECT_FALSE(IsVisible("InfoContainer"));

    // The two calls follow each other with no frame between, like a double tap. The second must
    // find the purchase already made: 5000 coins at a price of 300 have to end at 4700, not 4400.
    toBuy->UnlockCommand.Execute();
    toBuy->UnlockCommand.Execute();
    Play("run 1");
    Shot("decorate-unlocked");
    EXPECT_EQ(Coins(), before - price) << "charged once";
    EXPECT_TRUE(Data->HasUserUnlockItem(*toBuy->DisplayObject));
    // The checks after Reopen go by kind and id, so they ask the stored record and not the cell
    // bought from.
    const int id = toBuy->DisplayObject->GetId();
    Reopen();
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Wallpaper, id));
    EXPECT_EQ(Player()->UserCoin, before - price);
}

// A wallpaper's buy quantity, written as walls are painted, refreshes the cells once, however often the list was
// opened.
TEST_F(DecorateScreenTest, AWallpapersNewQuantityRefreshesTheListOnce)
{
    Open();
    Tap("ToggleWallFloor");
    Tap("\"Wallpapers\"");
    // Leaves the wallpapers and opens them a second time. A listener added at each opening would
    // now answer one change twice, and the count below would be 2.
    Decorate->BuildViewModel->OnShow(DecorateSubviewEnum::BuildFloorTile, 0);
    Decorate->BuildViewModel->OnShow(DecorateSubviewEnum::BuildWallpaper, 0);
    Play("run 0.5");
    const auto cells = Decorate->BuildViewModel->Elements.Items();
    ASSERT_FALSE(cells.empty());
    const auto wallpaper = std::dynamic_pointer_cast<SurfaceElement>(cells.front()->DisplayObject);
    ASSERT_TRUE(wallpaper);
    int refreshes = 0;
    // The change is made on the first cell's wallpaper but counted on the last cell, so a notice
    // there means that the whole list was refreshed. The watch is kept in a variable for as long
    // as the counting lasts.
    const auto watch = cells.back()->IsSelected.Watch([&] { ++refreshes; });
    wallpaper->ChangeBuyQuantity(3);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(cells.front()->Cost.Get(), wallpaper->GetDisplayCost()) << "the shown price is the piece's";
    wallpaper->ResetBuyQuantity();
    // The count runs on from the change before: one refresh for the new quantity and one for
    // taking it back.
    EXPECT_EQ(refreshes, 2);

    // Floor tiles take a buy quantity in the same way, but the list on show is of wallpapers, so
    // the count has to stay at 2.
    const auto tile = Game->FloorTileService->GetQoxaFloorTile(Game->FloorTileService->QoxaFloorTileListIds().front());
    ASSERT_TRUE(tile);
    tile->ChangeBuyQuantity(4);
    EXPECT_EQ(refreshes, 2) << "a floor tile raises nothing";
    tile->ResetBuyQuantity();
}

// The next size below its level shows its lock, and a tap on it opens no sale.
TEST_F(DecorateScreenTest, TheNextSizeBelowItsLevelIsLockedAndSellsNothing)
{
    // Grown once, the boutique's third size waits for a later level than the one that opens expanding.
    Data->GetUserBoutiqueByBoutiqueId(1)->BoutiqueLevel = 2;
    // The controller's copy of the level has to follow the user data, or the screen would work
    // with two different sizes.
    Game->CurrentBoutiqueLevel = 2;
    const auto next = Data->GetNextLevelBoutiqueByBoutiqueId(1);
    ASSERT_TRUE(next);
    ASSERT_EQ(next->BoutiqueLevel, 3);
    // One level short of what the next size asks for, with coins to spare, so the level alone can
    // be what holds the sale back.
    Player()->UserLevel = next->UnlockLevel - 1;
    Player()->UserCoin = 50000;
    // SetUp has already built the tabs for the starting level and size, so they are listed again
    // for the values set here.
    Decorate->InitFurnitureType(0);
    Open();
    const auto tabs = Decorate->FurnitureTypes.Items();
    // The tab for expanding has no furniture type behind it and is found by its index of -1.
    const auto expand = std::ranges::find_if(tabs, [](const auto& tab) { return tab->Index == -1; });
    ASSERT_NE(expand, tabs.end()) << "offered, with its lock";
    EXPECT_TRUE((*expand)->IsLocked.Get());
    EXPECT_EQ((*expand)->LockText.Get(), fmt::format("Lv. {}", next->UnlockLevel));

    (*expand)->OnSelectCommand.Execute();
    Play("run 0.5");
    EXPECT_TRUE(IsVisible("\"Expand is available to buy at a later level.\""));
    // The tap answers with a message only: the expansion cell stays inactive and the screen does
    // not move on to the furniture state.
    EXPECT_FALSE(Decorate->FurnitureCapacityViewModel.Get()->ExpandBoutiqueCapacityElementViewModel.Get()->Active);
    EXPECT_NE(Decorate->State.Get(), DecorateViewModel::UIState::Furniture);
    Shot("decorate-expand-locked");
}

TEST_F(DecorateScreenTest, AnExpansionIsPaidOnceAndKeptAtOnce)
{
    Player()->UserLevel = 6;
    Player()->UserCoin = 50000;
    Decorate->InitFurnitureType(0);
    Open();
    const auto next = Data->GetNextLevelBoutiqueByBoutiqueId(1);
    ASSERT_TRUE(next);
    EXPECT_TRUE(IsVisible("\"Expand\""));
    // The tab also shows the next size, which needs the boutique's own scene.
    Decorate->State = DecorateViewModel::UIState::Furniture;
    // The state is set and the cell shown by hand, which reaches the same panel as the tab would
    // without loading the scene for its picture of the next size.
    Decorate->FurnitureCapacityViewModel.Get()->Show(FurnitureCapacityElementViewModel::ExpandTypeId);
    Play("run 0.5");
    const auto expansion = Decorate->FurnitureCapacityViewModel.Get()->ExpandBoutiqueCapacityElementViewModel.Get();
    ASSERT_TRUE(expansion->Active);
    EXPECT_EQ(expansion->CoinPrice, next->CoinCost);
    EXPECT_FALSE(Decorate->RemoveAllBtnEnabled) << "the store-all button makes room";
    Shot("decorate-expand");

    // The rack and table cells share the template: the tap pays through the expansion cell alone, and the banner
    // holds off the next price, which would ask first.
    const int level = Data->GetUserBoutiqueByBoutiqueId(1)->BoutiqueLevel;
    // Recording starts right before the tap, so what it holds belongs to this payment. The new
    // level must be written in the same commit as the coins: the boutique is then never paid for
    // without growing.
    auto growing = std::make_unique<Commits>(Data);
    Tap("ConfirmCoinBtn");
    EXPECT_TRUE(growing->WithThePayment().contains("user_boutique")) << "grown with the payment's commit";
    // Ends the recording before the later commands and the Reopen.
    growing.reset();
    EXPECT_FALSE(IsVisible("\"Go ahead?\"")) << "a second payment waits for an answer";
    // Both ways to pay are tried while the banner still plays. Neither may charge, so the coins
    // below are short by exactly one price.
    expansion->OnConfirmCoinCommand.Execute();
    expansion->OnConfirmGemCommand.Execute();
    EXPECT_EQ(Player()->UserCoin, 50000 - next->CoinCost) << "one payment while the banner plays";
    // No frames are run first, so the banner cannot have ended; the level read afterwards must
    // have been saved at the time of the payment.
    Reopen();
    EXPECT_EQ(Data->GetUserBoutiqueByBoutiqueId(1)->BoutiqueLevel, level + 1) << "kept before the banner ends";
}

TEST_F(DecorateScreenTest, ACountOfRacksRefreshesTheRackCellAloneAndTablesTheirs)
{
    const auto panel = Decorate->FurnitureCapacityViewModel.Get();
    // The count is captured by reference and the subscription is returned, so the caller has to
    // keep both. The counters are declared before the subscriptions and are therefore destroyed
    // after them.
    const auto noticesOf = [](const Ptr<FurnitureCapacityElementViewModel>& cell, int& count) {
        return cell->PropertyChanged.Subscribe([&count](const PropertyChange&) { ++count; });
    };
    int racks = 0, tables = 0;
    const auto rackNotices = noticesOf(panel->RackCapacityElementViewModel.Get(), racks);
    const auto tableNotices = noticesOf(panel->TableCapacityElementViewModel.Get(), tables);
    // The notice is raised by name without any rack being placed, so the cells react to the name
    // alone. The screen is not opened, as only the view models take part.
    Game->FurnitureService->RaisePropertyChanged("CurrentRacksOnBoutique");
    EXPECT_GT(racks, 0);
    EXPECT_EQ(tables, 0);
    // Cleared so that the second notice is judged alone; the tables are still at 0 from the check
    // above.
    racks = 0;
    Game->FurnitureService->RaisePropertyChanged("CurrentTablesOnBoutique");
    EXPECT_EQ(racks, 0);
    EXPECT_GT(tables, 0);
}

TEST_F(DecorateScreenTest, SnapshotModeFramesTheBoutiqueAloneAndGoesBack)
{
    Open();
    Decorate->IsSnapShot = true;
    Play("run 0.5");
    EXPECT_TRUE(IsVisible("BtnSnap"));
    EXPECT_TRUE(IsVisible("SnapshotArea"));
    EXPECT_FALSE(IsVisible("ToggleFurniture")) << "the catalogue makes way for the frame";
    // The frame keeps the proportions of the picture that is sent, and most of the screen's height.
    const Rect frame = DecorateViewModel::BoutiqueSnapshotRect();
    // The picture's sides are in a ratio of 1.5. On a screen 800 high the frame is 700 high, which
    // is 0.875 of it, and 1050 wide.
    EXPECT_NEAR(frame.Width / frame.Height, 1020.0 / 680.0, 0.01);
    EXPECT_NEAR(frame.Height, Screen::Height() * 0.875, 1);
    // Twice the left margin plus the width gives the screen's width only when both margins are
    // equal. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(frame.X * 2 + frame.Width, Screen::Width(), 1) << "centred";
    Shot("decorate-snapshot");

    Tap("BtnSnapshotBack");
    Play("run 0.5");
    EXPECT_FALSE(Decorate->IsSnapShot);
    EXPECT_FALSE(IsVisible("BtnSnap"));
    EXPECT_TRUE(IsVisible("ToggleFurniture"));
}

TEST_F(DecorateScreenTest, TheBoutiquesCameraFramesTheFloorAboveTheCatalogueWhileItShows)
{
    // Made before Open, so the camera is already there when the screen first reports how much it
    // covers.
    const auto camera = SceneObject::Create("Boutique camera")->AddComponent<CameraController>();
    Open();
    const auto panel = TargetQuery(ScriptLine::Parse("wait DecoratePanel").Arguments.at(0)).Matches();
    ASSERT_EQ(panel.size(), 1u);
    // The area is measured from the bottom of the screen, so its upper edge over the screen's
    // height is the covered share: 240 of 800 gives 0.3.
    const float covered = panel.front().Area.YMax() / static_cast<float>(Screen::Height());
    // Without a lower limit, a panel with no height would agree with a camera that was told
    // nothing.
    EXPECT_GT(covered, 0.2f);
    EXPECT_NEAR(camera->CoveredBelow(), covered, 0.01f) << "from the bottom of the screen to the catalogue's top";

    Decorate->IsSnapShot = true;
    Play("run 0.5");
    EXPECT_EQ(camera->CoveredBelow(), 0) << "the snapshot frames the whole boutique";
    Tap("BtnSnapshotBack");
    Play("run 0.5");
    EXPECT_NEAR(camera->CoveredBelow(), covered, 0.01f);

    // OnLeave is called directly, and the camera must be given back its whole view just as in
    // snapshot mode.
    Decorate->OnLeave();
    Settle();
    EXPECT_EQ(camera->CoveredBelow(), 0) << "the boutique is seen whole again";
}

TEST_F(DecorateScreenTest, OnlyAPlayerInAClubIsOfferedToShareTheSnapshotWithIt)
{
    const auto advice = New<AskForAdviceViewModel>();
    // Set before Open, because entering the screen writes the advice panel's texts.
    Decorate->AskForAdvice = advice;
    const auto camera = SceneObject::Create("Capture")->AddComponent<Camera>();
    // The capturer sits on an object with a camera of its own, since the fixture sets up no world
    // to photograph.
    Game->ScreenCapturer = camera->GetObject()->AddComponent<Vessa::ScreenCapturer>();
    // Runs one whole snapshot, from entering the mode to the taken picture. It is used once
    // without a club and once with one, so the difference in outcome comes from the club alone.
    const auto snap = [&] {
        Decorate->IsSnapShot = true;
        Play("run 0.5");
        Tap("BtnSnap");
        Play("run 0.5");
        EXPECT_TRUE(Decorate->BoutiqueSnapshotTexture.Get()) << "the picture is taken either way";
    };

    Open();
    EXPECT_EQ(advice->DefaultText.Get(), "Like this boutique?");
    EXPECT_EQ(advice->DefaultBtnText.Get().find("Share to"), std::string::npos) << "no club, no club to name";
    snap();
    EXPECT_FALSE(advice->Enabled) << "nobody to ask: the advice panel stays shut";
    EXPECT_TRUE(IsVisible("\"Image Not Saved\"")) << "this test's game has no album to keep it in";
    // The message has to be closed, or it would lie over the buttons of the second round.
    Tap("\"Okay\"");

    const auto club = New<ClubService>();
    club->MyClubInfo->ClubId = "c1";
    club->MyClubInfo->ClubDisplayName = "Velvet";
    // The factory is replaced after the first round, and OnEnter is called again below so that the
    // texts are written anew with the club's name.
    ClubService::Factory = [club] { return club; };
    Decorate->OnEnter();
    EXPECT_EQ(advice->DefaultBtnText.Get(), "Share to Velvet");
    snap();
    EXPECT_TRUE(advice->Enabled) << "the advice panel opens on the picture";
    EXPECT_EQ(advice->Texture.Get(), Decorate->BoutiqueSnapshotTexture.Get());
    Tap("BtnSnapshotBack");
    EXPECT_FALSE(advice->Enabled) << "leaving the frame closes the question of its picture";
    // Clears the static factory, so no later test finds its player in this club.
    ClubService::Factory = nullptr;
}

namespace {

/// Keeps the names that pictures are sent under, and takes none of them.
class RecordedUploads : public ContestService {
public:
    std::vector<std::string> RecordIds;

    // Answers within the call and always with a refusal, so the sender's failure path has run by
    // the time the upload returns.
    void UploadImage(const Handle<Texture2D>&, const std::string& recordId, bool,
                     const std::function<void(bool, const std::string&)>& callback) override
    {
        RecordIds.push_back(recordId);
        callback(false, "");
    }
};

}

// The boutique's picture is sent for advice under a record named by the steady clock's time in the player's own zone;
// a picture that the server does not take is told as a network problem.
TEST_F(DecorateScreenTest, ASnapshotSentForAdviceIsNamedByTheLocalTime)
{
    // A zone away from UTC, so that the local time and the universal one read differently.
    Clock::SetZone(TimeSpan::FromHours(3));
    // Puts the zone back however the test ends, also when an ASSERT returns early; the zone is
    // shared by the whole process.
    const ScopeExit zone([] { Clock::SetZone(std::nullopt); });
    const auto uploads = New<RecordedUploads>();
    Game->ContestService = uploads;
    const auto advice = New<AskForAdviceViewModel>();
    Decorate->AskForAdvice = advice;
    Open();
    advice->Enabled = true;
    // The clock may move on while the picture is sent, so its text is taken on both sides of the
    // call and the record may carry either one.
    const std::string before = Clock::SteadyNow().ToString();
    Decorate->OnSendAdvice("Does the red sofa fit?");
    const std::string after = Clock::SteadyNow().ToString();
    // The panel closes at once and does not wait for the upload to succeed, as this one was
    // refused.
    EXPECT_FALSE(advice->Enabled);
    ASSERT_EQ(uploads->RecordIds.size(), 1U);
    EXPECT_THAT(uploads->RecordIds[0], testing::AnyOf(before, after));
    Play("wait \"Please check the network.\"");
    Tap("\"Okay\"");
}

TEST_F(DecorateScreenTest, TheMapCountsReadyOrdersAndOpensBoutiques)
{
    const auto map = New<MultiBoutiquesPanelViewModel>();
    map->Init();
    ASSERT_GE(map->BoutiqueList.Count(), 1);
    // The cells are compared by their lock level, so boutiques that open earlier stand before
    // those that open later. Equal levels are allowed.
    EXPECT_TRUE(std::ranges::is_sorted(map->BoutiqueList.Items(), {},
                                       [](const auto& cell) { return cell->BoutiqueLockLevel(); }));
    const auto first = map->BoutiqueList[0];
    EXPECT_TRUE(first->IsCurrentBoutique);

    // Ready when its time has come, also exactly; never without a product.
    const float now = Data->GameTime();
    // Serves as the index of the boutique's slots. The first gets a product due exactly now, the
    // second one due 10 seconds ago, and any others an older time but no product. With four slots
    // the count is therefore 2.
    int ready = 0;
    for (const auto& slot : Data->UserSlotList().Items()) {
        if (Data->GetSlot(slot->SlotId)->BoutiqueId != 1)
            continue;
        slot->ProductId = ready < 2 ? 7 : 0;
        slot->ReceiveTime = ready == 0 ? now : ready == 1 ? now - 10 : now - 20;
        ++ready;
    }
    map->CheckForReadyOrders();
    // The minimum covers a boutique with fewer than two slots, where each slot holds a ready
    // product.
    EXPECT_EQ(first->NotificationCount, std::min(ready, 2));
    EXPECT_EQ(map->TotalReadyCount, 0) << "the boutique in play does not count";

    ShowBackdrop();
    ViewModelBase::ShowViewModel(map);
    Settle();
    Shot("map");
    EXPECT_TRUE(IsVisible("\"You are here\""));
    // Only the boutique in play takes no tap.
    const auto buttons = TargetQuery(ScriptLine::Parse("wait BtnSelectBoutique").Arguments.at(0)).Matches();
    // The sizes must agree before the loop pairs button i with boutique i.
    ASSERT_EQ(buttons.size(), map->BoutiqueList.Count());
    for (std::size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i].Owner->GetComponent<Ui::Button>()->IsInteractable(),
                  !map->BoutiqueList[static_cast<int>(i)]->IsCurrentBoutique)
            << i;
}

TEST_F(DecorateScreenTest, AFurnitureIsUnlockedEarlyForGems)
{
    if (!Game->FurnitureService->GetOrCreateDisplayFurnitureInfoDictionary(Data->GetFurniture(1)))
        GTEST_SKIP() << "the world does not list furniture yet";
    Player()->UserGem = 100;
    Open();
    Tap("\"Racks\"");
    Play("run 1");
    const auto locked = FirstOrDefault(Decorate->BuildViewModel->Elements.Items(), [](const auto& cell) {
        // Locked means a level not yet reached but already shown, which is the state that sells
        // early for gems.
        return cell->State.Get() == DecorateElementState::Locked;
    });
    ASSERT_TRUE(locked);
    const auto decoration = locked->DisplayObject;
    // Read before the command, because the cell is updated once the furniture is unlocked.
    const int price = locked->UnlockCost;
    EXPECT_EQ(price, Data->GetUnlockItemCost(*decoration).Amount);
    // The first tap only arms the cell, as with a wallpaper; the unlock command after it is what
    // spends the gems.
    locked->OnSelectedCommand.Execute();
    EXPECT_TRUE(locked->ShowUnlockButton);
    locked->UnlockCommand.Execute();
    Play("run 0.5");
    EXPECT_EQ(Player()->UserGem, 100 - price);
    EXPECT_TRUE(Data->HasUserUnlockItem(*decoration));
    // Unlocking and buying are separate steps for furniture: the gems open it, and the cell then
    // offers it for sale.
    EXPECT_EQ(locked->State.Get(), DecorateElementState::CanBuy);
}

TEST_F(DecorateScreenTest, AContestConditionOpensItsList)
{
    Open();
    Game->IsDecorateTabOpen = true;
    auto condition = New<DB::ContestRequirementContent>();
    condition->Label = "Brand";
    // Only the alternative id is set and IntValue keeps its default, so the maker chosen has to
    // come from here.
    condition->IntValueOr = 2;
    Decorate->OnContestRequirementGoCallback(New<ContestRequirementGoParameter>(nullptr, condition));
    Play("run 0.5");
    EXPECT_EQ(Decorate->CurrentSubview.Get(), DecorateSubviewEnum::BuildFurnitureByManufacturer);
    EXPECT_EQ(Decorate->SelectedManufacturerId.Get(), 2) << "the other id of a condition without its own";

    // The same condition object is reused. IntValueOr still holds 2, but the new IntValue of 999
    // is the id that counts.
    condition->Label = "Deal";
    condition->IntValue = 999;
    Decorate->OnContestRequirementGoCallback(New<ContestRequirementGoParameter>(nullptr, condition));
    Play("run 0.5");
    EXPECT_EQ(Decorate->CurrentSubview.Get(), DecorateSubviewEnum::BuildAllFurniture) << "a deal not held";

    // A deal held and on offer is sold by its own popup, over the boutique.
    struct DealsOnOffer : SpecialDealService {
        DealsOnOffer() : SpecialDealService(UserDataService::Instance(), nullptr) {}
        // Only deal 41 is on offer, so the service alone decides whether the popup may open and no
        // dates have to be arranged.
        bool IsActiveDeal(int dealId) const override { return dealId == 41; }
    };
    Add<DB::SpecialDeal>([](auto& row) { row.SpecialDealId = 41, row.Sku = "deal41"; });
    // Called for its effect, as the result is dropped: from here on the player holds the deal.
    Data->GetUserSpecialDeal(41);
    Game->SpecialDealService = New<DealsOnOffer>();
    Game->QueuePopupService = New<QueuePopupService>();
    // Drops the requests of the steps before, so that the exact list below belongs to this one.
    Requested.clear();
    condition->IntValue = 41;
    Decorate->OnContestRequirementGoCallback(New<ContestRequirementGoParameter>(nullptr, condition));
    Play("run 0.5");
    // The order counts: the screen first gives way to the boutique, and the popup then opens over
    // it.
    EXPECT_THAT(Requested, testing::ElementsAre(MainState::Normal, MainState::Popup));
    EXPECT_TRUE(Game->QueuePopupService->IsPopupStateAtTop(QueuePopupState::SpecialDeal));

    // The tab of all makers lists all furniture and keeps its maker, 0, without a notice.
    int notices = 0;
    // Counting starts just before the tab is chosen, so the notices of the earlier steps are left
    // out.
    const auto watch = Decorate->SelectedManufacturerId.Watch([&] { ++notices; });
    Decorate->OnManufacturerSelected(0);
    EXPECT_EQ(Decorate->CurrentSubview.Get(), DecorateSubviewEnum::BuildAllFurniture);
    EXPECT_EQ(Decorate->SelectedManufacturerId.Get(), 0);
    EXPECT_EQ(notices, 0);
}

// A new order of the list keeps the strip where it stands, and the catalogue's delayed scroll takes it to the place
// that the catalogue asks for, here its start, 0.4 s on.
// Each sort toggle asks the catalogue for its order: the level toggle, which starts descending, first for the levels
// upwards and then downwards; cost and area upwards first; the recent toggle for the newest first either way.
TEST_F(DecorateScreenTest, TheSortTogglesAskForTheirOrders)
{
    using enum AssetSortOrder;
    Open();
    Game->IsDecorateTabOpen = true;
    Decorate->ChooseFurnitureType(0, 0);
    Play("run 1");
    // The starting order is a precondition of the table below, whose first tap is expected to turn
    // it.
    ASSERT_EQ(Decorate->BuildViewModel->FurnitureSortOrder.Get(), LevelDescending);
    // The player's order as the screen opens shows on its toggle, with its arrow.
    Decorate->IsShowSortFilter = true;
    Play("run 0.5");
    Handle<SortButton> level;
    for (const auto& button : Scene::FindAll<SortButton>())
        if (button->GetObject()->Name() == "SortByLevelButton")
            level = button;
    ASSERT_TRUE(level);
    EXPECT_TRUE(level->GetComponent<Ui::Widget>()->IsOn());
    EXPECT_EQ(level->GetSortOrder(), SortOrder::Descending);
    // The rows run in sequence and each depends on the state left by those before. Level starts
    // descending, so its taps give ascending, descending and, after the other toggles, ascending
    // again. Recent gives the same order at both taps. Moving rows or adding one changes what the
    // later rows should expect.
    const std::vector<std::pair<std::string, AssetSortOrder>> taps = {
        {"SortByLevelButton", LevelAscending},    {"SortByLevelButton", LevelDescending},
        {"SortByCostButton", CostAscending},      {"SortByCostButton", CostDescending},
        {"SortByRecentButton", RecentDescending}, {"SortByRecentButton", RecentDescending},
        {"SortByAreaButton", AreaAscending},      {"SortByLevelButton", LevelAscending}};
    for (const auto& [toggle, order] : taps) {
        // Shown anew before each tap, so the toggle can be reached whether or not the last choice
        // closed the panel.
        Decorate->IsShowSortFilter = true;
        Play("run 0.5");
        Tap(toggle);
        Play("run 0.5");
        EXPECT_EQ(Decorate->BuildViewModel->FurnitureSortOrder.Get(), order) << toggle;
    }
}

TEST_F(DecorateScreenTest, ANewOrderMovesTheStripOnlyWithTheDelayedScroll)
{
    Open();
    Game->IsDecorateTabOpen = true;
    Decorate->ChooseFurnitureType(0, 0);
    Play("run 1");
    Handle<Ui::ScrollView> strip;
    // Several scroll views exist at once. The wanted one is active and lies under BuildView in its
    // path.
    for (const auto& scroll : Scene::FindAll<Ui::ScrollView>())
        if (scroll->GetObject()->IsActiveInHierarchy() &&
            scroll->GetObject()->Path().find("/BuildView/") != std::string::npos)
            strip = scroll;
    ASSERT_TRUE(strip);
    // The list has to be longer than the screen is wide, or the strip could not be moved away from
    // its start.
    ASSERT_GT(Decorate->BuildViewModel->ContentLength.Get(), 20) << "a list longer than the strip";
    const Vector2 start = strip->ContentPosition();
    strip->MoveRelative({-3000, 0});
    Play("run 1");
    const Vector2 along = strip->ContentPosition();
    // Proves that the strip really moved and came to rest well away, which both checks after the
    // sort depend on.
    ASSERT_LT(along.X, start.X - 500);

    Decorate->BuildViewModel->SortFurniture(AssetSortOrder::CostAscending);
    // Stops at 0.2 s, before the scroll that is due at 0.4 s. The next 0.6 s bring the total to
    // 0.8 s, which leaves time for it to run and finish.
    Play("run 0.2");
    EXPECT_LT(strip->ContentPosition().X, start.X - 500) << "still where it stood";
    Play("run 0.6");
    EXPECT_NEAR(strip->ContentPosition().X, start.X, 1) << "at the start of the list";
}

TEST_F(DecorateScreenTest, TheFloorsAreListedInTheirPaletteOrder)
{
    Open();
    Tap("ToggleWallFloor");
    Tap("\"Floors\"");
    Play("run 1");
    EXPECT_EQ(Decorate->CurrentSubview.Get(), DecorateSubviewEnum::BuildFloorTile);
    // Reads the default elements, so the comparison is with the catalogue's own sequence.
    // Comparing whole id lists checks both the order and the number of tiles.
    const auto& shown = Decorate->BuildViewModel->DefaultDecorationElements();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(Mapped(shown, [](const auto& tile) { return tile->GetId(); }),
              Game->FloorTileService->QoxaFloorTileListIds());
    EXPECT_EQ(Decorate->BuildViewModel->Options().FilterBrandList, std::vector{5}) << "the maker of floors";
    Play("run 2");
    Shot("decorate-floors");
}

TEST_F(DecorateScreenTest, ASecondBoutiqueIsBoughtOnceAndKept)
{
    const auto second = Data->GetBoutique(2);
    // The boutique must cost no gems, as the sums below count coins only.
    ASSERT_TRUE(second && second->UnlockGem == 0);
    Player()->UserLevel = second->UnlockLevel;
    // The purse holds the price and 500 more, so a correct purchase leaves exactly 500.
    Player()->UserCoin = second->UnlockCoin + 500;
    const auto map = New<MultiBoutiquesPanelViewModel>();
    map->Init();
    const auto cell =
        FirstOrDefault(map->BoutiqueList.Items(), [](const auto& each) { return each->Boutique->BoutiqueId == 2; });
    ASSERT_TRUE(cell);
    // The level is reached and only the purchase is still open, so the cell is locked for buying.
    EXPECT_TRUE(cell->IsBuyLocked);
    EXPECT_FALSE(cell->IsGemBoutique);
    ShowBackdrop();
    ViewModelBase::ShowViewModel(map);
    Settle();
    Shot("map-to-buy");

    auto buying = std::make_unique<Commits>(Data);
    // Executed twice with no frame between: the second call must not start another payment.
    cell->SelectBoutiqueCommand.Execute();
    cell->SelectBoutiqueCommand.Execute();
    // The boutique's record has to be in the commit that takes the coins, so that neither can be
    // saved without the other.
    EXPECT_TRUE(buying->WithThePayment().contains("user_boutique")) << "bought with the payment's commit";
    buying.reset();
    Play("run 0.5");
    EXPECT_EQ(Player()->UserCoin, 500) << "charged once";
    EXPECT_TRUE(map->boutiqueUnlocked);
    EXPECT_FALSE(cell->IsLocked);
    Reopen();
    EXPECT_TRUE(Data->GetUserBoutiqueByBoutiqueId(2));
    EXPECT_EQ(Player()->UserCoin, 500);
}

TEST_F(DecorateScreenTest, VisitsLeaveNothingBehind)
{
    // Leaves while the furniture list is open and has just been expanded, so the cells and any
    // running motion have to be cleaned up as well. The count is taken after Settle, when pending
    // removals are done.
    const auto visit = [&] {
        Open();
        Tap("\"Racks\"");
        Play("run 0.3");
        Tap("ExpandButton");
        Decorate->OnLeave();
        Settle();
        return SceneThing::LiveCount();
    };
    // The first few fill caches of pictures and texts, and a cache may still grow by a few things later. On a busy
    // machine a picture may still be loading when a visit counts, so each figure is the least of three visits. A leak
    // of one thing a visit adds twenty.
    const auto leastOfThree = [&] { return std::min({visit(), visit(), visit()}); };
    for (int i = 0; i < 4; ++i)
        visit();
    // Four visits have warmed the caches. From the first counted visit to the first of the final
    // three are 20 visits: a leak of one thing each adds 20, well over the 5 allowed.
    const int first = leastOfThree();
    for (int i = 0; i < 17; ++i)
        visit();
    EXPECT_LE(leastOfThree(), first + 5);
}

TEST(MultiBoutiquesTimeTest, TheTimeLeftIsShortAndEndsInAWarning)
{
    // 93784 seconds are 86400 + 7200 + 180 + 4, shown as 1d2h3m with the 4 seconds dropped. Two
    // days and 300 seconds leave out the empty hours. Seconds appear when nothing larger is left,
    // and 0 or less gives the warning.
    const std::pair<double, const char*> cases[] = {
        {93784, "1d2h3m"}, {2 * 86400 + 300, "2d5m"}, {45, "45s"}, {0, "Expiring soon!"}, {-3, "Expiring soon!"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(MultiBoutiquesElementViewModel::TimeLeftText(seconds), text) << seconds;
}

TEST_F(DecorateScreenTest, TheLitTabIsTheGroupWhoseKindsAreListed)
{
    // Joins the names of all lit tabs, so comparing with a single name also proves that no second
    // tab is lit.
    const auto lit = [] {
        std::string names;
        for (const char* name : {"ToggleFurniture", "ToggleWallFloor", "ToggleDisplays", "ToggleBrand"})
            if (IsLit(name))
                names += names.empty() ? name : std::string(" ") + name;
        return names;
    };
    const auto lists = [this](int typeId) {
        return std::ranges::any_of(Decorate->FurnitureTypes.Items(),
                                   [&](const auto& tab) { return tab->Index == typeId; });
    };
    Open();
    EXPECT_EQ(lit(), "ToggleFurniture");
    Tap("ToggleWallFloor");
    Play("run 0.5");
    EXPECT_EQ(lit(), "ToggleWallFloor");
    EXPECT_TRUE(lists(DB::FurnitureType::WallpaperId));

    // A level up, like the arrival in another boutique, lists the furniture again: its tab is the one lit.
    Decorate->InitFurnitureType(0);
    // Returns from a list to the overview of kinds, and has to choose its tab from the kinds
    // listed now, not from the one tapped last.
    Decorate->ResetUIState();
    Play("run 0.5");
    EXPECT_TRUE(lists(DB::FurnitureType::MannequinId));
    EXPECT_EQ(lit(), "ToggleFurniture");

    // A quest's Go opens a kind's list from any tab, the makers' too: the tab lit is that of the list's own group, and
    // back from the list the player finds that group's kinds listed under it.
    const std::pair<int, const char*> goes[] = {{DB::FurnitureType::WallpaperId, "ToggleWallFloor"},
                                                {DB::FurnitureType::MannequinId, "ToggleFurniture"},
                                                {DB::FurnitureType::WallpaperId, "ToggleWallFloor"},
                                                {DecorateViewModel::AllFurnitureTabIndex, "ToggleFurniture"}};
    // Each round starts from the makers' tab, so the tab expected can only come from the list just
    // opened. The tab is checked twice, with the list open and after going back to the kinds.
    for (const auto& [typeId, tab] : goes) {
        SCOPED_TRACE(typeId);
        Tap("ToggleBrand");
        Play("run 0.5");
        ASSERT_EQ(lit(), "ToggleBrand");
        Decorate->ChooseFurnitureType(typeId, 0);
        Play("run 0.5");
        EXPECT_EQ(Decorate->State.Get(), BuildViewModel::UIState::Furniture);
        EXPECT_EQ(lit(), tab);
        Decorate->ResetUIState();
        Play("run 0.5");
        EXPECT_EQ(lit(), tab);
        EXPECT_TRUE(IsVisible("CategoryCollectionView"));
        // The tab of all furniture is not itself the kind looked for; the mannequins stand for its
        // group instead.
        EXPECT_TRUE(lists(typeId == DecorateViewModel::AllFurnitureTabIndex ? DB::FurnitureType::MannequinId : typeId));
    }
    // From the walls' own tab, a wallpaper's Go keeps it lit.
    Decorate->ChooseFurnitureType(DB::FurnitureType::WallpaperId, 0);
    // The second choice follows with no frame between. Wallpapers and floors share a group, so the
    // tab must stay lit.
    Decorate->ChooseFurnitureType(DB::FurnitureType::FloorTileId, 0);
    Play("run 0.5");
    EXPECT_EQ(lit(), "ToggleWallFloor");
    Shot("decorate-tab-after-go");
}

// A level reached while the screen shows lists the kinds again, as an expansion does: a kind still above the player's
// level keeps its lock and its level, in the tabs and on the screen.
TEST_F(DecorateScreenTest, AKindAboveTheLevelKeepsItsLockWhenTheKindsAreListedAgain)
{
    Player()->UserLevel = 1;
    Open();
    // Looks the tab up afresh at each call, because listing the kinds again may replace the cells
    // and a kept pointer would show the old one. A missing tab gives null, which the ASSERTs check
    // before use.
    const auto mannequins = [this]() -> Ptr<ElementViewModel> {
        const auto tabs = Decorate->FurnitureTypes.Items();
        const auto tab =
            std::ranges::find_if(tabs, [](const auto& each) { return each->Index == DB::FurnitureType::MannequinId; });
        return tab == tabs.end() ? nullptr : *tab;
    };
    const int required = Data->GetFurnitureTypeMinLevelRequirementDict().ValueOr(DB::FurnitureType::MannequinId, 0);
    // The test raises the player to level 2, so the kind must ask for more than that to be still
    // locked afterwards.
    ASSERT_GT(required, 2);
    ASSERT_TRUE(mannequins() && mannequins()->IsLocked.Get());

    // The level's own watch first, then the list that the main menu asks for once the level is told.
    Player()->UserLevel = 2;
    // Lists the kinds a second time after the level's own watch has run, so a lock lost in either
    // pass shows below.
    Decorate->InitFurnitureType(0);
    Decorate->ResetUIState();
    Play("run 0.5");
    ASSERT_TRUE(mannequins());
    EXPECT_TRUE(mannequins()->IsLocked.Get());
    EXPECT_EQ(mannequins()->LockText.Get(), fmt::format("Lv. {}", required));
    EXPECT_TRUE(IsVisible(fmt::format("\"Lv. {}\"", required)));
    Shot("decorate-locks-after-level");
}

// A time-limited decoration's word stands whole in its badge, clear of the stock's count and of the information
// button in the well's other corner.
TEST_F(DecorateScreenTest, ALimitedTimeBadgeKeepsItsWordClearOfTheOtherCorner)
{
    Open();
    Tap("\"Racks\"");
    Play("run 1");
    const auto cells = Decorate->BuildViewModel->Elements.Items();
    // The cells at index 1 and 2 are changed below, so at least three have to exist.
    ASSERT_GE(cells.size(), 3u);
    for (const auto& cell : cells)
        cell->IsTimeLimited = true;
    // Each neighbour of the badge is brought up in a cell of its own: the stock's count in the
    // second cell, and the information button by arming the third.
    cells.at(1)->State = DecorateElementState::HaveStock;
    cells.at(2)->ShowUnlockButton = true;
    Play("run 0.5");
    const auto matches = [](const std::string& path) {
        return TargetQuery(ScriptLine::Parse("wait " + path).Arguments.at(0)).Matches();
    };
    // Climbs from a match to the Well that encloses it. Two marks belong to the same cell when
    // they reach the same Well.
    const auto wellOf = [](const ScriptTarget& target) {
        Handle<Transform> up = target.Owner->GetTransform();
        while (up && up->GetObject()->Name() != "Well")
            up = up->Parent();
        return up;
    };
    const auto badges = matches("TimeLimitedGroup");
    ASSERT_GE(badges.size(), 3u);
    for (const auto& label : matches("TimeLimitedLabel"))
        EXPECT_EQ(label.Owner->GetComponent<Ui::Label>()->ShownText(), "Going Soon")
            << "as the other screens' cards write it";
    int beside = 0;
    for (const std::string corner : {"StockGroup", "InfoButton"})
        for (const auto& mark : matches(corner))
            for (const auto& badge : badges)
                if (wellOf(badge) == wellOf(mark)) {
                    EXPECT_FALSE(badge.Area.Overlaps(mark.Area)) << corner;
                    ++beside;
                }
    // One stock count and one information button must each have met their badge. Without this sum
    // the overlap check could pass because no pair was ever compared.
    EXPECT_EQ(beside, 2);
    Shot("decorate-limited");
}

// Each change of the cells on show lays the panel out within the same call, before a frame has passed.
TEST_F(DecorateScreenTest, TheCapacityPanelLaysOutTheCellItShowsAtOnce)
{
    const auto areaOf = [](const std::string& path) {
        const auto found = TargetQuery(ScriptLine::Parse("wait " + path).Arguments.at(0)).Matches();
        return found.empty() ? std::optional<Rect>() : std::optional<Rect>(found.front().Area);
    };
    Open();
    const auto panel = Decorate->FurnitureCapacityViewModel.Get();
    // The tables are shown first and given time to settle, so their area serves as the reference
    // for the cell that takes their place.
    panel->Show(FurnitureCapacityElementViewModel::TableTypeId);
    Play("run 0.3");
    const auto tables = areaOf("TableCapacityElement");
    ASSERT_TRUE(tables);
    // No frames are run between this call and the reading of the area, so a layout put off to the
    // next frame would show the racks in a wrong place.
    panel->Show(FurnitureCapacityElementViewModel::RackTypeId);
    const auto racks = areaOf("RackCapacityElement");
    ASSERT_TRUE(racks);
    EXPECT_EQ(racks->Y, tables->Y) << "in the place of the cell it replaces";
    EXPECT_EQ(racks->X, tables->X);
}

// The task card tints its picture as the quest panel's row does: the racks' white glyph greyed, a brand's picture in
// its own colours, an occasion's drawn dark.
TEST_F(DecorateScreenTest, TheTaskCardsPictureIsTintedAsTheTaskRowsIs)
{
    Open();
    // Starts from the Done button, goes up to the root of its screen and searches down from there.
    // Inactive objects are included, because the card is still hidden at this point.
    const auto pictureOf = [] {
        const auto title = TargetQuery(ScriptLine::Parse("wait DoneButton").Arguments.at(0)).Matches();
        if (!title.empty())
            for (const auto& picture :
                 title.front().Owner->GetTransform()->Root()->GetObject()->GetComponentsInChildren<Ui::Picture>(true))
                if (picture->GetObject()->Name() == "TextureTaskIcon")
                    return picture;
        return Handle<Ui::Picture>();
    };
    // A grey glyph stands at both ends of the table, so the last row shows that the tint of the
    // pictures between does not stay behind.
    const struct {
        const char* name;
        Color tint;
    } pictures[] = {{"Images/2x/Category/furniture_type_rack.png", Korrin::Services::TaskIcon::Grey},
                    {"Images/2x/Brand/brand_petal_small.png", Color::White},
                    {"Occasions/icon/2.png", Color{0.26f, 0.22f, 0.21f, 1}},
                    {"Images/2x/Category/furniture_type_table.png", Korrin::Services::TaskIcon::Grey}};
    // The card shows for the racks' tutorial task alone; here it is shown by hand.
    const auto icon = pictureOf();
    ASSERT_TRUE(icon);
    // The picture sits some levels below its card, so the climb goes on until the object that
    // switches the whole card is found.
    Handle<Transform> card = icon->GetTransform();
    while (card && card->GetObject()->Name() != "TaskGroup")
        card = card->Parent();
    ASSERT_TRUE(card);
    card->GetObject()->SetActive(true);
    for (const auto& picture : pictures) {
        // The type is set again in each round, so the tint can differ only through the name of the
        // picture.
        Decorate->TaskImageType = 0;
        Decorate->TaskTextureName = picture.name;
        Play("run 0.3");
        EXPECT_EQ(icon->GetColor(), picture.tint) << picture.name;
    }
    Shot("decorate-task-card");
}
