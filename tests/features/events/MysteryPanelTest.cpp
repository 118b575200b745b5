#include "controller/GameController.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/economy/GeneralConfig.h"
#include "data/economy/MysteryBoxRewardType.h"
#include "data/economy/MysterySet.h"
#include "data/economy/MysterySetContent.h"
#include "data/user/UserData.h"
#include "data/user/UserMysteryBox.h"
#include "data/user/UserMysterySet.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/events/MysteryPanelViewModel.h"
#include "features/events/MysteryService.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/sqlite/SQLiteException.h"
#include "foundation/time/GameTime.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/widgets/Grid.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Widget.h"
#include "net/NetworkManager.h"
#include "player/CurrencyType.h"
#include "runtime/Numbers.h"
#include "runtime/Random.h"
#include "runtime/time/Clock.h"
#include "support/game/Commits.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/framework/widgets/UIWrapGridContent.h"

#include <functional>
#include <set>

#include <gtest/gtest.h>

namespace {

using Korrin::Services::MysteryService;
using State = MysteryService::UserMysterySetState;

/// The panel's view model over a started player and a game controller, without its screen.
class MysteryPanelTest : public PlayerDataTest {
protected:
    void AddSet(int id, int level = 1)
    {
        Add<DB::MysterySet>([&](DB::MysterySet& set) {
            set.MysterySetId = id;
            set.DisplayName = "Set " + std::to_string(id);
            set.UnlockLevel = level;
            set.Weight = 1;
            set.RewardContentTypeName = "item";
            set.RewardContentId = 90;
            set.RewardGem = 15;
        });
    }

    void AddContent(int setId, const std::string& type, int id, int tickets)
    {
        Add<DB::MysterySetContent>([&](auto& row) {
            row.MysterySetContentId = ++_contentId;
            row.MysterySetId = setId;
            row.ContentTypeName = type;
            row.ContentId = id;
            row.TicketCost = tickets;
        });
    }

    void Open(int tickets, bool onScreen = false)
    {
        Add<DB::GeneralConfig>([](auto& row) { row.Key = "MysteryBoxGemsPerTicket", row.Value = "2"; });
        for (const auto& [key, value] : {std::pair{"MysteryBoxUnlockLevel", "2"},
                                         {"MysteryBoxRefreshPeriod", "8"},
                                         {"MysteryBoxPickPerPeriodBase", "2"},
                                         {"MysteryBoxExtraForWeekend", "1"}})
            Add<DB::GeneralConfig>([&](auto& row) { row.Key = key, row.Value = value; });
        for (const int id : {31, 90})
            Add<DB::Item>([&](auto& row) { row.ItemId = id; });
        Add<DB::Pose>([](auto& row) { row.PoseId = 31; });
        StartPlayer();
        Player()->UserLevel = 3;
        Player()->UserTicket = tickets;
        Vessa::GameTime::SetStartGameServerTime(DateTime(2030, 5, 17));
        SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
        Game = SceneObject::Create("GameController")->AddComponent<GameController>();
        Game->UserDataService = Data;
        Game->MysteryService = New<MysteryService>(Data);
        Game->IsInitialized = true;
        RunFrames(1);
        Game->EnableGameTick(false);
        for (const auto& entry : Game->MysteryService->FullMysterySetDict())
            entry.Set->IsMysterySetDownloaded = true;
        if (onScreen)
            return;
        Panel = New<MysteryPanelViewModel>();
        Panel->Init({});
    }

    Ptr<MysteryContentElementViewModel> Cell(const std::string& type)
    {
        for (const auto& cell : Panel->MysterySetContentList)
            if (cell->MysterySetContent.Get()->ContentTypeName == type)
                return cell;
        return nullptr;
    }

    Handle<GameController> Game;
    Ptr<MysteryPanelViewModel> Panel;

private:
    int _contentId = 0;
};

TEST_F(MysteryPanelTest, BoughtPiecesShowAsThemselvesAndTheSetPaysItsPrizeOnce)
{
    AddSet(1);
    // A pose and an item that share an id.
    AddContent(1, "pose", 31, 2);
    AddContent(1, "item", 31, 3);
    Open(10);
    ASSERT_TRUE(Panel->IsServerTimeReady.Get());
    ASSERT_EQ(Panel->MysteryBoxList.Count(), 9);
    const auto row = Panel->FindListedSet(1);
    ASSERT_TRUE(row);
    Panel->OnSetSelected(row);
    ASSERT_EQ(Panel->MysterySetContentList.Count(), 2);
    EXPECT_EQ(row->State.Get(), State::READY) << "an opened set is no longer news";

    Panel->BuyMysterySetContent(CurrencyType::CURRENCY_TICKET, Cell("pose"));
    const auto shown = Panel->RewardUserMysteryBox.Get();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->UserMysteryBoxId, MysteryPanelViewModel::BoughtContentBoxId);
    EXPECT_EQ(shown->ContentTypeName, "pose") << "the popup shows the pose, not an item of the same id";
    ASSERT_TRUE(Panel->RewardAssetSet);
    EXPECT_EQ(Panel->RewardAssetSet->MysterySetId, 1);
    EXPECT_EQ(Player()->UserTicket, 8);
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Pose, 31));
    EXPECT_FALSE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 31));

    // The owned piece is not offered again; the last one finishes the set.
    Panel->OnMysteryContentSelected(Cell("pose"));
    EXPECT_FALSE(Panel->SelectedMysterySetContentVM.Get());
    Panel->BuyMysterySetContent(CurrencyType::CURRENCY_TICKET, Cell("item"));
    EXPECT_EQ(row->State.Get(), State::FINISH);

    const int gems = Player()->UserGem;
    Panel->OnFinishRewardItemUICommand();
    EXPECT_EQ(row->State.Get(), State::REWARD);
    EXPECT_EQ(Player()->UserGem, gems + 15);
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 90));
    ASSERT_TRUE(Panel->SelectedRewardMysterySet.Get());
    Panel->OnFinishRewardItemUICommand();
    EXPECT_EQ(Player()->UserGem, gems + 15) << "the prize is paid once";
}

// A refill that is due moves the date to the next boundary of its periods, refills the picks and closes the boxes
// again, all in one commit: one that fails changes none of them.
// A collection's card shows its icon up to ten levels above the player's, and none further up; a collection above the
// player's level is locked, unless the developer's cheat mode is on.
TEST_F(MysteryPanelTest, ACollectionFarAboveThePlayersLevelShowsNoIcon)
{
    AddSet(1, 13);
    AddSet(2, 14);
    AddSet(3, 1);
    Open(0);
    const auto card = [&](int id) {
        auto shown = New<MysterySetElementViewModel>();
        for (const auto& entry : Game->MysteryService->FullMysterySetDict())
            if (entry.Set->MysterySetId == id)
                shown->MysterySet = entry.Set;
        EXPECT_TRUE(shown->MysterySet.Get()) << id;
        auto cell = New<MysterySetElementViewModel>();
        cell->ChangeElement(*shown);
        return cell;
    };
    ASSERT_EQ(Player()->UserLevel.Get(), 3);
    EXPECT_EQ(card(1)->Thumbnail.Get(), card(1)->MysterySet.Get()->FullIconPath()) << "ten levels above";
    EXPECT_FALSE(card(1)->IsUnLocked.Get());
    EXPECT_EQ(card(2)->Thumbnail.Get(), "") << "eleven levels above";
    EXPECT_FALSE(card(2)->IsUnLocked.Get());
    EXPECT_TRUE(card(3)->IsUnLocked.Get());
    EXPECT_FALSE(card(3)->Thumbnail.Get().empty());
    Player()->IsCheating = true;
    EXPECT_TRUE(card(2)->IsUnLocked.Get());
}

TEST_F(MysteryPanelTest, ADueRefillMovesTheDateAndRefillsThePicksAndTheBoxesTogether)
{
    Open(0);
    const auto player = Data->UserData();
    const DateTime due = player->NextMysteryBoxDate;
    ASSERT_NE(due, DateTime::MinValue());
    player->MysteryBoxPick = 0;
    player->Save();
    Vessa::GameTime::SetStartGameServerTime(due.AddHours(11));
    const DateTime now = Vessa::GameTime::ServerNow();
    Data->Connection()->Execute(
        "create trigger full before update on user_mystery_box begin select raise(abort, 'no room'); end");
    EXPECT_THROW(Data->CheckAndUpdateNextGachaDate(), SQLite::SQLiteException);
    EXPECT_EQ(Data->GetUserData()->NextMysteryBoxDate.Get(), due);
    EXPECT_EQ(Data->GetUserData()->MysteryBoxPick, 0);

    Data->Connection()->Execute("drop trigger full");
    Data->CheckAndUpdateNextGachaDate();
    const TimeSpan left = Data->GetUserData()->NextMysteryBoxDate.Get() - now;
    EXPECT_EQ(Truncate(left.TotalSeconds()), 5 * 3600 + 1) << "the period of 8 hours that began 3 hours ago";
    EXPECT_EQ(Data->GetUserData()->MysteryBoxPick, Data->MaxMysteryPick());
}

// A refresh bought with gems whose boxes the save refuses costs nothing: the gems, the picks and the boxes stay as the
// save holds them, and the refresh goes through once the save takes it.
TEST_F(MysteryPanelTest, ARefreshWhoseBoxesCannotBeSavedKeepsTheGems)
{
    Add<DB::GeneralConfig>([](auto& row) { row.Key = "MysteryBoxGemToRefreshTimePeriod", row.Value = "6"; });
    Open(0);
    Game->SetConfirmGemSpend(false);
    const auto player = Data->UserData();
    player->UserGem = 50;
    player->MysteryBoxPick = 0;
    player->Save();
    const auto savedGems = [&] { return Data->Connection()->ExecuteScalar<int>("select user_gem from user_data"); };
    {
        const RefusedCommits refused(Data, {"user_mystery_box"});
        Panel->OnRefreshCLicked();
        EXPECT_GE(refused.Refused(), 1);
    }
    EXPECT_EQ(savedGems(), 50);
    EXPECT_EQ(Data->UserData()->UserGem, 50);
    EXPECT_EQ(Data->UserData()->MysteryBoxPick, 0) << "no picks in play that the save lacks";

    Panel->OnRefreshCLicked();
    EXPECT_EQ(savedGems(), 44);
    EXPECT_EQ(Data->UserData()->MysteryBoxPick, Data->MaxMysteryPick());
}

TEST_F(MysteryPanelTest, AShortPurchaseOffersTheMissingTicketsAndThePanelListsEverySet)
{
    for (int id = 1; id <= 12; ++id) {
        AddSet(id);
        AddContent(id, "item", 31, 3);
    }
    Open(1);
    EXPECT_EQ(Panel->MysterySetList.Count(), 10);
    EXPECT_EQ(Panel->AllMysterySetLength.Get(), 12);
    ASSERT_TRUE(Panel->FindListedSet(12)) << "a set beyond the pooled cells can still be opened";

    Panel->OnSetSelected(Panel->FindListedSet(12));
    Panel->BuyMysterySetContent(CurrencyType::CURRENCY_TICKET, Cell("item"));
    EXPECT_EQ(Panel->RemainingTicket.Get(), 2);
    EXPECT_EQ(Player()->UserTicket, 1);
    EXPECT_FALSE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 31));
}

/// The panel on the screen, with its effects.
class MysteryPanelScreenTest : public ScreenTest, public MysteryPanelTest {
protected:
    void ShowPanel(int tickets)
    {
        Open(tickets, true);
        ShowBackdrop();
        Panel = Show<MysteryPanelViewModel>();
        ASSERT_TRUE(Panel);
        Play("run 0.5");
    }

    /// Active or not; the names are the panel's own.
    static Handle<SceneObject> Part(std::string_view name)
    {
        for (const auto& root : Scene::Roots())
            if (const auto found = root->GetTransform()->FindDescendant(name))
                return found->GetObject();
        return nullptr;
    }

    /// The sheet's panel, above the panel's title.
    static float FrameHeight()
    {
        auto above = Part("MainTitleLabel")->GetTransform();
        while (above && above->Name() != "Frame")
            above = above->Parent();
        return Ui::RectTransform::Of(*above->GetObject())->Height();
    }
};

// A collection of six pieces or fewer takes a shorter panel, by one row of its grid; a longer one keeps the panel as
// the other tabs have it.
TEST_F(MysteryPanelScreenTest, ASmallCollectionTakesAShorterPanel)
{
    AddSet(1);
    AddSet(2);
    for (int piece = 0; piece < 6; ++piece)
        AddContent(1, "item", 31, 3);
    for (int piece = 0; piece < 7; ++piece)
        AddContent(2, "item", 31, 3);
    ShowPanel(10);
    const float normal = FrameHeight();
    ASSERT_GT(normal, 300);
    Tap("COLLECTION");
    Play("run 0.3");
    const float row = Part("MysterySetContentList")->GetComponent<Ui::Grid>()->CellHeight;
    for (const auto& [set, expected] : {std::pair{1, normal - row}, {2, normal}, {1, normal - row}}) {
        SCOPED_TRACE(set);
        Panel->OnSetSelected(Panel->FindListedSet(set));
        Play("run 0.3");
        ASSERT_TRUE(IsVisible("ContentBackBtn"));
        EXPECT_FALSE(IsVisible("MainTitleLabel")) << "the collection's own name heads its contents";
        EXPECT_FLOAT_EQ(FrameHeight(), expected);
        if (set == 1)
            Shot("mystery-short-collection");
        Tap("ContentBackBtn");
        Play("run 0.3");
        EXPECT_FLOAT_EQ(FrameHeight(), normal) << "the list of collections has the whole panel";
        EXPECT_TRUE(IsVisible("MainTitleLabel"));
    }
}

// A collection with an end counts down on its card under a clock that stands out from its tag, and says so
// once its time is up.
TEST_F(MysteryPanelScreenTest, ATimedCollectionCountsDownUnderAClock)
{
    Add<DB::MysterySet>([](DB::MysterySet& set) {
        set.MysterySetId = 1;
        set.DisplayName = "Set 1";
        set.UnlockLevel = 1;
        set.Weight = 1;
        set.EndTime = DateTime(2100, 1, 1);
        set.RewardContentTypeName = "item";
        set.RewardContentId = 90;
    });
    AddContent(1, "item", 31, 3);
    ShowPanel(10);
    ServiceContainer::Register<DatabaseManager>(Database);
    Game->MaxInitCount = Game->InitCount = 1;
    Vessa::GameTime::Calculate(0, Clock::SteadyUtcNow(), Clock::SteadyUtcNow());
    Game->EnableGameTick(true);
    const auto& rows = Game->MysteryService->UserMysterySetList();
    ASSERT_EQ(rows.size(), 1u);
    const auto now = [&] { return Game->StartGameTimeInUTC().AddSeconds(Vessa::GameTime::Time()); };
    rows[0]->EndTime = now().AddDays(1).AddHours(2).AddSeconds(30);
    Tap("COLLECTION");
    Play("run 0.5");
    ASSERT_TRUE(IsVisible("TimerContainer"));
    EXPECT_EQ(TextOf("TimerLabel"), "1d2h");
    const auto tag = Part("TimerContainer");
    const auto clock = tag->GetTransform()->Child(0)->GetObject()->GetComponent<Ui::Sprite>();
    ASSERT_TRUE(clock);
    EXPECT_NE(clock->GetColor(), tag->GetComponent<Ui::Widget>()->GetColor()) << "the clock would not show";
    Shot("mystery-timed-collection");
    rows[0]->EndTime = now().AddSeconds(45);
    Play("run 0.3");
    EXPECT_EQ(TextOf("TimerLabel"), "44s");
    rows[0]->EndTime = now();
    Play("run 0.3");
    EXPECT_EQ(TextOf("TimerLabel"), "Expiring soon!");
}

// Ten cards show any number of collections: scrolled to the end, the recycled cards show the last ones.
TEST_F(MysteryPanelScreenTest, TheCollectionsScrollPastThePooledCards)
{
    for (int id = 1; id <= 12; ++id) {
        AddSet(id);
        AddContent(id, "item", 31, 3);
    }
    ShowPanel(10);
    Tap("COLLECTION");
    Play("run 0.3");
    ASSERT_EQ(Panel->MysterySetList.Count(), 10);
    const auto shownNames = [] {
        std::set<std::string> names;
        for (const auto& card : Part("MysterySetList")->GetTransform()->Children())
            if (const auto title = card->FindDescendant("TitleLabel"); title && card->GetObject()->IsActiveSelf())
                names.insert(title->GetObject()->GetComponent<Ui::Label>()->Text());
        return names;
    };
    EXPECT_TRUE(shownNames().contains("Set 1"));
    Part("MysterySetList")->GetComponent<UIWrapGridContent>()->ScrollToAbsoluteIndex(11);
    Play("run 0.3");
    const auto names = shownNames();
    EXPECT_TRUE(names.contains("Set 12"));
    EXPECT_FALSE(names.contains("Set 1"));
    Shot("mystery-collections-scrolled");
    Tap("\"Set 12\"");
    Play("run 0.3");
    ASSERT_TRUE(Panel->SelectedUserMysterySet.Get());
    EXPECT_EQ(Panel->SelectedUserMysterySet.Get()->MysterySetId, 12) << "a recycled card opens the set it shows";
}

// The developer panel follows the cheat switch, and its buttons make each free ticket due at once.
TEST_F(MysteryPanelScreenTest, TheDeveloperButtonsMakeTheFreeTicketsDue)
{
    AddSet(1);
    AddContent(1, "item", 31, 3);
    ShowPanel(10);
    EXPECT_FALSE(IsVisible("CheatContainer"));
    Player()->IsCheating = true;
    Play("run 0.2");
    ASSERT_TRUE(IsVisible("CheatContainer"));
    const DateTime later = Clock::SteadyUtcNow().AddDays(2);
    for (auto* date :
         {&Player()->NextCleanupTicketDate, &Player()->NextSpendGemTicketDate, &Player()->NextVoteTicketDate})
        *date = later;
    for (const auto* button : {"CleanupTTimerBtn", "DressFrintureTTimerBtn", "VoteTTimerBtn"}) {
        Tap(button);
        Play("run 0.1");
    }
    for (const auto* date :
         {&Player()->NextCleanupTicketDate, &Player()->NextSpendGemTicketDate, &Player()->NextVoteTicketDate})
        EXPECT_LT(date->Get(), later.AddDays(-1));
    Player()->IsCheating = false;
    Play("run 0.2");
    EXPECT_FALSE(IsVisible("CheatContainer"));
}

// A found piece and a finished collection come with sparkles, which go with their popups.
TEST_F(MysteryPanelScreenTest, FoundPiecesAndFinishedCollectionsSparkle)
{
    AddSet(1);
    AddContent(1, "item", 31, 3);
    ShowPanel(10);
    Tap("COLLECTION");
    Play("run 0.3");
    Panel->OnSetSelected(Panel->FindListedSet(1));
    Play("run 0.3");
    // A piece bought outright: its popup waits out of sight while the box opens, then slides up.
    Panel->BuyMysterySetContent(CurrencyType::CURRENCY_TICKET, Cell("item"));
    Play("run 4.3");
    const auto found = Part("AssetParticleEffect");
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->IsActiveInHierarchy());
    EXPECT_GT(found->GetComponent<ParticleSystem>()->ParticleCount(), 0);
    Shot("mystery-found-piece");
    Play("run 4.2");
    EXPECT_FALSE(found->IsActiveInHierarchy()) << "gone with its popup";

    // The piece finished the collection: its prize comes with sparkles of its own.
    const auto finished = Part("SetParticleEffect");
    ASSERT_TRUE(finished);
    ASSERT_TRUE(finished->IsActiveInHierarchy());
    Play("run 0.6");
    EXPECT_GT(finished->GetComponent<ParticleSystem>()->ParticleCount(), 0);
    Shot("mystery-collection-complete");
    Play("run 6");
    EXPECT_FALSE(finished->IsActiveSelf());
}

// The box that flies to the middle bursts as it opens, once it has arrived.
TEST_F(MysteryPanelScreenTest, AnOpenedBoxBurstsWhenItArrives)
{
    AddSet(1);
    AddContent(1, "item", 31, 3);
    ShowPanel(0);
    ASSERT_EQ(Panel->Tab.Get(), MysteryPanelTab::BOX);
    ASSERT_GT(Panel->MysteryBoxList.Count(), 0);
    Panel->MysteryBoxList[0]->OnOpenCommand.Execute();
    const auto burst = Part("OpenBoxParticle");
    ASSERT_TRUE(burst);
    const auto particles = burst->GetComponent<ParticleSystem>();
    Play("run 0.5");
    EXPECT_EQ(particles->ParticleCount(), 0) << "not while it flies";
    Play("run 0.4");
    EXPECT_GT(particles->ParticleCount(), 0);
    Shot("mystery-box-burst");
    Play("run 12");
}

// The back key does what a tap on the panel's cross would: nothing while the box flies, under the blocker that keeps
// taps off the panel, so that the find still shows; on the find, it closes the find alone, as the find goes by itself.
TEST_F(MysteryPanelScreenTest, TheBackKeyWaitsForTheBoxThenClosesItsFindAlone)
{
    AddSet(1);
    AddContent(1, "item", 31, 3);
    // The first pick finds this piece.
    Add<DB::GeneralConfig>([](auto& row) { row.Key = "MysteryBoxFirstPickItem", row.Value = "90"; });
    ShowPanel(0);
    ASSERT_GT(Panel->MysteryBoxList.Count(), 0);
    const auto finds = [] { return IsVisible("AssetRewardContainer") || IsVisible("CurrencyRewardContainer"); };
    Panel->MysteryBoxList[0]->OnOpenCommand.Execute();
    Play("run 0.5");
    ASSERT_TRUE(IsVisible("Blocker"));
    EXPECT_TRUE(Panel->DoBack()) << "the key is spent on nothing";
    Play("run 4");
    ASSERT_TRUE(IsVisible("BtnClose")) << "the panel stays while the box flies";
    ASSERT_TRUE(finds()) << "and the find shows";
    ASSERT_TRUE(Panel->RewardUserMysteryBox.Get());
    Shot("mystery-find-before-back");
    EXPECT_TRUE(Panel->DoBack());
    Play("run 1");
    EXPECT_FALSE(finds()) << "the find closes at once";
    EXPECT_FALSE(IsVisible("Blocker")) << "and gives the panel back";
    EXPECT_TRUE(IsVisible("\"Pick a Box!\"")) << "with its boxes";
    Shot("mystery-find-after-back");
    Play("run 6");
    EXPECT_TRUE(IsVisible("BtnClose")) << "nothing more closes after it";
    Panel->DoBack();
    Play("run 1");
    EXPECT_FALSE(IsVisible("BtnClose")) << "the next press closes the panel";
}

// As a box opens, the others fade out over 1.5 s at a steady pace, halfway gone at half the time.
TEST_F(MysteryPanelScreenTest, TheOtherBoxesFadeOutSteadilyAsOneOpens)
{
    AddSet(1);
    AddContent(1, "item", 31, 3);
    ShowPanel(0);
    ASSERT_GT(Panel->MysteryBoxList.Count(), 1);
    std::vector<Handle<Ui::Widget>> faders;
    const std::function<void(const Handle<Transform>&)> collect = [&](const Handle<Transform>& at) {
        if (at->Name() == "FadeObject")
            faders.push_back(at->GetObject()->GetComponent<Ui::Widget>());
        for (const auto& child : at->Children())
            collect(child);
    };
    collect(Part("MysteryBoxList")->GetTransform());
    ASSERT_EQ(faders.size(), static_cast<size_t>(Panel->MysteryBoxList.Count()));
    Panel->MysteryBoxList[0]->OnOpenCommand.Execute();
    Play("run 0.75");
    EXPECT_NEAR(faders.back()->Alpha(), 0.5f, 0.06f);
    Play("run 12");
}

// A box that holds an expression shows no popup: the panel is given back at once, its box revealed in its cell.
TEST_F(MysteryPanelScreenTest, AnExpressionBoxOpensWithoutAPopup)
{
    Add<DB::MysteryBoxRewardType>([](auto& row) { row.Name = "expression", row.Weight = 1; });
    AddSet(1);
    AddContent(1, "expression", 5, 3);
    Add<DB::GeneralConfig>([](auto& row) { row.Key = "MysteryBoxFirstPickItem", row.Value = "90"; });
    ShowPanel(0);
    // Past the first picks, which give their fixed item and gems.
    Data->AddUserUnlockItem(UnlockTypeEnum::Item, 90);
    UserConfigService::Instance()->SetBool(UserConfigKey::FirstGachaGem, true);
    ASSERT_GT(Panel->MysteryBoxList.Count(), 0);
    Panel->MysteryBoxList[0]->OnOpenCommand.Execute();
    Play("run 0.5");
    EXPECT_TRUE(IsVisible("Blocker")) << "held while the box flies";
    Play("run 3.4");
    EXPECT_FALSE(IsVisible("AssetRewardContainer"));
    EXPECT_FALSE(IsVisible("CurrencyRewardContainer"));
    EXPECT_FALSE(IsVisible("Blocker"));
    ASSERT_TRUE(Panel->RewardUserMysteryBox.Get());
    EXPECT_EQ(Panel->RewardUserMysteryBox.Get()->RewardType(), DB::MysteryBoxTypeEnum::Expression);
    Play("run 4");
}

}

namespace {

// Idle shakes on the game tick: one box at a time, at waits of up to 4 s drawn with the box from the shared generator,
// so that the generator seeded again shakes the same boxes in the same order; none once the panel has gone.
TEST_F(MysteryPanelScreenTest, IdleBoxesShakeOneAtATimeAtRandomWaitsOfUpToFourSeconds)
{
    AddSet(1);
    AddContent(1, "item", 31, 3);
    ShowPanel(0);
    const auto& boxes = Panel->MysteryBoxList;
    ASSERT_EQ(boxes.Count(), 9);
    struct Shake {
        float At;
        int Box;
    };
    std::vector<Shake> shakes;
    std::vector<Subscription> watching;
    for (int index = 0; index < boxes.Count(); ++index)
        watching.push_back(boxes[index]->ShakeBox.Watch([&, index] {
            if (boxes[index]->ShakeBox.Get())
                shakes.push_back({Vessa::GameTime::Time(), index});
        }));
    // The game tick, as a started game runs it.
    ServiceContainer::Register<DatabaseManager>(Database);
    Game->MaxInitCount = Game->InitCount = 1;
    Vessa::GameTime::Calculate(0, Clock::SteadyUtcNow(), Clock::SteadyUtcNow());
    Game->EnableGameTick(true);
    // The first boxes shaken from a seed on, but for the first, whose wait was drawn before.
    const auto shakenFrom = [&](int64_t seed) {
        Random::Shared().Seed(seed);
        shakes.clear();
        Play("run 200");
        std::vector<int> order;
        for (std::size_t next = 1; next < shakes.size() && order.size() < 50; ++next)
            order.push_back(shakes[next].Box);
        return order;
    };
    const auto first = shakenFrom(13001);
    const std::vector<Shake> seen = shakes;
    // About one every two seconds.
    EXPECT_GT(seen.size(), 70u);
    EXPECT_LT(seen.size(), 130u);
    std::set<int> shaken;
    float longest = 0;
    for (std::size_t next = 1; next < seen.size(); ++next) {
        shaken.insert(seen[next].Box);
        EXPECT_GT(seen[next].At, seen[next - 1].At) << "one box a tick at most";
        longest = std::max(longest, seen[next].At - seen[next - 1].At);
    }
    EXPECT_LE(longest, 4.1f + 1e-3f) << "the longest wait, on a tick of 0.1 s";
    EXPECT_GT(longest, 3.0f) << "waits spread over the whole range";
    EXPECT_EQ(shaken.size(), 9u) << "any box may shake";
    EXPECT_EQ(shakenFrom(13001), first);
    EXPECT_NE(shakenFrom(13002), first);

    Panel->CloseCommand.Execute();
    Play("run 1");
    shakes.clear();
    Play("run 10");
    EXPECT_TRUE(shakes.empty()) << "the panel's tick goes with it";
}

}
